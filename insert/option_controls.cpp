#include "insert/option_controls.h"

#include "app/document_file.h"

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
    palette.setColor(QPalette::All, QPalette::Base,
                     system.color(QPalette::Active, on ? QPalette::Base : QPalette::Button));
    input->setPalette(palette);
}

bool applyOptionBox(const QCheckBox* box, std::initializer_list<QWidget*> inputs)
{
    const bool on = box->checkState() == Qt::Checked;
    for (QWidget* input : inputs)
        setOptionLook(input, on);
    return on;
}

void selectIfNone(QComboBox* list, int index)
{
    if (list->currentIndex() < 0)
        list->setCurrentIndex(index);
}

void fillIfEmpty(QLineEdit* edit, const QString& text)
{
    if (edit->text().isEmpty())
        edit->setText(text);
}

std::optional<QString> optionValue(const QCheckBox* box, const QString& value)
{
    if (box->checkState() != Qt::Checked)
        return std::nullopt;
    return value;
}

std::optional<QColor> heldColour(const ColourCheckBox* box)
{
    if (box->checkState() != Qt::Checked || !box->colour().isValid())
        return std::nullopt;
    return box->colour();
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
    palette.setColor(QPalette::WindowText, colour.lightness() < 128 ? Qt::white : Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
}

QString ColorText(const QColor& colour)
{
    return QStringLiteral("%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool NaturalNumberText(const QString& text)
{
    if (text.isEmpty() || text.front() == QLatin1Char('0'))
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<int> naturalNumber(const QString& text)
{
    if (!NaturalNumberText(text) || text.size() > 10)
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool fitsEditor(qint64 fixed, qint64 each, qint64 count)
{
    const qint64 room = MaxDocumentLength - fixed;
    if (room < 0 || count < 0)
        return false;
    return each <= 0 || count <= room / each;
}
