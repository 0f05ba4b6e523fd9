// Colour check boxes: checking asks for a colour, which the box then holds
// until it is unchecked.
#include "insert/option_controls.h"

#include "insert/palette_host.h"

void applyColourBox(ColourCheckBox* box, PaletteHost& host)
{
    if (box->checkState() != Qt::Checked) {
        box->setColour(QColor());
        return;
    }
    if (const std::optional<QColor> colour = host.chooseColour()) {
        box->setColour(*colour);
    } else {
        // Inside the box's own click setChecked would not report the change,
        // and the next click would open no dialog; setCheckState does. The
        // report runs the box's handler again, which forgets the colour.
        box->setCheckState(Qt::Unchecked);
        box->setColour(QColor());
    }
}
