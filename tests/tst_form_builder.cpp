#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "builders/Unit6.h"
#include "rules/form_text.h"
#include "support/modal.h"

namespace {

// A pane's text with its paragraph breaks as CR LF; any other character,
// such as a stray line separator, stays visible.
QString textOf(const QPlainTextEdit* pane)
{
    return pane->document()->toRawText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

int positionBehind(const QString& text)
{
    return int(text.size() - text.count(QStringLiteral("\r\n")));
}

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

    // --- the texts ------------------------------------------------------

    void inputTag_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("flags");  // disabled, readonly and checked all on
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("maxLength");
        QTest::addColumn<QString>("expected");

        const QString n = QStringLiteral("n"), v = QStringLiteral("v");
        const QString s = QStringLiteral("20"), m = QStringLiteral("10");
        // Every control set: each type takes only its own attributes.
        QTest::newRow("text, all") << "text" << n << v << true << s << m
            << "<INPUT type=\"text\" name=\"n\" value=\"v\" disabled readonly size=\"20\" maxlength=\"10\">\r\n";
        QTest::newRow("password, all") << "password" << n << v << true << s << m
            << "<INPUT type=\"password\" name=\"n\" value=\"v\" disabled readonly size=\"20\" maxlength=\"10\">\r\n";
        QTest::newRow("checkbox, all") << "checkbox" << n << v << true << s << m
            << "<INPUT type=\"checkbox\" name=\"n\" value=\"v\" disabled readonly checked>\r\n";
        QTest::newRow("radio, all") << "radio" << n << v << true << s << m
            << "<INPUT type=\"radio\" name=\"n\" value=\"v\" disabled readonly checked>\r\n";
        QTest::newRow("submit, all") << "submit" << n << v << true << s << m
            << "<INPUT type=\"submit\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        QTest::newRow("reset, all") << "reset" << n << v << true << s << m
            << "<INPUT type=\"reset\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        QTest::newRow("button, all") << "button" << n << v << true << s << m
            << "<INPUT type=\"button\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        // Nothing set.
        QTest::newRow("text, none") << "text" << "" << "" << false << "" << ""
            << "<INPUT type=\"text\">\r\n";
        QTest::newRow("radio, none") << "radio" << "" << "" << false << "" << ""
            << "<INPUT type=\"radio\">\r\n";
        // Blanks are not empty; values go in as typed.
        QTest::newRow("text, blanks") << "text" << " " << "  " << false << " " << " "
            << "<INPUT type=\"text\" name=\" \" value=\"  \" size=\" \" maxlength=\" \">\r\n";
        QTest::newRow("text, size not a number") << "text" << "" << "" << false << "abc" << ""
            << "<INPUT type=\"text\" size=\"abc\">\r\n";
        QTest::newRow("value with quote and tag") << "submit" << "" << "a\"<b>&" << false << "" << ""
            << "<INPUT type=\"submit\" value=\"a\"<b>&\">\r\n";
    }

