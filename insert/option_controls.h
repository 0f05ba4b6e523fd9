#pragma once
#include <QColor>
#include <QString>
#include <QCheckBox>
#include <initializer_list>
#include <optional>

class PaletteHost;
class QComboBox;
class QLineEdit;
class QWidget;

// An input governed by an option check box: enabled with the window colour
// while the box is checked, disabled with the button face colour otherwise.
// Its value is kept either way.
void setOptionLook(QWidget* input, bool on);
// The option check box convention: switches the inputs with the box (a grey
// box counts as off). Returns whether the box is checked, so the caller can
// apply its default to an empty input.
bool applyOptionBox(const QCheckBox* box, std::initializer_list<QWidget*> inputs);
// Defaults applied on checking, only to an input that is empty.
void selectIfNone(QComboBox* list, int index);
void fillIfEmpty(QLineEdit* edit, const QString& text);
// Edit fields take text of any length: the document's limit is the one that
// counts, and nothing typed or pasted may be cut off.
void liftLengthLimit(QLineEdit* edit);

// A check box that holds a colour while it is checked and shows it on itself.
class ColourCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    // Invalid while the box holds no colour.
    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

private:
    QColor colour_;
};

// Black or white, whichever contrasts more with `background`, for a colour
// check box's caption; and the contrast ratio of two colours (1 to 21).
QColor captionColourOn(const QColor& background);
double contrastRatio(const QColor& one, const QColor& other);

// The colour check box convention: checking asks the host for a colour,
// which the box then holds until it is unchecked; a cancelled dialog
// unchecks the box again.
void applyColourBox(ColourCheckBox* box, PaletteHost& host);

// What a builder reads from an option check box: the input's value while the
// box is checked, nothing otherwise.
std::optional<QString> optionValue(const QCheckBox* box, const QString& value);
// The colour text of the colour a checked colour check box holds; nothing
// while it is unchecked.
std::optional<QString> heldColour(const ColourCheckBox* box);

// Six upper-case hexadecimal digits, red, green, blue, no "#".
QString ColorText(const QColor& colour);
