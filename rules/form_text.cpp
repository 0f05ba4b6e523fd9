/*
 * Builds the pieces of an HTML form by appending to an opening tag. The element functions share
 * two helpers, one for attributes with a value and one for bare flags, whose literals bring their
 * own leading space. Finished pieces end in CR LF, so they can be joined as they are; the select
 * and form functions put such content between their tags.
 */
#include "rules/form_text.h"

namespace {

// A text attribute: written only when the field holds something.
void addText(QString& tag, QLatin1String opening, const QString& value)
{
    // The literal already holds the space, the name, the equals sign and the first quote, so just
    // the closing quote is added.
    if (!value.isEmpty())
        tag += opening + value + QLatin1Char('"');
}

// A flag attribute: its name alone.
void addFlag(QString& tag, QLatin1String flag, bool on)
{
    if (on)
        tag += flag;
}

} // namespace

QString inputTag(const InputFields& f)
{
    // Types in neither group, such as "submit", get no checked, size or maxlength, even when those
    // fields are set.
    const bool checkable = f.type == QLatin1String("checkbox") || f.type == QLatin1String("radio");
    const bool typed = f.type == QLatin1String("text") || f.type == QLatin1String("password");
    QString tag = QLatin1String("<INPUT type=\"") + f.type + QLatin1Char('"');
    addText(tag, QLatin1String(" name=\""), f.name);
    addText(tag, QLatin1String(" value=\""), f.value);
    addFlag(tag, QLatin1String(" disabled"), f.disabled);
    addFlag(tag, QLatin1String(" readonly"), f.readOnly);
    addFlag(tag, QLatin1String(" checked"), checkable && f.checked);
    if (typed) {
        addText(tag, QLatin1String(" size=\""), f.size);
        addText(tag, QLatin1String(" maxlength=\""), f.maxLength);
    }
    return tag + QLatin1String(">\r\n");
}

QString optionLine(const QString& value, bool selected)
{
    QString line = QStringLiteral("<OPTION");
    addText(line, QLatin1String(" value=\""), value);
    addFlag(line, QLatin1String(" selected"), selected);
    return line + QLatin1String(">\r\n");
}

QString selectElement(const SelectFields& f)
{
    QString element = QStringLiteral("<SELECT");
    addText(element, QLatin1String(" name=\""), f.name);
    addText(element, QLatin1String(" size=\""), f.size);
    addFlag(element, QLatin1String(" multiple"), f.multiple);
    addFlag(element, QLatin1String(" disabled"), f.disabled);
    // The options need a line break of their own at the end, or the end tag lands on the last
    // option's line.
    return element + QLatin1String(">\r\n") + f.options + QLatin1String("</SELECT>\r\n");
}

QString textAreaElement(const TextAreaFields& f)
{
    QString element = QStringLiteral("<TEXTAREA");
    addText(element, QLatin1String(" name=\""), f.name);
    addFlag(element, QLatin1String(" disabled"), f.disabled);
    addFlag(element, QLatin1String(" readonly"), f.readOnly);
    addText(element, QLatin1String(" rows=\""), f.rows);
    addText(element, QLatin1String(" cols=\""), f.cols);
    return element + QLatin1String("></TEXTAREA>\r\n");
}

QString formElement(const QString& name, const QString& content)
{
    QString element = QStringLiteral("<FORM");
    addText(element, QLatin1String(" name=\""), name);
    return element + QLatin1String(">\r\n") + content + QLatin1String("</FORM>\r\n");
}

QString withCrLf(const QString& rawText)
{
    QString text = rawText;
    // Just these two separators are replaced; a line feed already in the text stays as it is.
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}
