/*
 * Checks how FormForm builds HTML form fields and how ToolButtonForm1 on Form1 puts the finished
 * form into the document. The tests of the panes work on FormForm directly, without opening it;
 * those of the button register their actions with whenModal() first and then click, so that the
 * actions run while the dialog is up. Field buttons write into RichEdit1 or the option list
 * Memol1, Buttonl1 copies the options into RichEdit1 as a SELECT, and Button1 sends the result to
 * the editor inside FORM tags. Texts are compared with CR LF breaks, caret positions with one
 * position per break.
 */
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "builders/Unit6.h"
#include "rules/document_file.h"
#include "support/check_box_input.h"
#include "support/modal.h"

namespace {

// A pane's text with its paragraph breaks as CR LF; any other character,
// such as a stray line separator, stays visible.
QString textOf(const QPlainTextEdit* pane)
{
    // toPlainText() would turn paragraph and line separators alike into "\n" and hide the
    // difference; toRawText() keeps them apart.
    return pane->document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

// Gives the caret position behind `text`. A paragraph break is one position in the document but
// two characters here, so one is taken off per CR LF: "ab\r\nc" has 5 characters and gives 4.
int positionBehind(const QString& text)
{
    return int(text.size() - text.count(QStringLiteral("\r\n")));
}

// Leaves the anchor at `start` and the caret at `end`; equal values give a bare caret.
// textCursor() returns a copy, so nothing changes in the pane until setTextCursor().
void select(QPlainTextEdit* pane, int start, int end)
{
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
}

} // namespace

class FormBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { createForms(QString()); }
    void cleanup() { destroyForms(); }

    // --- the dialog's panes -------------------------------------------------

    // Each field lands at the caret of its pane, or over its selection, and
    // leaves the caret behind it so the next one follows.
    void fieldPlacedAtCaret_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("upToCaret");  // where the caret ends: behind this text

