// The command palette lists every command, filters, runs and closes.
#include "app/Unit1.h"
#include "app/forms.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// control() looks the widget up by object name on each call, so these helpers hold no pointer from
// one test to the next; cleanup() destroys the forms in between.
QWidget* palette() { return control(QStringLiteral("CommandPalette")); }
QLineEdit* filterField() { return control<QLineEdit>(QStringLiteral("CommandFilter")); }
QTreeWidget* list() { return control<QTreeWidget>(QStringLiteral("CommandList")); }

// Typed as an input method commits it: Japanese and full-width text too.
void type(QWidget* field, const QString& text)
{
    // The whole text goes in as one commit, where key clicks would send it character by character.
    // sendEvent() returns only after the field has handled the event, so callers can look at the
    // rows straight away.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

void openPalette(const QKeySequence& keys = QKeySequence(QStringLiteral("Ctrl+Shift+P")))
{
    // The shortcut is sent to the editor, where a user would be typing when calling up the
    // palette.
    Form1->editor()->setFocus();
    QTest::keySequence(Form1->editor(), keys);
    QTRY_VERIFY(palette()->isVisible());
}

// Each shown row as "name | place | keys", with "(disabled)" where it is.
QStringList shownRows()
{
    QStringList rows;
    // Hidden items still count in topLevelItemCount(), so rows that the filter has hidden must be
    // skipped here.
    for (int i = 0; i < list()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list()->topLevelItem(i);
        if (item->isHidden())
            continue;
        QString row = item->text(0) + QLatin1String(" | ") + item->text(1) + QLatin1String(" | ")
                      + item->text(2);
        // The mark follows the keys. A disabled command without place or keys therefore reads
        // "name |  |  (disabled)", with two spaces before the bracket.
        if (!(item->flags() & Qt::ItemIsEnabled))
            row += QLatin1String(" (disabled)");
        rows << row;
    }
    return rows;
}

QStringList shownNames()
{
    // Cutting at the first " | " also drops the disabled mark, since that stands behind the third
    // field.
    QStringList names;
    for (const QString& row : shownRows())
        names << row.section(QLatin1String(" | "), 0, 0);
    return names;
}

} // namespace

