#pragma once
#include "app/Unit1.h"
#include "app/forms.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

class QPlainTextEdit;

// Editor text with its line breaks as CR LF, as the palette writes them.
QString editorText();
// Selects [start, end) of the main editor's text.
void selectRange(int start, int end);
// An unmodified document holding `text` with the part between [ and ]
// selected (the brackets are not part of the text).
void setEditor(const QString& text);
// The same, with the three parts apart: for text that holds brackets.
void setEditor(const QString& before, const QString& selected, const QString& after);

// A child of `parent` found by its name; a missing one ends the run loudly,
// since every later step would only fail obscurely.
template <typename T = QWidget>
T* child(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

// A control of the main window.
template <typename T = QWidget>
T* control(const QString& name)
{
    return child<T>(Form1, name);
}

// The colour a control's field is painted in.
QColor baseOf(const QWidget* widget);

// Presses the named button with the mouse (see clickButton).
void click(const QObject* parent, const char* name);
void setText(const QObject* parent, const char* name, const QString& text);