        const QString text = QStringLiteral("<INPUT type=\"text\">\r\n");
        // Positions count the break once: a, b, break and c fill 0 to 3, so 4 lies between c and
        // d.
        QTest::newRow("middle of a line") << "RichEdit1" << "ab\r\ncd" << 4 << 4
            << QStringList{"ToolButton1"} << "ab\r\nc" + text + "d" << "ab\r\nc" + text;
        QTest::newRow("over the selection") << "RichEdit1" << "xxSELyy" << 2 << 5
            << QStringList{"ToolButton1"} << "xx" + text + "yy" << "xx" + text;
        const QString three = text + "<INPUT type=\"submit\">\r\n<TEXTAREA></TEXTAREA>\r\n";
        // The caret starts in front of "end" and no test code moves it between the clicks, so the
        // fields come out in click order only if each button leaves it behind its own text.
        QTest::newRow("one after another") << "RichEdit1" << "end" << 0 << 0
            << QStringList{"ToolButton1", "ToolButton5", "ToolButtont1"} << three + "end" << three;
        QTest::newRow("option into the option list") << "Memol1" << "ab" << 1 << 1
            << QStringList{"ToolButtonl1"} << "a<OPTION>\r\nb" << "a<OPTION>\r\n";
    }

    void fieldPlacedAtCaret()
    {
        QFETCH(QString, pane);
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QStringList, buttons);
        QFETCH(QString, after);
        QFETCH(QString, upToCaret);

        auto* target = child<QPlainTextEdit>(FormForm, pane.toLatin1().constData());
        target->setPlainText(before);
        select(target, start, end);
        for (const QString& button : buttons)
            click(FormForm, button.toLatin1().constData());
        QCOMPARE(textOf(target), after);
        QCOMPARE(target->textCursor().position(), positionBehind(upToCaret));
        QVERIFY(!target->textCursor().hasSelection());
    }

    // The option list stays as it is, so a second click adds the same list.
    void twoSelectAdditions()
    {
        // Editl1 gives the name of the SELECT, Editl3 the value of the next option, and CheckBoxl3
        // marks that option as selected.
        setText(FormForm, "Editl1", QStringLiteral("s"));
        setText(FormForm, "Editl3", QStringLiteral("1"));
        click(FormForm, "ToolButtonl1");
        setText(FormForm, "Editl3", QStringLiteral("2"));
        clickIndicator(child<QCheckBox>(FormForm, "CheckBoxl3"));
        click(FormForm, "ToolButtonl1");
        auto* options = child<QPlainTextEdit>(FormForm, "Memol1");
        // Typed at the caret, which the second option left on the empty last line. With no break
        // after it, "two" is followed directly by the closing tag in the result.
        QTest::keyClicks(options, QStringLiteral("two"));

        click(FormForm, "Buttonl1");
        click(FormForm, "Buttonl1");

        const QString list = QStringLiteral("<OPTION value=\"1\">\r\n<OPTION value=\"2\" selected>\r\ntwo");
        const QString select = "<SELECT name=\"s\">\r\n" + list + "</SELECT>\r\n";
        QCOMPARE(textOf(child<QPlainTextEdit>(FormForm, "RichEdit1")), select + select);
        QCOMPARE(textOf(options), list);
    }

    // --- the FORM button ----------------------------------------------------

    void addsFormOverSelection()
    {
        QPlainTextEdit* editor = Form1->editor();
        editor->setPlainText(QStringLiteral("before\nSELECTED\nafter"));
        // "before" and its break take positions 0 to 6, so 7 to 15 covers exactly SELECTED. The
        // break behind it is not selected and stays, which is why the result has an empty line
        // before "after".
        select(editor, 7, 15);
        // Cleared after the text is set, so that the flag checked at the end can come only from
        // the insertion.
        Form1->setModified(false);
        setText(Form1, "EditForm1", QStringLiteral("f"));

        whenModal([](QWidget* dialog) {
            setText(dialog, "Edit1", QStringLiteral("q"));
            setText(dialog, "Edit3", QStringLiteral("20"));
            click(dialog, "ToolButton1");
            // Typed by hand: a tab and both kinds of line break.
            auto* preview = child<QPlainTextEdit>(dialog, "RichEdit1");
            QTest::keyClicks(preview, QStringLiteral("a"));
            // The preview has to take Tab as a character; if Tab moved the focus, the expected
            // "a\tb" would not come about.
            QTest::keyClick(preview, Qt::Key_Tab);
            QTest::keyClicks(preview, QStringLiteral("b"));
            QTest::keyClick(preview, Qt::Key_Return);
            QTest::keyClicks(preview, QStringLiteral("c"));
            // Shift+Return puts a line separator into a plain text edit, not a paragraph break.
            // textOf() would leave it visible, so the comparison below passes only if it reached
            // the editor as an ordinary break.
            QTest::keyClick(preview, Qt::Key_Return, Qt::ShiftModifier);
            click(dialog, "Button1");
        });
        click(Form1, "ToolButtonForm1");

        const QString form = QStringLiteral(
            "<FORM name=\"f\">\r\n<INPUT type=\"text\" name=\"q\" size=\"20\">\r\na\tb\r\nc\r\n</FORM>\r\n");
        QCOMPARE(textOf(editor), "before\r\n" + form + "\r\nafter");
        // The caret ends behind the form's own last break, in front of the one that was already
        // there.
        QCOMPARE(editor->textCursor().position(), positionBehind("before\r\n" + form));
        QVERIFY(Form1->Modified());
        QVERIFY(FormForm->isHidden());
    }

    // The close box adds nothing, and the next opening starts afresh.
    void closeBoxInsertsNothing()
    {
        QPlainTextEdit* editor = Form1->editor();
        select(editor, 2, 6);
        Form1->setModified(false);
        const QString text = textOf(editor);
        // A known text, to show that the clipboard is left alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard"));

        ModalRecord record;
        whenModal([](QWidget* dialog) {
            click(dialog, "ToolButton3");
            dialog->close();
        }, &record);
        click(Form1, "ToolButtonForm1");
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("フォーム作成設定"));
        QCOMPARE(textOf(editor), text);
        QCOMPARE(editor->textCursor().selectionStart(), 2);
        QCOMPARE(editor->textCursor().selectionEnd(), 6);
        QVERIFY(!Form1->Modified());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard"));

        // Differs from the expected empty string, so a dialog that does not open a second time
        // fails the comparison.
        QString shown = QStringLiteral("<not opened>");
        whenModal([&shown](QWidget* dialog) {
            shown = textOf(child<QPlainTextEdit>(dialog, "RichEdit1"));
            dialog->close();
        });
        click(Form1, "ToolButtonForm1");
        QCOMPARE(shown, QString());
    }

    // There is no cancel button: Escape, wherever the focus is, leaves the
    // dialog open with the form being built; Button1 then adds it.
    void escapeKeepsTheForm_data()
    {
        QTest::addColumn<QString>("field");
        for (const char* field : {"Edit1", "Edit4", "Editl1", "Editl3", "Memol1", "Editt1", "Editt3", "RichEdit1"})
            QTest::newRow(field) << field;
    }

    void escapeKeepsTheForm()
    {
        QFETCH(QString, field);
        bool openAfterEscape = false;
        whenModal([&](QWidget* dialog) {
            click(dialog, "ToolButton1");
            auto* pages = child<QTabWidget>(dialog, QStringLiteral("PageControl1"));
            QWidget* target = child(dialog, field);
            // A field on a hidden page cannot take the focus, so the page that holds it is brought
            // to the front. A field outside the pages leaves the tab as it is.
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->widget(page)->isAncestorOf(target))
                    pages->setCurrentIndex(page);
            }
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            // Sent to the dialog as well, since the field may use up the first Escape itself.
            QTest::keyClick(dialog, Qt::Key_Escape);
            // Has to be read before Button1, which ends the dialog.
            openAfterEscape = dialog->isVisible();
            click(dialog, "Button1");
        });
        click(Form1, "ToolButtonForm1");
        QVERIFY(openAfterEscape);
        QVERIFY(textOf(Form1->editor()).contains(QStringLiteral("<INPUT type=\"text\">\r\n</FORM>\r\n")));
    }

    // A form the document has no room for is refused and kept for the next try.
    void refusedFormStaysInPreview()
    {
        QPlainTextEdit* editor = Form1->editor();
        // Leaves room for 10 characters, while the INPUT tag alone has 19, so the form cannot fit.
        editor->setPlainText(QString(MaxDocumentLength - 10, QLatin1Char('x')));
        ModalRecord refusal;
        // Two modal windows follow each other here: the first function works the dialog, the
        // second registers the answer to the refusal message.
        whenModal(then(
            [](QWidget* dialog) {
                click(dialog, "ToolButton1");
                click(dialog, "Button1");
            },
            [&refusal] { whenModal(pressButton(QMessageBox::Ok), &refusal); }));
        click(Form1, "ToolButtonForm1");
        QVERIFY(refusal.seen);
        // characterCount() includes the paragraph separator that closes the last block, hence the
        // minus one.
        QCOMPARE(editor->document()->characterCount() - 1, MaxDocumentLength - 10);

        QString shown;
        whenModal([&shown](QWidget* dialog) {
            shown = textOf(child<QPlainTextEdit>(dialog, "RichEdit1"));
            dialog->close();
        });
        click(Form1, "ToolButtonForm1");
        // The preview holds the field without FORM tags, as these are added on the way to the
        // editor. After the close box, by contrast, the next opening shows an empty preview.
        QCOMPARE(shown, QStringLiteral("<INPUT type=\"text\">\r\n"));
    }
};

// Supplies a main() with the QApplication that widgets and clipboard need, then runs the slots,
// once per row where a slot has a _data partner.
QTEST_MAIN(FormBuilderTest)
#include "tst_form_builder.moc"
