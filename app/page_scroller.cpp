#include "app/page_scroller.h"

#include <QScrollBar>

PageScroller::PageScroller(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    // The palette's buttons refuse the focus; without this the scroller would
    // take it from the editor or the field being typed in.
    setFocusPolicy(Qt::NoFocus);
}

void PageScroller::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

// The bar takes its full width when first shown: measuring the text of
// every page's controls would hold up the window's first appearance, and
// only one page shows then.
void PageScroller::showEvent(QShowEvent* event)
{
    if (QWidget* content = widget(); content && !contentSized_) {
        contentSized_ = true;
        content->resize(content->sizeHint().width(), content->height());
    }
    QScrollArea::showEvent(event);
    fitHeight();
}

void PageScroller::fitHeight()
{
    const QWidget* content = widget();
    if (!content)
        return;
    const bool needsBar = content->width() > width();
    const int height = content->height()
        + (needsBar ? horizontalScrollBar()->sizeHint().height() : 0);
    if (height != maximumHeight())
        setFixedHeight(height);
}
