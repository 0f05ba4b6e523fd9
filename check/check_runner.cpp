#include "check/check_runner.h"

#include "check/html_check.h"

#include <QThread>

namespace {

constexpr uint CheckStackBytes = 64 * 1024 * 1024;

} // namespace

CheckRunner::CheckRunner(QObject* parent)
    : QObject(parent)
{
}

CheckRunner::~CheckRunner()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();  // a running check ends first; its result goes nowhere
    delete worker_;
}

void CheckRunner::run(const PageToCheck& page, int revision)
{
    Q_ASSERT(!busy_);
    if (!thread_) {
        thread_ = new QThread(this);
        thread_->setObjectName(QStringLiteral("CheckThread"));
        // libtidy parses nested elements by recursion: room for the deepest
        // nesting it is given (reserved, not used, until a page needs it).
        thread_->setStackSize(CheckStackBytes);
        worker_ = new QObject;
        worker_->moveToThread(thread_);
        thread_->start(QThread::LowPriority);
    }
    busy_ = true;
    QMetaObject::invokeMethod(worker_, [this, page, revision] {
        const QList<CheckFinding> findings = checkHtml(page);
        QMetaObject::invokeMethod(this, [this, revision, findings] {
            busy_ = false;
            Q_EMIT finished(revision, findings);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
