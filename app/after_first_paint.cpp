/*
 * An event filter catches the window's first paint and queues the work on a zero timer, which dies
 * with the window.
 */
#include "app/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work)
        : QObject(window)
        , work_(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // deleteLater() acts only later; another paint before then would queue the already
            // moved-from function.
            watched->removeEventFilter(this);
            // The children are painted after the window, in the same pass.
            QTimer::singleShot(0, watched, std::move(work_));
            deleteLater();
        }
        // False lets the window still handle its paint.
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work)
{
    // The window owns the watch, even if it never paints.
    new FirstPaintWatch(window, std::move(work));
}
