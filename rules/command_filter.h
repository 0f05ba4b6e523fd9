#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// A command list's filter: the words typed (split at spaces, ordinary or
// full-width) must each occur in a command's text, with no regard to case
// or to character width ("Ａ" matches "a", "ｶﾅ" matches "カナ").

// The form both sides are compared in.
QString commandSearchText(QStringView text);
// The filter's words, each in that form.
QStringList commandFilterWords(QStringView filter);
// Whether every word occurs in `searchText` (made by commandSearchText).
bool commandMatches(QStringView searchText, const QStringList& words);
