#pragma once
#include "rules/disk_record.h"

#include <QObject>
#include <QString>

class Document;
class EditorArea;
class NoticeBar;
class QFileSystemWatcher;
class QTimer;
class QWidget;

// Before a file is written over: when it is the document's file and another
// program changed it since pelto last read or wrote it, asks the user.
// False: do not write.
bool mayOverwrite(QWidget* parent, const Document& document, const QString& path);

// Notices when another program changes or removes the document's file: a
// bar above the editor (`FileChangeBar`) says so at once. What pelto itself
// reads and writes is the document's disk record, so it never counts as a
// change.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    explicit FileWatch(EditorArea* area);

    // Whether a look at the disk is still to come for signals received.
    bool checkPending() const;

private:
    // Watches the document's file as its disk record has it now.
    void track();
    void scheduleCheck(bool bytesToo);
    void check();
    void watchAgain();
    void showChange();
    void reload();

    Document* document_;
    NoticeBar* bar_;
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
    QString path_;          // as the document names it
    QString absolute_;
    DiskRecord seen_;       // the file as last looked at
    bool checkBytes_ = false;
    bool noticed_ = false;  // a change was reported; told again only when it moves on
    DiskRecord noticedState_;
};
