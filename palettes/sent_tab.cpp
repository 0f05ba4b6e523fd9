// The text structure tab: headings, alignment blocks, paragraphs, breaks and rules.
#include "app/Unit1.h"

#include "app/palette.h"

#include <QToolBar>
#include <QToolButton>

void TForm1::buildSentTab(QToolBar* bar)
{
    addDivider(bar, "ToolButtonSentS1");
    onClick(addToolButton(bar, "ToolButtonSent2", QStringLiteral("DIV align=left"),
                          QStringLiteral("左構え"), "div_left", ButtonCursor::Hand),
            &TForm1::ToolButtonSent2Click);
    onClick(addToolButton(bar, "ToolButtonSent3", QStringLiteral("CENTER"),
                          QStringLiteral("中央構え"), "center", ButtonCursor::Hand),
            &TForm1::ToolButtonChar1Click);
    onClick(addToolButton(bar, "ToolButtonSent4", QStringLiteral("DIV align=right"),
                          QStringLiteral("右構え"), "div_right", ButtonCursor::Hand),
            &TForm1::ToolButtonSent2Click);
    addDivider(bar, "ToolButtonSentS2");
    addDivider(bar, "ToolButtonSentS3");
    onClick(addToolButton(bar, "ToolButtonSent6", QStringLiteral("BR"), QStringLiteral("改行"),
                          "br"),
            &TForm1::ToolButtonSent6Click);
    addDivider(bar, "ToolButtonSentS4");
}

void TForm1::ComboBoxSent1Change(QObject*) {}
void TForm1::ToolButtonSent1Click(QObject*) {}
void TForm1::ToolButtonSent5Click(QObject*) {}
void TForm1::ToolButtonSent7Click(QObject*) {}
void TForm1::CheckBoxSent1Click(QObject*) {}
void TForm1::CheckBoxSent5Click(QObject*) {}
void TForm1::CheckBoxSent7Click(QObject*) {}
void TForm1::CheckBoxSent7_1Click(QObject*) {}
void TForm1::CheckBoxSent7_2Click(QObject*) {}
