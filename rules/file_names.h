#pragma once
#include <QString>

// Names chosen in the open and save dialogs get ".html" where their last
// path component has no '.' at all.
QString withHtmlExtension(const QString& name);

// The template beside an executable: the file name's own extension replaced
// by ".ini", or ".ini" appended where the name has none.
QString templateFilePathFor(const QString& executablePath);
