// Colour check boxes: checking asks for a colour, which the box then holds
// until it is unchecked.
#include "app/Unit1.h"

#include "insert/option_controls.h"

#include <QColorDialog>

void TForm1::CheckBoxBody2Click(QObject* Sender)
{
    auto* box = qobject_cast<ColourCheckBox*>(Sender);
    if (!box)
        return;
    if (box->checkState() != Qt::Checked) {
        box->setColour(QColor());
        return;
    }
    QColorDialog* dialog = ColorDialog1();
    dialog->setCurrentColor(lastChosenColour_);
    if (dialog->exec() == QDialog::Accepted) {
        lastChosenColour_ = dialog->selectedColor();
        box->setColour(lastChosenColour_);
    } else {
        // Inside the box's own click setChecked would not report the change,
        // and the next click would open no dialog; setCheckState does. The
        // report runs this handler again, which forgets the colour.
        box->setCheckState(Qt::Unchecked);
        box->setColour(QColor());
    }
}

// The font tab has its own handler; it does exactly the same.
void TForm1::CheckBoxFont2Click(QObject* Sender)
{
    CheckBoxBody2Click(Sender);
}
