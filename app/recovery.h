#pragma once
#include "app/recovery_copy.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class NoticeBar;
class QTextDocument;
class QTimer;

// Keeps a copy of unsaved text on disk so that a crash loses at most the
// last few seconds, and offers copies left by ended processes at start-up.
class Recovery : public QObject
{
    Q_OBJECT
public:
    // What the copy needs from the window besides the text.
    struct Hooks {
        std::function<QString()> documentPath;
        std::function<FileFormat()> documentFormat;
        // Makes the copy the document, modified; false when the user kept
        // the current one instead.
        std::function<bool(const RecoveryCopy&)> restore;
    };

    static constexpr int IntervalMs = 10000;

    Recovery(QTextDocument* document, NoticeBar* bar, Hooks hooks, QObject* parent);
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

    QTextDocument* document_;
    NoticeBar* bar_;
    Hooks hooks_;
    QTimer* timer_;
    bool dirty_ = false;
    QString copyFile_;  // this process's copy, once written
    std::vector<LeftCopy> left_;  // newest first
    QStringList unreadable_;
    bool unreadableTold_ = false;
};
