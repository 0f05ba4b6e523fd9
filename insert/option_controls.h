#pragma once
#include <QColor>
#include <QString>
#include <QCheckBox>
#include <initializer_list>
#include <optional>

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

// What a builder reads from an option check box: the input's value while the
// box is checked, nothing otherwise.
std::optional<QString> optionValue(const QCheckBox* box, const QString& value);
// The colour a checked colour check box holds; nothing while it is unchecked.
std::optional<QColor> heldColour(const ColourCheckBox* box);

// Whether `fixed` characters plus `count` times `each` characters fit into
// the editor; safe for any count, nothing is multiplied out.
bool fitsEditor(qint64 fixed, qint64 each, qint64 count);

// Six upper-case hexadecimal digits, red, green, blue, no "#".
QString ColorText(const QColor& colour);
// A count typed into a field: not empty, ASCII digits only, no leading "0".
bool NaturalNumberText(const QString& text);
// The accepted count as a number; nothing for a refused text or one beyond
// the 32-bit range.
std::optional<int> naturalNumber(const QString& text);
