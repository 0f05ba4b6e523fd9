#pragma once
#include "rules/folder_search.h"

#include <QMetaType>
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

Q_SIGNALS:
    void listed(int files);
    // `hits` of the file at `index` in the list, when `done` files are
    // searched; files without matches come too, for the count. Two files
    // are searched at a time, so `index` may come out of order.
    void searched(int index, int done, const FileHits& hits, bool isOpenDocument);

protected:
    void run() override;

private:
    const Request request_;
    std::atomic_bool stop_ { false };
};

Q_DECLARE_METATYPE(FileHits)