// QtTest runs init() and cleanup() around every test and every data row, so each one starts with
// new forms and a closed palette.
class CommandPaletteTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        Form1->show();  // window keys reach an active window only
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    void opens_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Ctrl+Shift+P") << QKeySequence(QStringLiteral("Ctrl+Shift+P"));
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1);
    }

    void opens()
    {
        QFETCH(QKeySequence, keys);
        openPalette(keys);
        // The focus may move only once the event loop runs, hence the waiting comparison.
        QTRY_COMPARE(QApplication::focusWidget(), filterField());
        QVERIFY(palette()->windowFlags() & Qt::FramelessWindowHint);
        QTest::keyClick(filterField(), Qt::Key_Escape);
        QTRY_VERIFY(!palette()->isVisible());
    }

    // Menu items, palette buttons with their tabs and every window command.
    void listsEverything()
    {
        openPalette();
        const QStringList rows = shownRows();
        const QStringList names = shownNames();
        QVERIFY(rows.contains(QStringLiteral("上書き保存 | ファイル | Ctrl+S")));
        QVERIFY(rows.contains(QStringLiteral("新規作成 | ファイル | Ctrl+N")));
        QVERIFY(rows.contains(QStringLiteral("バージョン情報 | ヘルプ | ")));
        QVERIFY(rows.contains(QStringLiteral("コピー | 右クリックメニュー | ")));
        // The count matters here: a command that can be reached in several ways must still give a
        // single row.
        QCOMPARE(names.count(QStringLiteral("元に戻す")), 1);
        QVERIFY(!names.contains(QStringLiteral("----------")));
        auto* tabs = control<QTabWidget>(QStringLiteral("PageControl1"));
        int buttons = 0;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            for (QToolButton* button : tabs->widget(tab)->findChildren<QToolButton*>()) {
                // Qt puts helper buttons of its own into a tool bar, such as the extension button,
                // under names starting with "qt_". They are no commands and must not be looked for
                // in the list.
                if (!qobject_cast<QToolBar*>(button->parentWidget()) || button->toolTip().isEmpty()
                    || button->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                ++buttons;
                // The row has the button's tool tip as its name, the tab as its place and no keys.
                // Whether the button is enabled does not matter here, so both forms are accepted.
                const QString row = button->toolTip() + QLatin1String(" | ") + tabs->tabText(tab) + QLatin1String(" | ");
                QVERIFY2(rows.contains(row) || rows.contains(row + QLatin1String(" (disabled)")), qPrintable(row));
            }
        }
        // Every palette button, all of them named ToolButton...
        QVERIFY(buttons > 0);
        // Compares with a count made by object name alone. Without it, a button that the
        // conditions above skip by mistake would go unnoticed.
        QCOMPARE(buttons, tabs->findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^ToolButton"))).size());
        for (QAction* action : Form1->editorArea()->commands()) {
            // The palette need not list the command that opens it. In an action's text "&&" stands
            // for one literal ampersand, which is how the list has to show it.
            if (action->objectName() != QLatin1String("CommandPaletteAction"))
                QVERIFY2(names.contains(QString(action->text()).replace(QLatin1String("&&"), QLatin1String("&"))),
                         qPrintable(action->objectName()));
        }
        QVERIFY(names.contains(QStringLiteral("文字コードを EUC-JP に変換")));
        QVERIFY(names.contains(QStringLiteral("改行を LF に変換")));
        QVERIFY(names.contains(QStringLiteral("対応するタグへ移動")));
        QVERIFY(names.contains(QStringLiteral("& < > \" を文字参照に")));
    }

    void filters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // Both words must occur in a name, in either case: "lf" is found in "CR+LF" and in "LF".
        // The names are compared in list order too.
        QTest::newRow("two words") << "改行 lf" << QStringList{"改行を CR+LF に変換", "改行を LF に変換"};
        // The letters and the space between the words are full-width, while the command's name has
        // plain "EUC-JP". Width and case must both be ignored, and the wide space must part the
        // words.
        QTest::newRow("full-width, case") << QString::fromUtf8("ｅｕｃ－ｊｐ　変換")
                                          << QStringList{"文字コードを EUC-JP に変換"};
        QTest::newRow("nothing") << "zzzz" << QStringList();
    }

    void filters()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        openPalette();
        type(filterField(), typed);
        QCOMPARE(shownNames(), names);
    }

    // Enter runs the chosen command; Down chooses the next.
    void enterRuns()
    {
        openPalette();
        type(filterField(), QStringLiteral("改行 lf"));
        // Two rows are shown. The second Down has to stop at the LF row, so that one Up leads back
        // to CR+LF.
        QTest::keyClick(filterField(), Qt::Key_Down);
        QTest::keyClick(filterField(), Qt::Key_Down);  // the last stays chosen
        QTest::keyClick(filterField(), Qt::Key_Up);
        QCOMPARE(list()->currentItem()->text(0), QStringLiteral("改行を CR+LF に変換"));
        QTest::keyClick(filterField(), Qt::Key_Down);
        QTest::keyClick(filterField(), Qt::Key_Return);
        QTRY_VERIFY(!palette()->isVisible());
        QCOMPARE(Form1->document()->format().lineBreak, LineBreak::Lf);
        QVERIFY(Form1->Modified());
    }

    // A palette button runs as clicked, on the editor's selection.
    void runsPaletteButton()
    {
        setEditor(QStringLiteral("[word]"));
        auto* bold = control<QToolButton>(QStringLiteral("ToolButtonChar1"));
        openPalette();
        type(filterField(), bold->toolTip());
        QVERIFY(!shownRows().isEmpty());
        QTest::keyClick(filterField(), Qt::Key_Enter);
        QTRY_VERIFY(!palette()->isVisible());
        // Checks that something was put around or beside the word without fixing which tag the
        // button inserts.
        QVERIFY(Form1->editor()->toPlainText() != QStringLiteral("word"));
        QVERIFY(Form1->editor()->toPlainText().contains(QStringLiteral("word")));
    }

    // Reopening needs a file: without one it is shown disabled and does nothing.
    void disabledDoesNothing()
    {
        openPalette();
        type(filterField(), QStringLiteral("EUC-JP で開き直す"));
        QCOMPARE(shownRows(), QStringList{"EUC-JP で開き直す |  |  (disabled)"});
        QTest::keyClick(filterField(), Qt::Key_Return);  // a dialog would fail the test
        QVERIFY(palette()->isVisible());
        QCOMPARE(Form1->document()->format().encoding, TextEncoding::ShiftJis);
    }

    // A click outside closes it.
    void clickOutsideCloses()
    {
        openPalette();
        // The position is relative to the palette, so it lies outside its top left corner. The
        // event still goes to the palette, as a popup window receives clicks made outside it.
        QTest::mouseClick(palette(), Qt::LeftButton, {}, QPoint(-20, -20));
        QTRY_VERIFY(!palette()->isVisible());
    }
};

QTEST_MAIN(CommandPaletteTest)
#include "tst_command_palette.moc"
