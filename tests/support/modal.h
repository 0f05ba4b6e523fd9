#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Tests answer modal dialogs the way a user would: wait until the next
// modal widget is up, then act on it. Schedule before the call that shows it.
using ModalAction = std::function<void(QWidget*)>;

struct ModalRecord {
    bool seen = false;
    QString title;
    QString text;          // message boxes only
    QString details;       // message boxes only: the informative text
    QString className;
};

// Runs `action` on the next modal widget that appears (not the one active
// now). Fills `record` when given.
void whenModal(ModalAction action, ModalRecord* record = nullptr, int timeoutMs = 10000);

// Drops actions still waiting (call in cleanup(), so that none is left to
// act on the next test's dialogs).
void cancelPendingModals();

// Actions.
ModalAction pressButton(QMessageBox::StandardButton button);
ModalAction acceptFileDialog(const QString& path);  // chooses `path` and accepts
ModalAction rejectDialog();
ModalAction closeWindow();                          // the title bar's close box
// Runs `first`, after scheduling `next` for the modal that follows.
ModalAction then(ModalAction first, std::function<void()> scheduleNext);
