/*
 * Checks the HTML text built for form controls, character by character. Each table row fills a
 * plain struct of fields, or passes the values directly, and compares the returned text with a
 * literal. An empty field or a flag that is off leaves its attribute out, and the attributes that
 * remain keep a fixed order. Texts nest: the options of a list and the content of a form are
 * handed over as finished text and placed between the tags as they are.
 */
#include <QtTest>

#include "rules/form_text.h"

// The form builder's texts: each element with its attributes, CR LF line breaks.
class FormTextTest : public QObject
{
    Q_OBJECT

private slots:
    // The first seven rows have the same input apart from the type, so a difference between their
    // results is due to the type alone. When a type is added, a row of this kind shows which
    // attributes it takes.
    void inputTag_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // One column is enough for the three flags, since the expected text shows which of them
        // the type takes.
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
        // Size and maxlength are filled in but must not appear, and checked takes their place;
        // only checkbox and radio have it.
        QTest::newRow("checkbox, all") << "checkbox" << n << v << true << s << m
            << "<INPUT type=\"checkbox\" name=\"n\" value=\"v\" disabled readonly checked>\r\n";
        QTest::newRow("radio, all") << "radio" << n << v << true << s << m
            << "<INPUT type=\"radio\" name=\"n\" value=\"v\" disabled readonly checked>\r\n";
        // The button types take neither the text attributes nor checked, but they keep disabled
        // and readonly like the others.
        QTest::newRow("submit, all") << "submit" << n << v << true << s << m
            << "<INPUT type=\"submit\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        QTest::newRow("reset, all") << "reset" << n << v << true << s << m
            << "<INPUT type=\"reset\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        QTest::newRow("button, all") << "button" << n << v << true << s << m
            << "<INPUT type=\"button\" name=\"n\" value=\"v\" disabled readonly>\r\n";
        // Nothing set.
        QTest::newRow("text, none") << "text" << "" << "" << false << "" << ""
            << "<INPUT type=\"text\">\r\n";
        // With every field empty only the type is left, and it is written without a blank before
        // the closing bracket.
        QTest::newRow("radio, none") << "radio" << "" << "" << false << "" << ""
            << "<INPUT type=\"radio\">\r\n";
        // Blanks are not empty; values go in as typed.
        QTest::newRow("text, blanks") << "text" << " " << "  " << false << " " << " "
            << "<INPUT type=\"text\" name=\" \" value=\"  \" size=\" \" maxlength=\" \">\r\n";
        // The size is a text and is not checked for being a number; it is copied into the quotes
        // unchanged.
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
        // Slot and function share their name, so :: is needed to call the free function from
        // inside the class; the other slots here do the same.
        QCOMPARE(::inputTag(fields), expected);
    }

    void optionLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("expected");
        // The element is an opening tag with a line break and has no closing tag, which HTML
        // allows for OPTION.
        QTest::newRow("bare") << "" << false << "<OPTION>\r\n";
        QTest::newRow("value, selected") << "1" << true << "<OPTION value=\"1\" selected>\r\n";
        // One blank is a value and is written, while the empty text in the first row leaves the
        // attribute out.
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
        // The opening tag ends its own line even if no options follow.
        QTest::newRow("empty list") << "" << "" << false << ""
            << "<SELECT>\r\n</SELECT>\r\n";
        QTest::newRow("all attributes") << "s" << "3" << true << "<OPTION>a\r\n<OPTION>b\r\n"
            << "<SELECT name=\"s\" size=\"3\" multiple disabled>\r\n<OPTION>a\r\n<OPTION>b\r\n</SELECT>\r\n";
        // No line break is added to the options, so </SELECT> follows directly behind the "b".
        // Whoever builds the options has to end the last one with CR LF to get the closing tag on
        // a line of its own.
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
        // Unlike SELECT and FORM, the opening tag is not followed by a line break, because what
        // stands between the tags is the text of the field.
        QTest::newRow("bare") << "" << false << "" << "" << "<TEXTAREA></TEXTAREA>\r\n";
        // The flags come before rows and cols here, whereas SELECT has its size ahead of the
        // flags; the exact comparison makes this order part of the result.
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
        // The content already ends in CR LF, so </FORM> starts a new line without a break being
        // added.
        QTest::newRow("name") << "f" << "<INPUT type=\"text\">\r\n"
            << "<FORM name=\"f\">\r\n<INPUT type=\"text\">\r\n</FORM>\r\n";
        QTest::newRow("blank name") << " " << "" << "<FORM name=\" \">\r\n</FORM>\r\n";
        // As with the options of a list, a missing final break is not supplied, and the closing
        // tag joins the last line.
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
};

// Creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(FormTextTest)
#include "tst_form_text.moc"
