#pragma once
#include <QString>

// The way from the folder of `documentPath` to `filePath`: "../" for every
// level climbed, then the rest of the file's path, joined by "/". Both are
// full native paths; their components are compared exactly, case counting.
// An empty file path gives an empty text.
QString RelativePath(const QString& documentPath, const QString& filePath);

// The document's path as a full path: a relative one, as it may come from
// the command line, is completed against the current folder.
QString completedDocumentPath(const QString& documentPath);
