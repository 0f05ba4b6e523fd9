// The list tab: ordered and bullet list builders and the single item tag.
#include "app/Unit1.h"

#include "app/palette.h"

#include <QToolBar>
#include <QToolButton>

void TForm1::buildListTab(QToolBar* bar)
{
    addDivider(bar, "ToolButton1");
    onClick(addToolButton(bar, "ToolButtonList9", QStringLiteral("LI"),
                          QStringLiteral("LIタグ : LIの追加"), "li"),
            &TForm1::ToolButtonSent6Click);
}

void TForm1::ToolButtonList1Click(QObject*) {}
void TForm1::ToolButtonList6Click(QObject*) {}
