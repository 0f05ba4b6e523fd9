// The status bar: what it shows of the document, and its encoding and
// line-break menus (reopen, convert for the next save).
#include "app/Unit1.h"
#include "app/start_document.h"
#include "editor/document_editor.h"
#include "rules/encoding_detection.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "common/encoded_text.h"
#include "common/files.h"
#include "support/modal.h"
#include "support/status_menu.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QString shown(const char* name)
{
    // Some fields of the bar are buttons with a menu and others plain labels. The name is tried as
    // a button first, then taken as a label.
    if (auto* button = Form1->findChild<QToolButton*>(QLatin1String(name)))
        return button->text();
    return control<QLabel>(QLatin1String(name))->text();
}

bool declarationNoteShown()
{
    // isHidden() tells whether the note itself is hidden. isVisible() would also be false while
    // the window around it is not shown.
    return !control<QToolButton>(QStringLiteral("StatusDeclaration"))->isHidden();
}

void typeAtStart(const QString& text)
{
    selectRange(0, 0);
    // Sends the whole text in one key press, straight to the editor, so neither focus nor an
    // active window is needed. The edit counts as the user's and marks the document modified.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(Form1->editor(), &press);
}

} // namespace

// Tests write bytes to a file, open it through Form1 and compare the fields of the status bar with
// what the bytes hold. The menu tests then choose an entry and follow it through: reopening reads
// the file again, while converting leaves the text alone and shows in the bytes of the next save.
// Expected bytes come from encoded(), so a wrong encoding can't pass as a right-looking text.
class StatusBarTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Opens `bytes` as the document, as the open command does.
    bool open(const QByteArray& bytes, const QString& name = QStringLiteral("page.html"))
    {
        writeBytes(path(name), bytes);
        // A check that fails inside writeBytes() does not end this function, so the failure is
        // asked for here before a stale or missing file is opened.
        if (QTest::currentTestFailed())
            return false;
        const ReadResult read = Form1->openDocument(path(name));
        // Prints the reason, since the caller's QVERIFY would report no more than a false result.
        if (!read.ok())
            qWarning("%s", qPrintable(read.error));
        return read.ok();
    }

