/*
 * Creates the builder dialogs' controls with their shared settings and an object name. Each
 * control belongs to the parent passed in, which deletes it; placing it in a layout and connecting
 * its signals is left to the caller.
 */
#include "builders/dialog_controls.h"

#include "insert/option_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // A new QLineEdit would otherwise stop at 32767 characters.
    liftLengthLimit(edit);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then press one.
    button->setAutoDefault(false);
    return button;
}

QPlainTextEdit* makeTextPane(QWidget* parent, const char* name)
{
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(QLatin1String(name));
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setWordWrapMode(QTextOption::NoWrap);
    // Bars that are always there keep the text area the same size while the text grows.
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setTabChangesFocus(false);
    return pane;
}