    void inputTag()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, flags);
        QFETCH(QString, size);
        QFETCH(QString, maxLength);
        QFETCH(QString, expected);
        InputFields fields;
        fields.type = type;
        fields.name = name;
        fields.value = value;
        fields.disabled = fields.readOnly = fields.checked = flags;
        fields.size = size;
        fields.maxLength = maxLength;
        QCOMPARE(::inputTag(fields), expected);
    }

    void optionLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "" << false << "<OPTION>\r\n";
        QTest::newRow("value, selected") << "1" << true << "<OPTION value=\"1\" selected>\r\n";
        QTest::newRow("blank value") << " " << false << "<OPTION value=\" \">\r\n";
    }

    void optionLine()
    {
        QFETCH(QString, value);
        QFETCH(bool, selected);
        QFETCH(QString, expected);
        QCOMPARE(::optionLine(value, selected), expected);
    }

    void selectElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("flags");  // multiple and disabled
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty list") << "" << "" << false << ""
            << "<SELECT>\r\n</SELECT>\r\n";
        QTest::newRow("all attributes") << "s" << "3" << true << "<OPTION>a\r\n<OPTION>b\r\n"
            << "<SELECT name=\"s\" size=\"3\" multiple disabled>\r\n<OPTION>a\r\n<OPTION>b\r\n</SELECT>\r\n";
        QTest::newRow("no final line break") << "" << "" << false << "<OPTION>a\r\n<OPTION>b"
            << "<SELECT>\r\n<OPTION>a\r\n<OPTION>b</SELECT>\r\n";
    }

    void selectElement()
    {
        QFETCH(QString, name);
        QFETCH(QString, size);
        QFETCH(bool, flags);
        QFETCH(QString, options);
        QFETCH(QString, expected);
        SelectFields fields;
        fields.name = name;
        fields.size = size;
        fields.multiple = fields.disabled = flags;
        fields.options = options;
        QCOMPARE(::selectElement(fields), expected);
    }

    void textAreaElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("flags");  // disabled and readonly
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "" << false << "" << "" << "<TEXTAREA></TEXTAREA>\r\n";
        QTest::newRow("all") << "t" << true << "5" << "40"
            << "<TEXTAREA name=\"t\" disabled readonly rows=\"5\" cols=\"40\"></TEXTAREA>\r\n";
    }

    void textAreaElement()
    {
        QFETCH(QString, name);
        QFETCH(bool, flags);
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        QFETCH(QString, expected);
        TextAreaFields fields;
        fields.name = name;
        fields.disabled = fields.readOnly = flags;
        fields.rows = rows;
        fields.cols = cols;
        QCOMPARE(::textAreaElement(fields), expected);
    }

    void formElement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no name, empty") << "" << "" << "<FORM>\r\n</FORM>\r\n";
        QTest::newRow("name") << "f" << "<INPUT type=\"text\">\r\n"
            << "<FORM name=\"f\">\r\n<INPUT type=\"text\">\r\n</FORM>\r\n";
        QTest::newRow("blank name") << " " << "" << "<FORM name=\" \">\r\n</FORM>\r\n";
        QTest::newRow("content without final break") << "" << "label"
            << "<FORM>\r\nlabel</FORM>\r\n";
    }

    void formElement()
    {
        QFETCH(QString, name);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QCOMPARE(::formElement(name, content), expected);
    }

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
        QTest::newRow("middle of a line") << "RichEdit1" << "ab\r\ncd" << 4 << 4
            << QStringList{"ToolButton1"} << "ab\r\nc" + text + "d" << "ab\r\nc" + text;
        QTest::newRow("over the selection") << "RichEdit1" << "xxSELyy" << 2 << 5
            << QStringList{"ToolButton1"} << "xx" + text + "yy" << "xx" + text;
        const QString three = text + "<INPUT type=\"submit\">\r\n<TEXTAREA></TEXTAREA>\r\n";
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
        setText(FormForm, "Editl1", QStringLiteral("s"));
        setText(FormForm, "Editl3", QStringLiteral("1"));
        click(FormForm, "ToolButtonl1");
        setText(FormForm, "Editl3", QStringLiteral("2"));
        child<QCheckBox>(FormForm, "CheckBoxl3")->setChecked(true);
        click(FormForm, "ToolButtonl1");
        auto* options = child<QPlainTextEdit>(FormForm, "Memol1");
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
        select(editor, 7, 15);
        Form1->setModified(false);
        setText(Form1, "EditForm1", QStringLiteral("f"));

        whenModal([](QWidget* dialog) {
            setText(dialog, "Edit1", QStringLiteral("q"));
            setText(dialog, "Edit3", QStringLiteral("20"));
            click(dialog, "ToolButton1");
            // Typed by hand: a tab and both kinds of line break.
            auto* preview = child<QPlainTextEdit>(dialog, "RichEdit1");
            QTest::keyClicks(preview, QStringLiteral("a"));
            QTest::keyClick(preview, Qt::Key_Tab);
            QTest::keyClicks(preview, QStringLiteral("b"));
            QTest::keyClick(preview, Qt::Key_Return);
            QTest::keyClicks(preview, QStringLiteral("c"));
            QTest::keyClick(preview, Qt::Key_Return, Qt::ShiftModifier);
            click(dialog, "Button1");
        });
        click(Form1, "ToolButtonForm1");

        const QString form = QStringLiteral(
            "<FORM name=\"f\">\r\n<INPUT type=\"text\" name=\"q\" size=\"20\">\r\na\tb\r\nc\r\n</FORM>\r\n");
        QCOMPARE(textOf(editor), "before\r\n" + form + "\r\nafter");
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
            for (int page = 0; page < pages->count(); ++page) {
                if (pages->widget(page)->isAncestorOf(target))
                    pages->setCurrentIndex(page);
            }
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(dialog, Qt::Key_Escape);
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
        editor->setPlainText(QString(MaxDocumentLength - 10, QLatin1Char('x')));
        ModalRecord refusal;
        whenModal(then(
            [](QWidget* dialog) {
                click(dialog, "ToolButton1");
                click(dialog, "Button1");
            },
            [&refusal] { whenModal(pressButton(QMessageBox::Ok), &refusal); }));
        click(Form1, "ToolButtonForm1");
        QVERIFY(refusal.seen);
        QCOMPARE(editor->document()->characterCount() - 1, MaxDocumentLength - 10);

        QString shown;
        whenModal([&shown](QWidget* dialog) {
            shown = textOf(child<QPlainTextEdit>(dialog, "RichEdit1"));
            dialog->close();
        });
        click(Form1, "ToolButtonForm1");
        QCOMPARE(shown, QStringLiteral("<INPUT type=\"text\">\r\n"));
    }
};

QTEST_MAIN(FormBuilderTest)
#include "tst_form_builder.moc"
