#pragma once
#include <QString>

// The pieces of an HTML form. Typed values go in exactly as typed: an empty
// field leaves its attribute out, a field of blanks does not.

struct InputFields {
    QString type;        // "text", "password", "checkbox", "radio", "submit", "reset", "button"
    QString name;
    QString value;
    bool disabled = false;
    bool readOnly = false;
    bool checked = false;  // only checkbox and radio take it
    QString size;          // only text and password take size and maxlength
    QString maxLength;
};
QString inputTag(const InputFields& fields);

// One line of a selection list; the visible text is typed in by the user.
QString optionLine(const QString& value, bool selected);

struct SelectFields {
    QString name;
    QString size;
    bool multiple = false;
    bool disabled = false;
    QString options;  // the option list as it stands, CR LF line breaks
};
QString selectElement(const SelectFields& fields);

struct TextAreaFields {
    QString name;
    bool disabled = false;
    bool readOnly = false;
    QString rows;
    QString cols;
};
QString textAreaElement(const TextAreaFields& fields);

// The whole form around the fields built so far.
QString formElement(const QString& name, const QString& content);

// Text of a plain-text pane with every kind of line break it can hold
// (paragraph breaks, Shift+Enter's line separator) written as CR LF.
QString withCrLf(const QString& rawText);
