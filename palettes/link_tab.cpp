// The link and image tab.
#include "app/Unit1.h"

#include <QToolBar>

void TForm1::buildLinkTab(QToolBar*) {}
void TForm1::ToolButtonLink1Click(QObject*) {}
void TForm1::ToolButtonLink2Click(QObject*) {}
void TForm1::CheckBoxLink1Click(QObject*) {}
void TForm1::CheckBoxLink2Click(QObject*) {}
