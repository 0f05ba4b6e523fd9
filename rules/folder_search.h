#pragma once
#include "rules/document_file.h"
#include "rules/text_search.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Searching the files of a folder and replacing in them, each file read and
// written as Open and Save do, in its own encoding, mark and line breaks.

// The files under `folder` (subfolders too, links to folders not followed)
// whose names fit one of the space-separated `patterns`, sorted by path,
// special files and broken links among them. A folder that cannot be read
// is listed as its path with a '/' after it. Stops early, with what it has,
// once `stop` is set.
QStringList listFiles(const QString& folder, const QString& patterns, const std::atomic_bool* stop = nullptr);

struct LineHit {
    int line = 0;        // from 0
    int column = 0;      // from the line's start
    int length = 0;
    QString lineText;    // the line, shortened where it is long
};

struct FileHits {
    QString path;          // absolute
    FileFormat format;
    size_t textHash = 0;   // of the text read: read the same, it holds the same bytes
    QString error;         // why it could not be read; empty when it was
    QList<LineHit> hits;
    bool tooSlow = false;  // the pattern gave up on this file
};

// The matches of `pattern` in `text` (lines broken by '\n'), by line.
QList<LineHit> lineHits(const QString& text, const QList<TextMatch>& matches);
// Reads the file at `path` as Open does and finds `pattern` in it; for a
// folder listed as unreadable, says so.
FileHits searchFile(const QString& path, const SearchPattern& pattern);
// The same for a text already read (the open document's).
FileHits searchText(const QString& path, const QString& text, const FileFormat& format, const SearchPattern& pattern);

struct ReplaceOutcome {
    bool written = false;
    int replaced = 0;
    QString reason;  // why the file was skipped
    // The disk took the file only part way (full, over a limit, failing):
    // the next file would fare no better. The file keeps its old bytes (the
    // reason says so where a write in place could not put them back).
    bool writeFailed = false;
};
// Replaces every match of `pattern` in the file that `searched` describes
// and writes it back in its own format; skips it, with the reason, when it
// changed since, the result cannot be written in its encoding, or the file
// cannot be written.
ReplaceOutcome replaceInFile(const FileHits& searched, const SearchPattern& pattern, const QString& replacement);

// The reason a file is skipped that changed after it was searched.
QString changedSinceSearchText();
// The reason the files after one that could not be written are skipped.
QString stoppedAfterWriteFailureText();
