#pragma once
#include <QString>

class QAction;
class QObject;
class QToolBar;
class QToolButton;

enum class ButtonCursor { Arrow, Hand };

// A palette button: the caption is data (handlers read it as the tag name)
// and stays the button's text; the picture is what the user sees.
QToolButton* addToolButton(QToolBar* bar, const char* name, const QString& caption,
                           const QString& hint, const char* icon,
                           ButtonCursor cursor = ButtonCursor::Arrow);
QAction* addDivider(QToolBar* bar, const char* name);
// The picture of the given name from the program's resources.
QString iconPath(const char* icon);
// The caption of the control that sent a click: the tag name it stands for.
QString captionOf(QObject* sender);
