// Colour check boxes: checking asks for a colour, which the box then holds
// until it is unchecked.
#include "insert/option_controls.h"

#include "insert/palette_host.h"

#include <cmath>

namespace {

// Relative luminance, as the contrast rules of the web define it.
double luminance(const QColor& colour)
{
    const auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor captionColourOn(const QColor& background)
{
    // One of the two always reaches 4.5:1.
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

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
