#include "support/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The test function and data row running now; answers belong to one.
QByteArray currentTest()
{
    const char* function = QTest::currentTestFunction();
    const char* row = QTest::currentDataTag();
    return QByteArray(function ? function : "") + '\0' + QByteArray(row ? row : "");
}

struct Answer {
    QPointer<QTimer> timer;
    const ModalRecord* record;
    QByteArray test;
};

// Answers not yet given, modal widgets an answer has taken, and the timer
// that looks for modal widgets nobody answers. Owned by the application,
// so nothing here outlives it.
class Watch : public QObject
{
public:
    static Watch* instance()
    {
        static QPointer<Watch> watch;
        if (!watch && QCoreApplication::instance())
            watch = new Watch(QCoreApplication::instance());
        return watch;
    }

    std::vector<Answer> waiting;
    int answeredElsewhere = 0;

    void drop(QTimer* timer)
    {
        timer->stop();
        timer->deleteLater();
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (it->timer == timer) {
                waiting.erase(it);
                break;
            }
        }
    }

    // The widget is being answered until it hides.
    void claim(QWidget* modal)
    {
        claimed_.removeAll(nullptr);
        claimed_.append(modal);
        modal->installEventFilter(this);
    }

    void start()
    {
        if (!strays_.isActive())
            strays_.start();
    }

private:
    explicit Watch(QObject* parent)
        : QObject(parent)
    {
        strays_.setInterval(10);
        connect(&strays_, &QTimer::timeout, this, &Watch::lookForStrays);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            claimed_.removeAll(QPointer<QObject>(watched));
            watched->removeEventFilter(this);
        }
        return false;
    }

    bool answerWaiting() const
    {
        if (QTest::currentTestFailed())
            return false;
        const QByteArray test = currentTest();
        for (const Answer& answer : waiting) {
            if (answer.timer && answer.timer->isActive() && answer.test == test)
                return true;
        }
        return false;
    }

    void lookForStrays()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return strays_.stop();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || answeredElsewhere > 0 || claimed_.contains(QPointer<QObject>(modal))
            || answerWaiting())
            return;
        QString what = QStringLiteral("%1 \"%2\" (%3)")
                           .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                                modal->objectName());
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            what += QStringLiteral(": ") + box->text();
        // Closed first: the failure must not keep the test waiting on it.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QTest::currentTestFailed())
            qWarning("closed a dialog left open by the failed test: %s", qPrintable(what));
        else
            QTest::qFail(qPrintable(QStringLiteral("a dialog came up with no answer waiting: ") + what),
                         __FILE__, __LINE__);
    }

    QTimer strays_;
    QList<QPointer<QObject>> claimed_;
};

// Every test that links this support fails on a dialog nobody answers,
// whether or not it schedules answers itself.
void watchForStrayModals()
{
    if (Watch* watch = Watch::instance()) {
        // The event loop may not be running yet.
        QMetaObject::invokeMethod(watch, [watch] { watch->start(); }, Qt::QueuedConnection);
    }
}
Q_COREAPP_STARTUP_FUNCTION(watchForStrayModals)

} // namespace

ModalRecord::~ModalRecord()
{
    Watch* watch = Watch::instance();
    if (!watch)
        return;
    std::vector<QTimer*> filling;
    for (const Answer& answer : watch->waiting) {
        if (answer.record == this && answer.timer)
            filling.push_back(answer.timer);
    }
    for (QTimer* timer : filling)
        watch->drop(timer);
}

void cancelPendingModals()
{
    Watch* watch = Watch::instance();
    if (!watch)
        return;
    while (!watch->waiting.empty()) {
        if (QTimer* timer = watch->waiting.back().timer)
            watch->drop(timer);
        else
            watch->waiting.pop_back();
    }
}

ModalsAnsweredElsewhere::ModalsAnsweredElsewhere()
{
    if (Watch* watch = Watch::instance())
        ++watch->answeredElsewhere;
}

ModalsAnsweredElsewhere::~ModalsAnsweredElsewhere()
{
    if (Watch* watch = Watch::instance())
        --watch->answeredElsewhere;
}

void whenModal(ModalAction action, ModalRecord* record, int timeoutMs)
{
    Watch* watch = Watch::instance();
    watch->start();
    auto* timer = new QTimer(watch);
    const QByteArray test = currentTest();
    watch->waiting.push_back({timer, record, test});
    QPointer<QWidget> previous = QApplication::activeModalWidget();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        // Dropped unanswered once its test is over: whatever it refers to
        // may be gone, and the dialog on screen is not the one it was for.
        if (QTest::currentTestFailed() || currentTest() != test || started->elapsed() > timeoutMs)
            return watch->drop(timer);
        QWidget* modal = QApplication::activeModalWidget();
        if (previous && modal == previous && previous->isVisible())
            return;
        previous = nullptr;  // the earlier one has gone; the next may reuse it
        if (!modal || !modal->isVisible())
            return;
        watch->drop(timer);
        watch->claim(modal);
        if (record) {
            record->seen = true;
            record->title = modal->windowTitle();
            record->className = QString::fromLatin1(modal->metaObject()->className());
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                record->text = box->text();
                record->details = box->informativeText();
            }
            if (auto* colours = qobject_cast<QColorDialog*>(modal))
                record->colour = colours->currentColor();
        }
        action(modal);
    });
    timer->start();
}

ModalAction pressButton(QMessageBox::StandardButton button)
{
    return [button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box && box->button(button))
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalAction pressButtonWithText(const QString& text)
{
    return [text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == text)
                    return QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalAction acceptFileDialog(const QString& path)
{
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return;
        }
        // Type the name into the dialog's own field, as a user would; typing
        // there (with the focus) drops the selection made in the file views.
        for (auto* view : dialog->findChildren<QAbstractItemView*>()) {
            if (view->selectionModel())
                view->selectionModel()->clearSelection();
        }
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(path);
        else
            dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalAction rejectDialog()
{
    return [](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}

ModalAction closeWindow()
{
    return [](QWidget* modal) { modal->close(); };
}

ModalAction chooseColour(const QColor& colour)
{
    return [colour](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog || !colour.isValid())
            return rejectDialog()(modal);
        dialog->setCurrentColor(colour);
        dialog->accept();
    };
}

ModalAction then(ModalAction first, std::function<void()> scheduleNext)
{
    return [first, scheduleNext](QWidget* modal) {
        scheduleNext();
        first(modal);
    };
}

void runQueuedWork()
{
    // Zero-delay timers run in the order they were started: once this one
    // has, everything queued before it has run.
    bool reached = false;
    QTimer::singleShot(0, [&reached] { reached = true; });
    QTRY_VERIFY(reached);
}
