// The form tab of the main window.
#include "app/Unit1.h"

#include <QToolBar>

void TForm1::buildFormTab(QToolBar*) {}
void TForm1::ToolButtonForm1Click(QObject*) {}
