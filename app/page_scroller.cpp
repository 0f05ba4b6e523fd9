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
