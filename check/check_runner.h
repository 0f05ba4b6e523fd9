#pragma once
#include "editor/background_thread.h"
#include "rules/own_checks.h"

#include <QObject>

// Runs checks of a page on a thread of its own, one at a time, and reports
// each result back on the thread that made the runner. The thread starts
// with the first check.
class CheckRunner : public QObject
{
    Q_OBJECT
public:
    explicit CheckRunner(QObject* parent = nullptr);
    ~CheckRunner() override;

    // Only while !isBusy().
    void run(const PageToCheck& page, int revision);
    bool isBusy() const { return busy_; }

Q_SIGNALS:
    // The findings of the page given with `revision`, sorted by position.
    void finished(int revision, const QList<CheckFinding>& findings);

private:
    bool busy_ = false;
    BackgroundThread thread_;
};
