#pragma once
#include <QStringView>

// Whether `text` is drawn as it should be without OpenType shaping, one
// glyph per character in the text's own order: only characters of Latin,
// Greek, Cyrillic, kana, kanji and the common signs, none that joins or
// stacks on its neighbours (Arabic, Indic scripts, combining marks,
// joiners, variation selectors, emoji sequences) and none written right to
// left. Shaping off then costs kerning and ligatures only.
bool drawsRightUnshaped(QStringView text);
