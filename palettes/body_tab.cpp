// The BODY tab.
#include "app/Unit1.h"

#include <QToolBar>

void TForm1::buildBodyTab(QToolBar*) {}
void TForm1::ToolButtonBody1Click(QObject*) {}
void TForm1::CheckBoxBody1Click(QObject*) {}
