#include "support/modal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {
QList<QPointer<QTimer>>& pending()
{
    static QList<QPointer<QTimer>> timers;
    return timers;
}
} // namespace

void cancelPendingModals()
{
    for (const QPointer<QTimer>& timer : pending()) {
        if (timer)
            timer->deleteLater(), timer->stop();
    }
    pending().clear();
}

void whenModal(ModalAction action, ModalRecord* record, int timeoutMs)
{
    auto* timer = new QTimer(qApp);
    pending().append(timer);
    QPointer<QWidget> previous = QApplication::activeModalWidget();
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (previous && modal == previous && previous->isVisible()) {
            if (started->elapsed() > timeoutMs)
                timer->deleteLater(), timer->stop();
            return;
        }
        previous = nullptr;  // the earlier one has gone; the next may reuse it
        if (!modal || !modal->isVisible()) {
            if (started->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (record) {
            record->seen = true;
            record->title = modal->windowTitle();
            record->className = QString::fromLatin1(modal->metaObject()->className());
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                record->text = box->text();
                record->details = box->informativeText();
            }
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
            box->button(button)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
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

ModalAction then(ModalAction first, std::function<void()> scheduleNext)
{
    return [first, scheduleNext](QWidget* modal) {
        scheduleNext();
        first(modal);
    };
}
