/*
 * Runs modal message boxes and turns the way each was closed into an answer. The OK and OK/Cancel
 * boxes share one routine, which watches the box through an event filter to tell a dismissal from
 * a pressed button. The box with a caption given by the caller is built separately and has no
 * watch, since dismissing it counts as Cancel.
 */
#include "insert/message_box.h"

#include "rules/counts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

void setUpBox(QMessageBox* box, const QString& text, const QString& caption)
{
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(caption);
    // Text that contains tags must appear as written; by default Qt would guess whether it is rich
    // text.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
}

// Notes Escape and the close box before the box turns them into its Cancel.
class DismissWatch : public QObject
{
public:
    explicit DismissWatch(QMessageBox* box)
        : QObject(box)
        , box_(box)
    {
        box->installEventFilter(this);
    }
    bool dismissed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A key press that the focused button ignores moves up to the box, so a filter on the box
        // sees Escape.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            dismissed = true;
        // A button's own answer has been taken by then; only the close box has none.
        else if (event->type() == QEvent::Close && !box_->clickedButton())
            dismissed = true;
        // The watch only takes note: returning true would swallow the event and leave the box
        // open.
        return false;
    }

private:
    QMessageBox* box_;
};

Answer runBox(QWidget* parent, const QString& text, const QString& caption, MessageButtons buttons,
              const QString& details)
{
    QMessageBox box(parent);
    setUpBox(&box, text, caption);
    box.setInformativeText(details);
    if (buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    // The box is the watch's parent and deletes it on return, so it must not be deleted here.
    const auto* watch = new DismissWatch(&box);
    box.exec();
    // The watch is asked first, because after Escape clickedButton() returns the escape button. In
    // an OK/Cancel box that is Cancel, which would otherwise pass for a deliberate one.
    if (watch->dismissed || !box.clickedButton())
        return Answer::Dismissed;
    return box.clickedButton() == box.button(QMessageBox::Ok) ? Answer::Ok : Answer::Cancel;
}

} // namespace

// Dismissing an OK/Cancel box gives false, just as Cancel does; a caller that must tell the two
// apart needs askOkCancel.
bool showMessage(QWidget* parent, const QString& text, const QString& caption,
                 MessageButtons buttons, const QString& details)
{
    const Answer answer = runBox(parent, text, caption, buttons, details);
    // A box with OK alone means OK however it is closed.
    return answer == Answer::Ok || (buttons == MessageButtons::Ok && answer == Answer::Dismissed);
}

Answer askOkCancel(QWidget* parent, const QString& text, const QString& caption)
{
    return runBox(parent, text, caption, MessageButtons::OkCancel, QString());
}

bool askWithAnswer(QWidget* parent, const QString& text, const QString& caption, const QString& answer)
{
    QMessageBox box(parent);
    setUpBox(&box, text, caption);
    // The box owns this button, so the pointer may be compared only while the box still exists.
    QPushButton* chosen = box.addButton(answer, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setDefaultButton(chosen);
    box.exec();
    return box.clickedButton() == chosen;
}

void showTooLongMessage(QWidget* parent)
{
    showMessage(parent, tooLongForDocumentText(), Caption::InputError);
}
