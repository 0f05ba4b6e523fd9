#pragma once
#include "rules/folder_search.h"

#include <QList>
#include <QMutex>
#include <QThread>

#include <atomic>

// One folder search, run off the window's thread. The open document is
// searched in the editor's text (given here), not in its file.
class FolderSearchThread : public QThread
{
    Q_OBJECT
public:
    struct Request {
        QString folder;
        QString patterns;
        QString text;
        SearchOptions options;
        QString openPath;  // canonical; empty when the document has no file
        QString openText;  // with '\n' line breaks
        FileFormat openFormat;
    };
    FolderSearchThread(const Request& request, QObject* parent);
    ~FolderSearchThread() override;

    // Ends the search after the file it is reading.
    void stop() { stop_ = true; }

    // A file searched: its place in the sorted list (two files are searched
    // at a time, so places come out of order) and what was found in it.
    struct Found {
        int index = 0;
        FileHits hits;
    };
    // The files searched since the last call, files without matches too.
    QList<Found> takeFound();

Q_SIGNALS:
    void listed(int files);
    // takeFound() has something again. The results wait in the thread
    // rather than in the event queue, so that the window takes them in
    // portions and answers keys between.
    void foundMore();

protected:
    void run() override;

private:
    const Request request_;
    std::atomic_bool stop_ { false };
    QMutex mutex_;
    QList<Found> found_;  // under mutex_
};
