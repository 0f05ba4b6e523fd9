#include "preview/preview_browser.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// Time for one slice of layout, which a key may wait for (a step more at most).
constexpr int SliceMs = 5;
// Characters laid out in one step of a slice; a step ends at Qt's next
// check point (every 2000 pixels down), so it may go further.
constexpr int StepCharacters = 2000;

// Stops the layout's own timer steps of the lazy layout (an interval of 10
// ms in Qt 6.4, each step twice the last) while our slices do the work; the
// timer telling the view that the size changed (interval 0) goes on.
class LazyTimerStop : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(watched->thread());
        if (!dispatcher)
            return false;
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(watched)) {
            if (timer.timerId == id)
                return timer.interval > 0;
        }
        return false;
    }
};

} // namespace

PreviewBrowser::PreviewBrowser(QWidget* parent)
    : QTextBrowser(parent)
    , slices_(new QTimer(this))
    , lazyTimerStop_(new LazyTimerStop(this))
{
    // Links are handed to the browser by the pane; the view never follows one.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    slices_->setInterval(0);
    connect(slices_, &QTimer::timeout, this, &PreviewBrowser::layOutSlice);
}

const QList<PreviewDocument::Request>& PreviewBrowser::requests() const
{
    static const QList<PreviewDocument::Request> none;
    const auto* page = qobject_cast<const PreviewDocument*>(document());
    return page ? page->requests() : none;
}

void PreviewBrowser::holdLayout()
{
    slices_->stop();
}

void PreviewBrowser::showPage(PreviewDocument* page)
{
    QTextDocument* before = document();
    const bool ours = before->parent() == this;  // else the view's own, which it deletes
    // Until the page is whole, what is drawn is the page before: the new
    // one is laid out from its top, away from where the reader is.
    if (shownPage_)
        setUpdatesEnabled(false);
    page->setParent(this);
    page->documentLayout()->setPaintDevice(viewport());
    page->documentLayout()->installEventFilter(lazyTimerStop_);
    setDocument(page);
    if (ours)
        before->deleteLater();  // a large page takes a few milliseconds to go: not in this event
    laidOutTo_ = 0;
    laidOutSize_ = page->pageSize();
    whole_ = false;
    slices_->start();
}

void PreviewBrowser::layOutSlice()
{
    QTextDocument* page = document();
    if (page->pageSize() != laidOutSize_) {
        laidOutTo_ = 0;  // a new width: the layout starts again from the top
        laidOutSize_ = page->pageSize();
    }
    QAbstractTextDocumentLayout* layout = page->documentLayout();
    const int end = page->characterCount();
    QElapsedTimer slice;
    slice.start();
    while (laidOutTo_ < end && slice.elapsed() < SliceMs) {
        laidOutTo_ = qMin(laidOutTo_ + StepCharacters, end);
        // Lays the page out as far as this block, no further than the next check point.
        layout->blockBoundingRect(page->findBlock(laidOutTo_ - 1));
    }
    if (laidOutTo_ < end)
        return;
    layout->documentSize();  // whatever the steps left, such as hidden blocks
    layout->removeEventFilter(lazyTimerStop_);
    slices_->stop();
    whole_ = true;
    shownPage_ = true;
    setUpdatesEnabled(true);
    Q_EMIT pageLaidOut();
}
