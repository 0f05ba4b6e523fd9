#pragma once
#include <QCheckBox>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;

// Attribute controls placed on a palette tool bar, each named and with its
// hint as tool tip (an empty hint shows none). A width of 0 keeps the
// control's natural width.

void placeOnBar(QToolBar* bar, QWidget* control, const char* name, const QString& hint,
                int width = 0);

// A check box (or a colour check box); the caller sets its start state.
template <typename Box = QCheckBox>
Box* addCheckBox(QToolBar* bar, const char* name, const QString& caption, const QString& hint)
{
    auto* box = new Box(caption, bar);
    placeOnBar(bar, box, name, hint);
    return box;
}

// A drop-down list that allows only a choice of its items; nothing chosen at start.
QComboBox* addChoiceList(QToolBar* bar, const char* name, const QStringList& items, int width,
                         const QString& hint);
QLineEdit* addEditField(QToolBar* bar, const char* name, int width, const QString& hint,
                        const QString& text = QString());
// A label with its text centred vertically.
QLabel* addLabel(QToolBar* bar, const char* name, const QString& caption,
                 const QString& hint = QString());

// The three positions of the "align" lists.
QStringList alignItems();
