#pragma once
#include <QString>

#include <functional>

class QObject;
class QThread;

// One thread of a feature's own for work off the window's thread: made when
// it is first given work, run at low priority so that typing comes first,
// and ended with its owner once the work in hand is done. Declare it after
// whatever the work reads, so that it ends before those go.
class BackgroundThread
{
public:
    // `stackBytes`: 0 for the system's usual stack.
    explicit BackgroundThread(QString name, unsigned stackBytes = 0);
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;

    // Runs `work` on the thread, after the work given before it.
    void post(std::function<void()> work);

private:
    QString name_;
    unsigned stackBytes_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;  // lives in thread_
};
