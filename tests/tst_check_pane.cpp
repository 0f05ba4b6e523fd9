// The HTML check pane: F9 and the status button show it, its rows lead to
// their place in the editor, and it never shows findings for an older text.
#include "app/Unit1.h"
#include "check/check_pane.h"
#include "common/files.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "support/modal.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>

namespace {

CheckPane* checkPane()
{
    return Form1->findChild<CheckPane*>();
}

QTreeWidget* problems()
{
    return control<QTreeWidget>(QStringLiteral("Problems"));
}

QToolButton* statusButton()
{
    return control<QToolButton>(QStringLiteral("StatusProblems"));
}

// "位置 | 種類 | 内容" of every row.
QStringList rows()
{
    QStringList shown;
    for (int i = 0; i < problems()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = problems()->topLevelItem(i);
        shown << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
    }
    return shown;
}

QTreeWidgetItem* rowWith(const QString& message)
{
    for (int i = 0; i < problems()->topLevelItemCount(); ++i) {
        if (problems()->topLevelItem(i)->text(2) == message)
            return problems()->topLevelItem(i);
    }
    return nullptr;
}

QString caretPosition()
{
    return control<QLabel>(QStringLiteral("StatusPosition"))->text();
}

const QString Head = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<HTML>\n<HEAD>\n<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n");
const QString Tail = QStringLiteral("\n</BODY>\n</HTML>\n");
const QString FullWidthSpace = QStringLiteral("タグの中に全角スペースがあります");
const QString UnknownTag = QStringLiteral("<bold> は知られていないタグです");

} // namespace

