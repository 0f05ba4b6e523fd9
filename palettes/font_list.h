#pragma once
#include "rules/font_names.h"

#include <QStringList>
#include <functional>

// The installed families of this process's font database, read at the
// call, as fontListOf() gives them. Reading them is slow, so the face box
// asks once, late.
QStringList screenFonts();

// Tests put a fixed list of families in place of the installed ones; an
// empty function gives the installed ones back.
void setFontFamilySource(std::function<QStringList()> source);
