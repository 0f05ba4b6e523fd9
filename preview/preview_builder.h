#pragma once
#include "editor/background_thread.h"
#include "preview/preview_document.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>

class QThread;

// What a preview page is made from, copied on the UI thread.
struct PreviewSource {
    QString text;  // lines separated by "\n"
    QUrl base;     // where relative names point
    QFont font;    // the view's
    int revision = 0;
};

// A page made ready for the view; its document lives on the thread that
// asked for it, and is deleted with the page unless taken.
struct PreviewBuild {
    int revision = 0;
    std::unique_ptr<PreviewDocument> document;  // null for a build that was overtaken
    QList<qsizetype> marks;    // in the source text, as PreviewPage has them
    QList<int> markPlaces;     // in the document; -1 where the page dropped a mark
    qsizetype textLength = 0;  // of the source text
    bool hasFrameset = false;
};

// Makes preview pages on a thread of its own, one at a time, and reports
// each back on the thread that made the builder. The thread starts with the
// first build.
class PreviewBuilder : public QObject
{
    Q_OBJECT
public:
    explicit PreviewBuilder(QObject* parent = nullptr);
    ~PreviewBuilder() override;

    // Only while !isBusy().
    void build(PreviewSource source);
    bool isBusy() const { return busy_; }
    // The text has reached `revision`: a build for an older one stops at its
    // next step and reports no document. Per keystroke, so one store.
    void setLatestRevision(int revision) { latest_.store(revision, std::memory_order_relaxed); }

Q_SIGNALS:
    void built(std::shared_ptr<PreviewBuild> page);

private:
    bool busy_ = false;
    std::atomic<int> latest_{0};
    BackgroundThread thread_;  // last: ends before what its work reads
};