class CheckPaneTest : public QObject
{
    Q_OBJECT
private:
    void showWindow()
    {
        Form1->resize(900, 600);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void pressF9()
    {
        QSignalSpy shown(checkPane(), &CheckPane::findingsShown);
        QTest::keyClick(Form1->editor(), Qt::Key_F9);
        QVERIFY(shown.wait());
    }

private Q_SLOTS:
    void init() { createForms(QString()); }
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    // The window at start-up is unchanged: pane and button hidden, the
    // command in no menu.
    void hiddenUntilF9()
    {
        showWindow();
        auto* toggle = control<QAction>(QStringLiteral("CheckToggle"));
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F9));
        QVERIFY(Form1->editorArea()->commands().contains(toggle));
        for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>())
            QVERIFY(!menu->actions().contains(toggle));
        QVERIFY(!control(QStringLiteral("CheckPane"))->isVisible());
        QVERIFY(!statusButton()->isVisible());
    }

    // The position and kind columns fit their captions and rows once the
    // pane shows, though they are sized only then.
    void columnsFitWhenShown()
    {
        showWindow();
        setEditor("[]" + Head + "<P><BOLD>x</BOLD>" + Tail);
        pressF9();
        const QHeaderView* header = problems()->header();
        for (int column : {0, 1}) {
            QCOMPARE(header->sectionResizeMode(column), QHeaderView::ResizeToContents);
            QTRY_VERIFY(header->sectionSize(column) >= header->sectionSizeHint(column));
            for (int row = 0; row < problems()->topLevelItemCount(); ++row) {
                const QString text = problems()->topLevelItem(row)->text(column);
                QVERIFY2(header->sectionSize(column) > problems()->fontMetrics().horizontalAdvance(text),
                         qPrintable(text));
            }
        }
        // Hidden and shown again: still fitted, nothing set twice.
        QTest::keyClick(Form1->editor(), Qt::Key_F9);
        QVERIFY(!control(QStringLiteral("CheckPane"))->isVisible());
        QTest::keyClick(Form1->editor(), Qt::Key_F9);
        QVERIFY(control(QStringLiteral("CheckPane"))->isVisible());
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::ResizeToContents);
    }

    // F9 shows the pane and the count; the status button hides and shows it.
    void toggles()
    {
        showWindow();
        setEditor("[]" + Head + "<P>a\u3000b</P>" + Tail);
        pressF9();
        QVERIFY(control(QStringLiteral("CheckPane"))->isVisible());
        QVERIFY(statusButton()->isVisible());
        QCOMPARE(statusButton()->text(), QStringLiteral("問題なし"));
        QCOMPARE(problems()->topLevelItemCount(), 0);

        clickButton(statusButton());
        QVERIFY(!control(QStringLiteral("CheckPane"))->isVisible());
        QVERIFY(statusButton()->isVisible());
        QVERIFY(!control<QAction>(QStringLiteral("CheckToggle"))->isChecked());

        setEditor("[]" + Head + "<P><BOLD>x</BOLD>\n<P\u3000ALIGN=right>y</P>" + Tail);
        QSignalSpy shown(checkPane(), &CheckPane::findingsShown);
        clickButton(statusButton());
        QVERIFY(control(QStringLiteral("CheckPane"))->isVisible());
        QVERIFY(shown.wait());
        QCOMPARE(statusButton()->text(), QStringLiteral("問題 2"));
        QCOMPARE(rows(), (QStringList{"行 7, 列 4 | エラー | " + UnknownTag, "行 8, 列 3 | エラー | " + FullWidthSpace}));
    }

    void activatingRowMovesCaret_data()
    {
        QTest::addColumn<bool>("withEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }

    // The caret goes to the row's line and column, and the status bar
    // agrees with the row; a tab and a surrogate pair count one each.
    void activatingRowMovesCaret()
    {
        QFETCH(bool, withEnter);
        showWindow();
        setEditor("[]" + Head + "<P>\t\U0002000B\t<BOLD>x</BOLD>\n\t\U0002000B<IMG\u3000SRC=\"a.gif\" ALT=\"\"></P>" + Tail);
        pressF9();
        QTreeWidgetItem* row = rowWith(FullWidthSpace);
        QVERIFY2(row, qPrintable(rows().join('\n')));
        QCOMPARE(row->text(0), QStringLiteral("行 8, 列 7"));
        const QRect rect = problems()->visualItemRect(row);
        QTest::mouseClick(problems()->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(problems()->currentItem(), row);
        QVERIFY(!Form1->editor()->hasFocus());
        if (withEnter)
            QTest::keyClick(problems(), Qt::Key_Return);
        else  // the second press of a double-click
            QTest::mouseDClick(problems()->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(Form1->editor()->hasFocus());
        const QTextCursor caret = Form1->editor()->textCursor();
        QCOMPARE(caret.blockNumber(), 7);
        QCOMPARE(caret.block().text().mid(caret.positionInBlock(), 1), QStringLiteral("\u3000"));
        QCOMPARE(caretPosition(), row->text(0));
    }

    // A result computed for the text before a change is dropped; the rows
    // only ever show findings of the text as it stands.
    void oldResultNeverShown()
    {
        showWindow();
        setEditor(Head + "[]<P><BOLD>x</BOLD></P>" + Tail);
        QSignalSpy shown(checkPane(), &CheckPane::findingsShown);
        // The check of this text starts now; its result can only arrive
        // through the event loop, after the typing below.
        QTest::keyClick(Form1->editor(), Qt::Key_F9);
        QTest::keyClick(Form1->editor(), Qt::Key_Return);
        QVERIFY(!problems()->isEnabled());
        QVERIFY(shown.wait());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(rows(), QStringList{"行 8, 列 4 | エラー | " + UnknownTag});
        QVERIFY(problems()->isEnabled());
        // After a change, the old rows can no longer be followed.
        QTest::keyClick(Form1->editor(), Qt::Key_Return);
        QVERIFY(!problems()->isEnabled());
        QVERIFY(shown.wait());
        QCOMPARE(rows(), QStringList{"行 9, 列 4 | エラー | " + UnknownTag});
    }

    // What checks read besides the text counts too: converting the next
    // save to another encoding than the page declares gives the status
    // bar's note as a row, at the declaration; moving the file to where
    // its picture is drops the missing-file row.
    void encodingAndFolderRecheck()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("site")));
        writeBytes(dir.filePath(QStringLiteral("site/a.gif")), "GIF89a");
        showWindow();
        Document* document = Form1->editorArea()->document();
        document->replace(QStringLiteral("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
                                         "<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n<IMG src=\"a.gif\" alt=\"\">\n</BODY>\n</HTML>\n"),
                          FileFormat(), dir.filePath(QStringLiteral("page.html")));
        pressF9();
        QCOMPARE(rows(), QStringList{"行 7, 列 11 | エラー | ファイルがありません: a.gif"});

        QSignalSpy shown(checkPane(), &CheckPane::findingsShown);
        document->setFormat(FileFormat{TextEncoding::Utf8, false, LineBreak::CrLf});
        QVERIFY(shown.wait());
        QCOMPARE(rows(), (QStringList{"行 3, 列 53 | 警告 | 文書の charset 宣言 (Shift_JIS) が、保存する文字コード (UTF-8) と違います。",
                                      "行 7, 列 11 | エラー | ファイルがありません: a.gif"}));
        QCOMPARE(control<QToolButton>(QStringLiteral("StatusDeclaration"))->toolTip(), rows().first().section(" | ", 2));

        document->setPath(dir.filePath(QStringLiteral("site/page.html")));
        QVERIFY(shown.wait());
        QCOMPARE(rows().size(), 1);
        QVERIFY(rows().first().startsWith("行 3, 列 53 | 警告"));
    }

    void columnsInSavedDocuments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("position");
        // Shift_JIS holds no character outside the BMP: tabs and
        // double-byte characters stand before the faults.
        QTest::newRow("Shift_JIS")
            << QByteArray("<HTML><HEAD><META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">"
                          "<TITLE>t</TITLE></HEAD><BODY>\r\n\t\x93\xfa\x96\x7b\t<BOLD>x</BOLD><IMG\x81\x40SRC=\"a.gif\" ALT=\"\">\r\n</BODY></HTML>\r\n")
            << "行 2, 列 5|行 2, 列 23";
        QTest::newRow("UTF-8")
            << QByteArray("<HTML><HEAD><META charset=\"UTF-8\"><TITLE>t</TITLE></HEAD><BODY>\n"
                          "\t\xf0\xa0\x80\x8b\xf0\xa0\x80\x8b\t<BOLD>x</BOLD><IMG\xe3\x80\x80SRC=\"a.gif\" ALT=\"\">\n</BODY></HTML>\n")
            << "行 2, 列 5|行 2, 列 23";
    }

    // Positions are the editor's, whatever the file's encoding.
    void columnsInSavedDocuments()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, position);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeBytes(path, bytes);
        showWindow();
        QVERIFY(Form1->editorArea()->document()->load(path).ok());
        pressF9();
        QTreeWidgetItem* unknown = rowWith(UnknownTag);
        QTreeWidgetItem* space = rowWith(FullWidthSpace);
        QVERIFY2(unknown && space, qPrintable(rows().join('\n')));
        QCOMPARE(unknown->text(0) + "|" + space->text(0), position);
    }
};

QTEST_MAIN(CheckPaneTest)
#include "tst_check_pane.moc"
