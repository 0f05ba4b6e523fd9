#pragma once
#include <QStringList>
#include <functional>

// The font list of the face box: the installed families as the system names
// them, plus "Default", sorted without regard to case.
QStringList fontListOf(const QStringList& families);
// The installed families of this process's font database, read at the call,
// in that form. Reading them is slow, so the face box asks once, late.
QStringList screenFonts();
// The font a fresh face box starts on: the first item that is exactly
// "ＭＳ Ｐゴシック" or "Times New Roman"; -1 when there is neither.
int presetFontIndex(const QStringList& fonts);

// Tests put a fixed list of families in place of the installed ones; an
// empty function gives the installed ones back.
void setFontFamilySource(std::function<QStringList()> source);
