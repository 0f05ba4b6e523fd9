#pragma once
#include <QStringView>

// Whether `text` is drawn as it should be without OpenType shaping: only
// characters of scripts drawn one glyph per character (Latin, Greek,
// Cyrillic, kana, kanji and the common signs), none that joins or stacks
// on its neighbours (Arabic, Indic scripts, combining marks, joiners,
// variation selectors, emoji sequences). Shaping off then costs kerning and
// ligatures only.
bool drawsRightUnshaped(QStringView text);
