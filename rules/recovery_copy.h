#pragma once
#include "rules/document_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// Which process wrote a recovery copy, told apart from a later process that
// happens to get the same number.
struct ProcessIdentity {
    qint64 pid = 0;
    QString bootId;       // empty where the system has none
    qint64 startTicks = 0;  // 0 where unknown
};
ProcessIdentity currentProcess();
bool isRunning(const ProcessIdentity& process);

// The unsaved text of a document, kept on disk while the program runs so
// that a crash does not take it along.
struct RecoveryCopy {
    QString documentPath;  // empty: the document had no file yet
    FileFormat format;
    QString text;          // '\n' line breaks; a mixed format's own
    QDateTime time;
    ProcessIdentity process;
    // Thrown away by the user at exit: kept a while to be opened on request,
    // never offered at start.
    bool discarded = false;
};

// A line naming the format, one line of JSON (with the text's length), then
// the text as UTF-8.
QByteArray formatRecoveryCopy(const RecoveryCopy& copy);
// Anything unexpected gives nothing: such a copy is reported, never guessed at.
std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray& bytes);
