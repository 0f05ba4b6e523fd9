#pragma once
#include <QString>

// The window title is always this prefix followed by the document's path.
inline const QString CaptionPrefix = QStringLiteral("pelto   -   ");

// Start text of a document when no template file exists.
QString DefaultDocument();

// The template beside this executable (see templateFilePathFor()).
QString TemplateFile();
