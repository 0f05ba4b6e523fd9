#include "rules/disk_record.h"

#include "rules/document_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

DiskRecord statFile(const QString& path)
{
    DiskRecord record;
#ifdef Q_OS_UNIX
    struct stat st {};
    // stat() follows a link, as saving does.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return record;
    record.exists = true;
    record.size = qint64(st.st_size);
    record.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
    record.inode = quint64(st.st_ino);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return record;
    record.exists = true;
    record.size = info.size();
    // Milliseconds scaled to the field's unit; the inode keeps its 0 on this branch.
    record.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return record;
}

// BLAKE2b: as sure as SHA-256 to tell two files apart, and more than twice
// as quick on the largest document, which is hashed as it is opened. Files
// and bytes in hand are hashed alike, so their records compare.
constexpr auto RecordHash = QCryptographicHash::Blake2b_256;

DiskRecord recordFile(const QString& path)
{
    DiskRecord record = statFile(path);
    if (!record.exists || record.size > MaxDocumentFileSize)
        return record;
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting, and hashed only when it is a plain file: a pipe
    // put in the file's place would hold the open until a writer came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return record;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return record;
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
#endif
    QCryptographicHash hash(RecordHash);
    if (hash.addData(&file))
        record.hash = hash.result();
    return record;
}

DiskRecord recordOfBytes(const QByteArray& bytes)
{
    DiskRecord record;
    record.exists = true;
    record.size = bytes.size();
    if (record.size <= MaxDocumentFileSize)
        record.hash = QCryptographicHash::hash(bytes, RecordHash);
    return record;
}

bool sameStat(const DiskRecord& recorded, const DiskRecord& now)
{
    if (recorded.exists != now.exists)
        return false;
    // Two missing files match, whatever their other fields hold.
    if (!recorded.exists)
        return true;
    return recorded.size == now.size && recorded.modifiedNs == now.modifiedNs
        && recorded.inode == now.inode;
}

bool sameContents(const DiskRecord& a, const DiskRecord& b)
{
    if (a.exists != b.exists)
        return false;
    // Time and inode are left out, so an identical copy put in the file's place counts as the
    // same.
    return !a.exists || (a.size == b.size && a.hash == b.hash);
}

bool unchangedSince(const DiskRecord& recorded, const QString& path)
{
    const DiskRecord now = statFile(path);
    if (now.exists != recorded.exists)
        return false;
    if (!now.exists)
        return true;
    if (now.size != recorded.size)
        return false;
    // Same size and time can still hide new bytes (a fast rewrite, a copy
    // that kept the time): the bytes decide.
    return sameContents(recorded, recordFile(path));
}
