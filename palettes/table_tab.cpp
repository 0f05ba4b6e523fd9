// The table tab: the TABLE builder and the row and cell tags.
#include "app/Unit1.h"

#include "app/palette.h"

#include <QToolBar>
#include <QToolButton>

void TForm1::buildTableTab(QToolBar* bar)
{
    addDivider(bar, "ToolButtonTableS1");
    onClick(addToolButton(bar, "ToolButtonTable2", QStringLiteral("TR"), QStringLiteral("表の行"), "tr"),
            &TForm1::ToolButtonTable2Click);
    addDivider(bar, "ToolButtonTableS2");
    onClick(addToolButton(bar, "ToolButtonTable3", QStringLiteral("TD"),
                          QStringLiteral("データのセル"), "td"),
            &TForm1::ToolButtonTable2Click);
    addDivider(bar, "ToolButtonTableS3");
    onClick(addToolButton(bar, "ToolButtonTable4", QStringLiteral("TH"),
                          QStringLiteral("見出しのセル"), "th"),
            &TForm1::ToolButtonTable2Click);
}

void TForm1::ToolButtonTable1Click(QObject*) {}
void TForm1::CheckBoxTable1_2Click(QObject*) {}
