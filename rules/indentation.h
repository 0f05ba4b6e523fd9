#pragma once
#include <QStringView>

// The tabs and spaces a line starts with, up to `column` (the caret's place
// when the line is split there).
QStringView leadingIndent(QStringView line, qsizetype column);
// How many characters one step of unindenting takes from the start of a
// line: one tab, or up to eight spaces, or nothing.
qsizetype unindentLength(QStringView line);
