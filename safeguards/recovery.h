#pragma once
#include "editor/document.h"
#include "rules/recovery_copy.h"

#include <QObject>
#include <QStringList>

#include <vector>

class EditorArea;
class NoticeBar;
class QTimer;

// Keeps a copy of unsaved text on disk so that a crash loses at most the
// last few seconds, and offers copies left by ended processes at start-up on
// a bar above the editor (`RecoveryBar`). The copy is written by a timer
// (`RecoveryTimer`) that runs out IntervalMs after the first change; when it
// cannot be written, a bar of its own (`RecoveryFailureBar`) says so. Text
// thrown away at exit is kept as a discarded copy for DiscardedDays, opened
// only through the window command `OpenDiscarded`.
class Recovery : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 10000;
    static constexpr int DiscardedDays = 7;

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
    // Tells the user, once, that copies cannot be written; false.
    bool failed(const QString& reason);
    void writeDiscardedCopy(const DocumentState& state);
    // The copies in the folder that can be read, and the files of those that cannot.
    std::vector<LeftCopy> readCopies(QStringList* unreadable) const;
    void openDiscarded();
    // Makes a left copy the document, as 復元 does; false when the user kept the current one.
    bool restore(const LeftCopy& left);
    void removeCopy();
    void findLeftCopies();
    void offerNext();
    void restoreFirst();
    void discardFirst();

    EditorArea* area_;
    Document* document_;
    NoticeBar* bar_;
    NoticeBar* failureBar_;  // `RecoveryFailureBar`: copies cannot be written
    QTimer* timer_;
    bool dirty_ = false;
    QString copyFile_;  // this process's copy, once written
    std::vector<LeftCopy> left_;  // newest first
    QStringList unreadable_;
    bool unreadableTold_ = false;
    bool failureTold_ = false;
};
