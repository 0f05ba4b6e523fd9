#pragma once
#include <QByteArray>
#include <QString>

#include <sys/resource.h>

// The whole file, or "<missing>" when it cannot be read.
QByteArray readBytes(const QString& path);
// Replaces the file with `bytes`; fails the running test when it cannot.
void writeBytes(const QString& path, const QByteArray& bytes);

// Lowers the largest file this process may write, so that a save fails
// partway, and ignores SIGXFSZ meanwhile (it would end the run). The limit
// and the signal's handler come back when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isActive() const { return active_; }

private:
    rlimit saved_ {};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};
