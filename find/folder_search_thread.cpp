#include "find/folder_search_thread.h"

#include <QFileInfo>

FolderSearchThread::FolderSearchThread(const Request& request, QObject* parent)
    : QThread(parent)
    , request_(request)
{
    qRegisterMetaType<FileHits>();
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
    std::atomic_int done { 0 };
    const auto work = [&] {
        // A pattern of its own: nothing compiled is shared between threads.
        const SearchPattern pattern(request_.text, request_.options);
        for (int index = next++; index < files.size() && !stop_; index = next++) {
            const QString& path = files.at(index);
            const bool open = !request_.openPath.isEmpty() && QFileInfo(path).canonicalFilePath() == request_.openPath;
            const FileHits hits = open ? searchText(path, request_.openText, request_.openFormat, pattern)
                                       : searchFile(path, pattern);
            Q_EMIT searched(index, ++done, hits, open);
        }
    };
    // Reading and decoding cost more than the search: one file on each core.
    QThread* helper = QThread::create(work);
    helper->start(QThread::LowPriority);
    work();
    helper->wait();
    delete helper;
}
