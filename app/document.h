#pragma once
#include <QString>

// The window title is always this prefix followed by the document's path;
// the path has no other home.
inline const QString CaptionPrefix = QStringLiteral("pelto   -   ");

// Start text of a document when no template file exists.
QString DefaultDocument();

// The template beside an executable: the file name's own extension replaced
// by ".ini", or ".ini" appended where the name has none.
QString templateFilePathFor(const QString& executablePath);
QString TemplateFile();

// Names chosen in the open and save dialogs get ".html" where their last
// path component has no '.' at all.
QString withHtmlExtension(const QString& name);
