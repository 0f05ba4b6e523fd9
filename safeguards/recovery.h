#pragma once
#include "rules/recovery_copy.h"

#include <QObject>
#include <QStringList>

#include <vector>

class Document;
class EditorArea;
class NoticeBar;
class QTimer;

// Keeps a copy of unsaved text on disk so that a crash loses at most the
// last few seconds, and offers copies left by ended processes at start-up on
// a bar above the editor (`RecoveryBar`). The copy is written by a timer
// (`RecoveryTimer`) that runs out IntervalMs after the first change.
class Recovery : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 10000;

    explicit Recovery(EditorArea* area);
    // Ending normally, saved or not, leaves no copy behind.
    ~Recovery() override;

    static QString folder();
    // Looks for copies of ended processes once the event loop runs, so that
    // the window opens first.
    void offerLeftCopiesLater();

private:
    struct LeftCopy {
        QString file;
        RecoveryCopy copy;
    };

    void writeCopy();
    bool writeCopyNow();
    void removeCopy();
    void findLeftCopies();
    void offerNext();
    void restoreFirst();
    void discardFirst();

    EditorArea* area_;
    Document* document_;
    NoticeBar* bar_;
    QTimer* timer_;
    bool dirty_ = false;
    QString copyFile_;  // this process's copy, once written
    std::vector<LeftCopy> left_;  // newest first
    QStringList unreadable_;
    bool unreadableTold_ = false;
};
