/*
 * Ties option check boxes to the inputs they govern and reads the values back. Switching a box
 * sets the state and look of its inputs and tells the caller whether a default is due; reading
 * tests the check state again and gives nothing unless the box is fully checked. A colour box
 * keeps its value itself and shows it as its own background.
 */
#include "insert/option_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

#include <limits>

void setOptionLook(QWidget* input, bool on)
{
    input->setEnabled(on);
    // The system's own window and button face colours, not the style's.
    const QPalette system = QApplication::palette(input);
    QPalette palette = input->palette();
    // A disabled input draws from the Disabled group, so the colour is set in all groups.
    palette.setColor(QPalette::All, QPalette::Base,
                     system.color(QPalette::Active, on ? QPalette::Base : QPalette::Button));
    input->setPalette(palette);
}

bool applyOptionBox(const QCheckBox* box, std::initializer_list<QWidget*> inputs)
{
    // isChecked() would also be true for a grey box.
    const bool on = box->checkState() == Qt::Checked;
    for (QWidget* input : inputs)
        setOptionLook(input, on);
    return on;
}

void selectIfNone(QComboBox* list, int index)
{
    // Index -1 means no choice, so an earlier choice survives unchecking and checking again.
    if (list->currentIndex() < 0)
        list->setCurrentIndex(index);
}

void fillIfEmpty(QLineEdit* edit, const QString& text)
{
    if (edit->text().isEmpty())
        edit->setText(text);
}

void liftLengthLimit(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

std::optional<QString> optionValue(const QCheckBox* box, const QString& value)
{
    if (box->checkState() != Qt::Checked)
        return std::nullopt;
    // An empty input under a checked box gives an empty string, which is not the same as nothing.
    return value;
}

std::optional<QString> heldColour(const ColourCheckBox* box)
{
    // A box can be checked before its colour has been chosen, hence the second test.
    if (box->checkState() != Qt::Checked || !box->colour().isValid())
        return std::nullopt;
    return ColorText(box->colour());
}

void ColourCheckBox::setColour(const QColor& colour)
{
    colour_ = colour;
    if (!colour.isValid()) {
        // Back to exactly the look it had at start.
        setAutoFillBackground(false);
        setPalette(QPalette());
        return;
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::WindowText, captionColourOn(colour));
    setPalette(palette);
    setAutoFillBackground(true);
}

QString ColorText(const QColor& colour)
{
    // For example, "#ff8000" becomes "FF8000"; any transparency is dropped.
    return colour.name(QColor::HexRgb).mid(1).toUpper();
}
