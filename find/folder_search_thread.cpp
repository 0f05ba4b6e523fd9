#include "find/folder_search_thread.h"

#include <QFileInfo>

#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// The window's thread comes first: keys are answered while both cores read.
// (Qt's thread priorities do nothing under Linux's normal scheduling; the
// nice value, per thread there, does.)
void yieldToWindow()
{
#ifdef Q_OS_LINUX
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
#endif
}

} // namespace

FolderSearchThread::FolderSearchThread(const Request& request, QObject* parent)
    : QThread(parent)
    , request_(request)
{
}

FolderSearchThread::~FolderSearchThread()
{
    stop();
    wait();
}

void FolderSearchThread::run()
{
    const QStringList files = listFiles(request_.folder, request_.patterns, &stop_);
    Q_EMIT listed(int(files.size()));
    std::atomic_int next { 0 };
    const auto work = [&] {
        yieldToWindow();
        // A pattern of its own: nothing compiled is shared between threads.
        const SearchPattern pattern(request_.text, request_.options);
        for (int index = next++; index < files.size() && !stop_; index = next++) {
            const QString& path = files.at(index);
            const bool open = !request_.openPath.isEmpty() && QFileInfo(path).canonicalFilePath() == request_.openPath;
            const FileHits hits = open ? searchText(path, request_.openText, request_.openFormat, pattern)
                                       : searchFile(path, pattern);
            QMutexLocker locker(&mutex_);
            found_.append({ index, hits });
            const bool first = found_.size() == 1;
            locker.unlock();
            if (first)
                Q_EMIT foundMore();
        }
    };
    // Reading and decoding cost more than the search: one file on each core.
    QThread* helper = QThread::create(work);
    helper->start(QThread::LowPriority);
    work();
    helper->wait();
    delete helper;
}

QList<FolderSearchThread::Found> FolderSearchThread::takeFound()
{
    QMutexLocker locker(&mutex_);
    return std::exchange(found_, {});
}
