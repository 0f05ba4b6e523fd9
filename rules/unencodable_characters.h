#pragma once
// Which characters of a text an encoding cannot hold, and their numeric
// character references.
#include "rules/encoding_detection.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

// Whether a character survives a save in an encoding: written by the strict
// encoder and read back as itself. Answers are kept, since a document
// repeats its characters.
class EncodingCheck
{
public:
    explicit EncodingCheck(TextEncoding encoding);
    bool holds(char32_t c);

private:
    bool ask(char32_t c) const;

    TextEncoding encoding_;
    std::vector<quint8> bmp_;  // 0: not asked yet, 1: holds, 2: does not
    QHash<char32_t, bool> beyondBmp_;
};

// Each character `check` does not hold as "&#N;"; a lone surrogate stays,
// since no reference stands for it.
QString toCharacterReferences(QStringView text, EncodingCheck* check);
// Index of the first character `check` does not hold, or -1.
qsizetype firstUnencodable(QStringView text, EncodingCheck* check);

// Line and column (from 1) of `index` in text with '\n' line breaks; a
// surrogate pair is one column, as the status bar counts.
struct TextPlace {
    int line = 1;
    int column = 1;
};
TextPlace placeOf(QStringView text, qsizetype index);

// The refusal of the character at `index` with its line and column.
QString unencodableCharacterText(QStringView text, qsizetype index, TextEncoding encoding);
