/*
 * Builds the small controls of a palette bar. Each helper creates its control with the bar as
 * parent, sets it up and passes it to placeOnBar(), which names it and appends it. The bar owns
 * the result, so callers keep the returned pointer but must not delete it.
 */
#include "palettes/toolbar_controls.h"

#include "insert/option_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

void placeOnBar(QToolBar* bar, QWidget* control, const char* name, const QString& hint, int width)
{
    control->setObjectName(QLatin1String(name));
    control->setToolTip(hint);
    // A width of 25 fixes the control at 25 pixels; 0 leaves the size to the layout.
    if (width > 0)
        control->setFixedWidth(width);
    bar->addWidget(control);
}

QComboBox* addChoiceList(QToolBar* bar, const char* name, const QStringList& items, int width,
                         const QString& hint)
{
    auto* list = new QComboBox(bar);
    list->setEditable(false);
    list->addItems(items);
    list->setCurrentIndex(-1);  // adding items chose the first one
    placeOnBar(bar, list, name, hint, width);
    return list;
}

QLineEdit* addEditField(QToolBar* bar, const char* name, int width, const QString& hint,
                        const QString& text)
{
    auto* edit = new QLineEdit(text, bar);
    // QLineEdit otherwise stops at 32767 characters.
    liftLengthLimit(edit);
    placeOnBar(bar, edit, name, hint, width);
    return edit;
}

QLabel* addLabel(QToolBar* bar, const char* name, const QString& caption, const QString& hint)
{
    auto* label = new QLabel(caption, bar);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(3, 0, 3, 0);
    placeOnBar(bar, label, name, hint);
    return label;
}

QStringList alignItems()
{
    return {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
}
