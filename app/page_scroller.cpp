/*
 * Scrolls a wide child sideways with two arrow buttons in place of scroll bars. The hidden
 * horizontal bar still holds the position: the buttons change its value, and its signals enable or
 * disable them. A resize of the scroller or its content, or a new button size, leads to
 * fitButtons(), which settles margins, button places and range together.
 */
#include "app/page_scroller.h"

#include <QEvent>
#include <QScrollBar>
#include <QToolButton>

PageScroller::PageScroller(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    // The palette's buttons refuse the focus; without this the scroller would
    // take it from the editor or the field being typed in.
    setFocusPolicy(Qt::NoFocus);
    back_ = makeButton(Qt::LeftArrow, "PageScrollBack", -1);
    forward_ = makeButton(Qt::RightArrow, "PageScrollForward", 1);
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, this, &PageScroller::enableButtons);
    connect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, &PageScroller::enableButtons);
}

QToolButton* PageScroller::makeButton(Qt::ArrowType arrow, const char* name, int direction)
{
    // A child of the scroller and not of the viewport, so it can lie in the margin and stays put
    // while the content moves.
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatInterval(50);
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, direction] {
        QScrollBar* bar = horizontalScrollBar();
        // setValue() keeps to the bar's range: a step back from 10 asks for -6 and stops at 0.
        bar->setValue(bar->value() + direction * Step);
    });
    return button;
}

void PageScroller::setButtonSize(int size)
{
    buttonSize_ = size;
    fitButtons();
}

void PageScroller::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitButtons();
}

bool PageScroller::eventFilter(QObject* watched, QEvent* event)
{
    // The base class goes first because it adjusts the scroll bars itself; fitButtons() then has
    // the last word on the range.
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == widget() && event->type() == QEvent::Resize)
        fitButtons();
    return handled;
}

void PageScroller::fitButtons()
{
    if (fitting_)
        return;  // the margins below resize the viewport, not the scroller
    fitting_ = true;
    const QWidget* content = widget();
    // Compared with the scroller's full width, not the viewport's, so the margins cannot change
    // the answer.
    const bool needed = content && content->width() > width();
    const int margin = needed ? buttonSize_ : 0;
    setViewportMargins(margin, 0, margin, 0);
    back_->setGeometry(0, 0, buttonSize_, height());
    forward_->setGeometry(width() - buttonSize_, 0, buttonSize_, height());
    back_->setVisible(needed);
    forward_->setVisible(needed);
    back_->raise();
    forward_->raise();
    // The range follows the viewport the margins left, now rather than at
    // the next resize.
    horizontalScrollBar()->setRange(0, needed ? content->width() - viewport()->width() : 0);
    // Needed even though rangeChanged is connected, as an unchanged range sends no signal.
    enableButtons();
    fitting_ = false;
}

void PageScroller::enableButtons()
{
    const QScrollBar* bar = horizontalScrollBar();
    back_->setEnabled(bar->value() > bar->minimum());
    forward_->setEnabled(bar->value() < bar->maximum());
}
