#include "check/check_runner.h"

#include "check/html_check.h"

namespace {

// libtidy parses nested elements by recursion: room for the deepest nesting
// it is given (reserved, not used, until a page needs it).
constexpr unsigned CheckStackBytes = 64 * 1024 * 1024;

} // namespace

CheckRunner::CheckRunner(QObject* parent)
    : QObject(parent), thread_(QStringLiteral("CheckThread"), CheckStackBytes)
{
}

CheckRunner::~CheckRunner() = default;

void CheckRunner::run(const PageToCheck& page, int revision)
{
    Q_ASSERT(!busy_);
    busy_ = true;
    thread_.post([this, page, revision] {
        const QList<CheckFinding> findings = checkHtml(page);
        QMetaObject::invokeMethod(this, [this, revision, findings] {
            busy_ = false;
            Q_EMIT finished(revision, findings);
        }, Qt::QueuedConnection);
    });
}
