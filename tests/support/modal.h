#pragma once
#include <QColor>
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// Tests answer modal dialogs the way a user would: wait until the next
// modal widget is up, then act on it. Schedule before the call that shows it.
//
// An answer belongs to the test (and data row) that scheduled it. It drops
// itself, without acting, once that test has failed or another test runs, so
// a leftover answer never acts on a later test's dialog. A modal widget that
// comes up with no answer waiting fails the running test at once and is
// closed, so the run goes on instead of hanging.
using ModalAction = std::function<void(QWidget*)>;

// What the answered dialog showed. It drops the answers still waiting to
// fill it in when it goes away, so none writes into a dead record.
struct ModalRecord {
    bool seen = false;
    QString title;
    QString text;          // message boxes only
    QString details;       // message boxes only: the informative text
    QString className;
    QColor colour;         // colour dialogs only: the colour it opened on

    ModalRecord() = default;
    ModalRecord(const ModalRecord&) = delete;
    ModalRecord& operator=(const ModalRecord&) = delete;
    ~ModalRecord();
};

// Runs `action` on the next modal widget that appears (not the one active
// now). Fills `record` when given.
void whenModal(ModalAction action, ModalRecord* record = nullptr, int timeoutMs = 10000);

// Drops every answer still waiting. Not needed at the end of a test (see
// above); for a test that wants to stop answering halfway.
void cancelPendingModals();

// While one lives, modal widgets that come up with no answer waiting are
// not a failure: for a test that answers every dialog itself.
class ModalsAnsweredElsewhere
{
public:
    ModalsAnsweredElsewhere();
    ~ModalsAnsweredElsewhere();
    ModalsAnsweredElsewhere(const ModalsAnsweredElsewhere&) = delete;
    ModalsAnsweredElsewhere& operator=(const ModalsAnsweredElsewhere&) = delete;
};

// Runs what was queued for the event loop before this call (zero-delay
// timers, posted events), and the dialogs it opens, and returns after that.
void runQueuedWork();

// Actions.
ModalAction pressButton(QMessageBox::StandardButton button);
ModalAction pressButtonWithText(const QString& text);  // a message box's own answer
ModalAction acceptFileDialog(const QString& path);  // chooses `path` and accepts
ModalAction rejectDialog();
ModalAction closeWindow();                          // the title bar's close box
// Picks `colour` in the colour dialog and accepts; an invalid colour, or any
// other dialog, is cancelled.
ModalAction chooseColour(const QColor& colour);
// Runs `first`, after scheduling `next` for the modal that follows.
ModalAction then(ModalAction first, std::function<void()> scheduleNext);
