/*
 * Builds the palette's tool bar buttons and dividers, and lets a click handler get back the
 * caption of the button that was clicked. The caption is stored as the button's text but not
 * drawn, so changing it changes what handlers read.
 */
#include "insert/palette_buttons.h"

#include "insert/lazy_icon.h"

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QToolButton>

QString iconPath(const char* icon)
{
    return QStringLiteral(":/resources/icons/%1.svg").arg(QLatin1String(icon));
}

QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& caption,
                           const QString& hint, const char* icon, ButtonCursor cursor)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(lazyIcon(iconPath(icon)));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    if (cursor == ButtonCursor::Hand)
        button->setCursor(Qt::PointingHandCursor);
    bar->addWidget(button);
    return button;
}

QAction* addDivider(QToolBar* bar, const char* name)
{
    QAction* divider = bar->addSeparator();
    divider->setObjectName(QLatin1String(name));
    return divider;
}

QString captionOf(QObject* sender)
{
    const auto* button = qobject_cast<const QAbstractButton*>(sender);
    // A null sender, or one that is not a button, gives an empty string.
    return button ? button->text() : QString();
}
