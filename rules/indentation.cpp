/*
 * Measures the white space at the start of a line, for carrying it over or taking one step away.
 */
#include "rules/indentation.h"

QStringView leadingIndent(QStringView line, qsizetype column)
{
    const qsizetype end = qMin(column, line.size());
    qsizetype i = 0;
    while (i < end && (line.at(i) == QLatin1Char('\t') || line.at(i) == QLatin1Char(' ')))
        ++i;
    return line.left(i);
}

qsizetype unindentLength(QStringView line)
{
    if (line.startsWith(QLatin1Char('\t')))
        return 1;
    // Counting stops at a tab: two spaces and then a tab give 2.
    qsizetype spaces = 0;
    while (spaces < 8 && spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
        ++spaces;
    return spaces;
}
