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
    // A pattern of its own: nothing compiled is shared with the window's thread.
    const SearchPattern pattern(request_.text, request_.options);
    const QStringList files = listFiles(request_.folder, request_.patterns, &stop_);
    Q_EMIT listed(int(files.size()));
    int done = 0;
    for (const QString& path : files) {
        if (stop_)
            return;
        const bool open = !request_.openPath.isEmpty() && QFileInfo(path).canonicalFilePath() == request_.openPath;
        FileHits hits;
        if (open) {
            hits.path = path;
            hits.format = request_.openFormat;
            hits.hits = lineHits(request_.openText,
                                 pattern.all(request_.openText, 0, request_.openText.size()));
        } else {
            hits = searchFile(path, pattern);
        }
        Q_EMIT searched(++done, hits, open);
    }
}
