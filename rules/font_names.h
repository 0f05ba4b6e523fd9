#pragma once
#include <QStringList>

// The font list of the face box: the installed families as the system names
// them, plus "Default", sorted without regard to case.
QStringList fontListOf(const QStringList& families);
// The font a fresh face box starts on: the first item that is exactly
// "ＭＳ Ｐゴシック" or "Times New Roman"; -1 when there is neither.
int presetFontIndex(const QStringList& fonts);
