#pragma once
// Character references in HTML text: HTML 4's named references and numeric
// ones, decimal or hexadecimal, each ended by ";".
#include <QString>
#include <QStringView>

struct CharacterReference {
    qsizetype length = 0;  // 0: no valid reference here
    char32_t character = 0;
    bool valid() const { return length > 0; }
};

// The reference starting with the "&" at `index`, if it is a valid one: a
// name from HTML 4's list, or a number naming a Unicode scalar value other than 0.
CharacterReference referenceAt(QStringView text, qsizetype index);

// "&" "<" ">" and '"' as references; an "&" that starts a valid reference stays.
QString escapeMarkup(QStringView text);
// Valid references as the characters they stand for; anything else stays.
QString unescapeReferences(QStringView text);
// "&#128512;"
QString numericReference(char32_t character);
