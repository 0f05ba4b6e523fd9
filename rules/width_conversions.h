#pragma once
// Width conversions of Japanese text: plain character tables, not NFKC, so
// that ① and ㈱ stay as they are. Characters outside the BMP pass through.
#include <QString>
#include <QStringView>

// Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space to ASCII.
QString toHalfWidthAlnum(QStringView text);
// ASCII letters, digits, symbols and the space to their full-width forms.
QString toFullWidthAlnum(QStringView text);
// Half-width katakana to full width; a voiced or semi-voiced mark joins the
// kana before it (ｶﾞ -> ガ, ﾊﾟ -> パ, ｳﾞ -> ヴ), a lone one becomes ゛ or ゜.
QString toFullWidthKana(QStringView text);

// Whether the character at `index` is a half-width sound mark that joins
// the half-width kana before it; a selection ending between them is taken
// on over the mark, so the pair is not split.
bool joinsHalfWidthKana(QStringView text, qsizetype index);
