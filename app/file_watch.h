#pragma once
#include "app/disk_record.h"

#include <QObject>
#include <QString>

class NoticeBar;
class QFileSystemWatcher;
class QTextDocument;
class QTimer;
class QWidget;

// Notices when another program changes or removes the document's file: a
// bar above the editor says so at once, and a save over that file asks
// first. pelto's own saves are recorded and so never count as a change.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    FileWatch(QTextDocument* document, NoticeBar* bar, QObject* parent);

    // The document was just read from or written to `path` (empty: it has no
    // file): remember the file as it is now and watch it.
    void track(const QString& path);
    // Before the document is written to `path`: when that is the watched file
    // and someone else changed it since, asks the user. False: do not write.
    bool mayOverwrite(QWidget* parent, const QString& path) const;

Q_SIGNALS:
    // The user asked to take the file's new contents.
    void reloadRequested(const QString& path);

private:
    void scheduleCheck(bool bytesToo);
    void check();
    void watchAgain();
    void showChange();

    QTextDocument* document_;
    NoticeBar* bar_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    QString path_;          // as the document names it
    QString absolute_;
    DiskRecord record_;     // the file as pelto last read or wrote it
    bool checkBytes_ = false;
    bool noticed_ = false;  // a change was reported; told again only when it moves on
    DiskRecord noticedState_;
};
