#pragma once
#include <QByteArray>
#include <QString>

// What a file on disk was at one moment: enough to tell whether anyone has
// touched it since, even a writer that kept its size and time.
struct DiskRecord {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0;  // modification time, nanoseconds since the epoch
    quint64 inode = 0;      // 0 where the system gives none
    QByteArray hash;        // of the bytes; empty when not taken
};

// Size, time and inode only: cheap enough for every folder signal.
DiskRecord statFile(const QString& path);
// The above plus a hash of the bytes (files too large to be a document are
// not hashed; their size already tells them apart).
DiskRecord recordFile(const QString& path);

// What recordFile() would take from a file holding `bytes`, less the time and
// inode: for sameContents(), never sameStat().
DiskRecord recordOfBytes(const QByteArray& bytes);

// Whether the file's size, time and inode still match the record.
bool sameStat(const DiskRecord& recorded, const DiskRecord& now);
// Whether two full records hold the same bytes (or both say "no file").
bool sameContents(const DiskRecord& a, const DiskRecord& b);
// Whether the file still holds the recorded bytes. A new time or inode with
// the same bytes (touched, or replaced by an identical copy) is no change.
bool unchangedSince(const DiskRecord& recorded, const QString& path);
