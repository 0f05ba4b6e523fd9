// The frame tab of the main window.
#include "app/Unit1.h"

#include <QToolBar>

void TForm1::buildFramTab(QToolBar*) {}
void TForm1::ToolButtonFram1Click(QObject*) {}
