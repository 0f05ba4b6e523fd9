#pragma once
#include <QString>

class DocumentEditor;
class QWidget;

// Editor text with its line breaks as CR LF, as the palette writes them.
QString editorText();
// Selects [start, end) of the main editor's text.
void selectRange(int start, int end);
// Finds a child of the main window by its name, failing loudly when absent.
QWidget* control(const char* name);
