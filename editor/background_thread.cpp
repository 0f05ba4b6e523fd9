/*
 * Runs posted callables one at a time by queuing them to an object living on a lazily started
 * thread.
 */
#include "editor/background_thread.h"

#include <QThread>

BackgroundThread::BackgroundThread(QString name, unsigned stackBytes)
    : name_(std::move(name)), stackBytes_(stackBytes)
{
}

BackgroundThread::~BackgroundThread()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();  // the work in hand ends first; its result goes nowhere
    // Deleted only after the wait, when no call can still be running on it.
    delete worker_;
    delete thread_;
}

void BackgroundThread::post(std::function<void()> work)
{
    if (!thread_) {
        thread_ = new QThread;
        thread_->setObjectName(name_);
        if (stackBytes_ > 0)
            thread_->setStackSize(stackBytes_);
        worker_ = new QObject;
        worker_->moveToThread(thread_);
        thread_->start(QThread::LowPriority);
    }
    // Work queued before the thread's event loop is running waits for it.
    QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}