private Q_SLOTS:
    void init() { createForms(QString()); }

    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    void startsAsNewDocument()
    {
        Form1->show();
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("Shift_JIS"));
        QCOMPARE(shown("StatusLineBreak"), QStringLiteral("CR+LF"));
        QCOMPARE(shown("StatusPosition"), QStringLiteral("行 1, 列 1"));
        // The built-in document declares Shift_JIS itself.
        QVERIFY(!declarationNoteShown());
    }

    void showsWhatWasDetected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("lineBreak");
        QTest::addColumn<QString>("note");  // empty: none shown

        // %1 is the declared encoding and %2 the line break, which stands twice so that the style
        // can be read from the text.
        const QString page = QStringLiteral("<meta charset=\"%1\">%2<p>日本語の文章です。</p>%2");
        QTest::newRow("Shift_JIS, CR LF") << encoded(TextEncoding::ShiftJis, page.arg("Shift_JIS", "\r\n"))
                                          << "Shift_JIS" << "CR+LF" << "";
        QTest::newRow("EUC-JP, LF") << encoded(TextEncoding::EucJp, page.arg("EUC-JP", "\n")) << "EUC-JP" << "LF" << "";
        QTest::newRow("ISO-2022-JP, CR") << encoded(TextEncoding::Iso2022Jp, page.arg("iso-2022-jp", "\r"))
                                         << "ISO-2022-JP" << "CR" << "";
        // toUtf8() writes no byte order mark, so the mark is put in front by hand.
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + page.arg("utf-8", "\n").toUtf8()
                                         << "UTF-8 (BOM)" << "LF" << "";
        // The bytes are UTF-8 while the text declares Shift_JIS. Detection has to go by the bytes,
        // and the note names the declaration that disagrees.
        QTest::newRow("UTF-8 under a stale declaration")
            << page.arg("Shift_JIS", "\r\n").repeated(2).toUtf8() << "UTF-8" << "CR+LF" << "宣言は Shift_JIS";
    }

    void showsWhatWasDetected()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, lineBreak);
        QFETCH(QString, note);

        Form1->show();
        QVERIFY(open(bytes));
        QCOMPARE(shown("StatusEncoding"), encoding);
        QCOMPARE(shown("StatusLineBreak"), lineBreak);
        QCOMPARE(declarationNoteShown(), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(shown("StatusDeclaration"), note);
    }

    // The column counts characters: a tab is one, and so is a character
    // outside the BMP.
    void showsPosition()
    {
        setEditor(QStringLiteral("<p>\n\tあ😀x[]\nend"));
        QCOMPARE(shown("StatusPosition"), QStringLiteral("行 2, 列 5"));
        QTest::keyClick(Form1->editor(), Qt::Key_Left);
        QCOMPARE(shown("StatusPosition"), QStringLiteral("行 2, 列 4"));
        QTest::keyClick(Form1->editor(), Qt::Key_Down);
        // The caret moves down by its place on screen, which lies beyond the short "end". It
        // therefore stops behind the last letter, at column 4.
        QCOMPARE(shown("StatusPosition"), QStringLiteral("行 3, 列 4"));
        QTest::keyClick(Form1->editor(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(shown("StatusPosition"), QStringLiteral("行 1, 列 1"));
    }

    // Convert changes what the next save writes, never the text; the
    // declaration that no longer fits is pointed out.
    void convertsForNextSave()
    {
        Form1->show();
        const QString text = QStringLiteral("<meta charset=\"EUC-JP\">\r\n<p>日本語</p>\r\n");
        QVERIFY(open(encoded(TextEncoding::EucJp, text)));
        QVERIFY(!declarationNoteShown());

        chooseStatusEntry("StatusEncoding", QStringLiteral("変換"), QStringLiteral("Shift_JIS"));
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("Shift_JIS"));
        QVERIFY(declarationNoteShown());
        QCOMPARE(shown("StatusDeclaration"), QStringLiteral("宣言は EUC-JP"));
        // The file on disk is still EUC-JP, so the document has to count as modified although its
        // text is the same.
        QVERIFY(Form1->Modified());
        QCOMPARE(editorText(), text);

        // Mending the declaration by hand clears the note.
        QTextCursor cursor = Form1->editor()->textCursor();
        // An index into text serves as a cursor position because the declaration is on the first
        // line. Further down they would drift apart, since text has CR LF where the editor counts
        // one character. The second call extends the selection over the 6 letters of the old name.
        cursor.setPosition(int(text.indexOf(QLatin1String("EUC-JP"))));
        cursor.setPosition(int(text.indexOf(QLatin1String("EUC-JP"))) + 6, QTextCursor::KeepAnchor);
        Form1->editor()->setTextCursor(cursor);
        QTest::keyClicks(Form1->editor(), QStringLiteral("Shift_JIS"));
        // The note follows the text as it is typed; no save or reopening is needed to clear it.
        QVERIFY(!declarationNoteShown());

        Form1->Save2Click(nullptr);
        QVERIFY(!Form1->Modified());
        // The saved bytes combine both changes: the new encoding from the menu and the declaration
        // mended by hand.
        QCOMPARE(readBytes(path("page.html")), encoded(TextEncoding::ShiftJis, QString(text).replace("EUC-JP", "Shift_JIS")));
    }

    void convertToUtf8KeepsOrAddsMark_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("prefix");
        // The menu entry is also the text the status bar must show afterwards; the prefix is what
        // the saved file begins with.
        QTest::newRow("UTF-8") << "UTF-8" << QByteArray();
        QTest::newRow("UTF-8 (BOM)") << "UTF-8 (BOM)" << QByteArray("\xEF\xBB\xBF");
    }

    void convertToUtf8KeepsOrAddsMark()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, prefix);

        QVERIFY(open(encoded(TextEncoding::ShiftJis, QStringLiteral("<p>日本</p>\r\n"))));
        chooseStatusEntry("StatusEncoding", QStringLiteral("変換"), entry);
        QCOMPARE(shown("StatusEncoding"), entry);
        Form1->Save2Click(nullptr);
        QCOMPARE(readBytes(path("page.html")), prefix + QByteArray("<p>日本</p>\r\n"));
    }

    // A conversion to an encoding that cannot hold a character says so
    // first; its answer puts references in their place and saves.
    void conversionWarnsFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancelled") << false;
        QTest::newRow("references and save") << true;
    }

    void conversionWarnsFirst()
    {
        QFETCH(bool, answer);
        // Shift_JIS has half-width katakana and ISO-2022-JP does not. The first of them, ﾃ,
        // follows the 3 characters of "<p>", which gives the column 4 named in the warning.
        const QString original = QStringLiteral("<p>ﾃｽﾄ</p>\r\n");
        QVERIFY(open(encoded(TextEncoding::ShiftJis, original)));
        ModalRecord warning;
        whenModal(answer ? pressButtonWithText(QStringLiteral("文字参照にして保存")) : pressButton(QMessageBox::Cancel),
                  &warning);
        chooseStatusEntry("StatusEncoding", QStringLiteral("変換"), QStringLiteral("ISO-2022-JP"));
        QVERIFY(warning.seen);
        QVERIFY2(warning.text.contains(QStringLiteral("「ﾃ」(U+FF83) は ISO-2022-JP で保存できない文字です（1行目、4列目）")),
                 qPrintable(warning.text));
        if (!answer) {
            // Cancel leaves no trace: encoding, text and the unmodified state are as they were
            // before the menu was used.
            QCOMPARE(shown("StatusEncoding"), QStringLiteral("Shift_JIS"));
            QCOMPARE(editorText(), original);
            QVERIFY(!Form1->Modified());
            return;
        }
        // The references are the decimal code points: U+FF83 is 65411, U+FF7D is 65405 and U+FF84
        // is 65412.
        const QString referenced = QStringLiteral("<p>&#65411;&#65405;&#65412;</p>\r\n");
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("ISO-2022-JP"));
        QCOMPARE(editorText(), referenced);
        // This answer saves at once, so the document is unmodified and the file already holds the
        // new bytes without a call to Save2Click().
        QVERIFY(!Form1->Modified());
        QCOMPARE(readBytes(path("page.html")), encoded(TextEncoding::Iso2022Jp, referenced));
    }

    void lineBreakConvertsForNextSave()
    {
        QVERIFY(open(QByteArray("<p>a</p>\r\n<p>b</p>\r\n")));
        chooseStatusEntry("StatusLineBreak", QString(), QStringLiteral("LF"));
        QCOMPARE(shown("StatusLineBreak"), QStringLiteral("LF"));
        QVERIFY(Form1->Modified());
        Form1->Save2Click(nullptr);
        // The breaks are converted when the file is written, and both lines must come out with LF.
        QCOMPARE(readBytes(path("page.html")), QByteArray("<p>a</p>\n<p>b</p>\n"));

        // Choosing the style it already has changes nothing.
        chooseStatusEntry("StatusLineBreak", QString(), QStringLiteral("LF"));
        QVERIFY(!Form1->Modified());
    }

    // Five half-width katakana in EUC-JP are too few to tell it from
    // Shift_JIS kanji; the user reads the file again as EUC-JP.
    void reopensInChosenEncoding()
    {
        // In EUC-JP a half-width katakana is the byte 8E followed by one more, 8E B1 for ｱ. Such a
        // pair is also a valid two-byte character in Shift_JIS, so the bytes fit both encodings.
        const QByteArray bytes = encoded(TextEncoding::EucJp, QStringLiteral("<p>ｱｲｳｴｵ</p>\r\n"));
        QVERIFY(open(bytes));
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("Shift_JIS"));

        chooseStatusEntry("StatusEncoding", QStringLiteral("開き直す"), QStringLiteral("EUC-JP"));
        QCOMPARE(editorText(), QStringLiteral("<p>ｱｲｳｴｵ</p>\r\n"));
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("EUC-JP"));
        QVERIFY(!Form1->Modified());
        QCOMPARE(Form1->DocumentPath(), path("page.html"));

        // Nothing was edited, so the document is marked modified by hand before saving. Getting
        // the same bytes back proves that the chosen encoding is used for saving too, and not just
        // for reading.
        Form1->setModified(true);
        Form1->Save2Click(nullptr);
        QCOMPARE(readBytes(path("page.html")), bytes);
    }

    void reopenRefusesBytesThatDoNotFit()
    {
        // Hiragana in Shift_JIS begin with the byte 82, which starts no character in EUC-JP, so
        // the file can't be read that way.
        const QString text = QStringLiteral("<p>ひらがな</p>\r\n");
        QVERIFY(open(encoded(TextEncoding::ShiftJis, text)));
        ModalRecord record;
        whenModal(pressButton(QMessageBox::Ok), &record);
        chooseStatusEntry("StatusEncoding", QStringLiteral("開き直す"), QStringLiteral("EUC-JP"));
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("読み取りエラー"));
        QVERIFY2(record.text.contains(QStringLiteral("EUC-JP として正しくない")), qPrintable(record.text));
        // A refused reopening must leave the document untouched, with its text and the encoding it
        // was read in.
        QCOMPARE(editorText(), text);
        QCOMPARE(shown("StatusEncoding"), QStringLiteral("Shift_JIS"));
    }

    void reopenAsksWhenModified_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("textAfter");
        // OK gives up the typed text and shows what the file holds; Cancel keeps the text with the
        // edit at its start.
        QTest::newRow("OK reads the file again") << QMessageBox::Ok << "<p>日本</p>\r\n";
        QTest::newRow("Cancel keeps the changes") << QMessageBox::Cancel << "typed<p>日本</p>\r\n";
    }

    void reopenAsksWhenModified()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, textAfter);

        QVERIFY(open(encoded(TextEncoding::ShiftJis, QStringLiteral("<p>日本</p>\r\n"))));
        typeAtStart(QStringLiteral("typed"));
        QVERIFY(Form1->Modified());
        ModalRecord record;
        whenModal(pressButton(answer), &record);
        // Shift_JIS is already the encoding in use. Choosing it again still means reading the file
        // anew, so the question has to come here too.
        chooseStatusEntry("StatusEncoding", QStringLiteral("開き直す"), QStringLiteral("Shift_JIS"));
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("確認"));
        QCOMPARE(editorText(), textAfter);
        // After OK the text equals the file and is unmodified; after Cancel the edit is still
        // unsaved.
        QCOMPARE(Form1->Modified(), answer == QMessageBox::Cancel);
    }

    void nothingToReopenWithoutFile()
    {
        QMenu* menu = control<QToolButton>(QStringLiteral("StatusEncoding"))->menu();
        // Emits by hand the signal that opening the menu would send, so its entries are brought up
        // to date without a popup on screen. Without a path there is no file to read again, and
        // the submenu must be disabled.
        emit menu->aboutToShow();
        QVERIFY(!control<QMenu>(QStringLiteral("StatusReopenMenu"))->isEnabled());
    }
};

QTEST_MAIN(StatusBarTest)
#include "tst_status_bar.moc"
