// The character tab: wrapping buttons, then the FONT builder.
#include "app/Unit1.h"

#include "app/palette.h"

#include <QToolBar>
#include <QToolButton>

void TForm1::buildCharTab(QToolBar* bar)
{
    struct Button { const char* name; const char* caption; const char* hint; const char* icon; };
    const Button buttons[] = {
        {"ToolButtonChar1", "B", "太字", "bold"},
        {"ToolButtonChar2", "I", "斜体", "italic"},
        {"ToolButtonChar3", "U", "下線", "underline"},
        {"ToolButtonChar4", "S", "打ち消し線", "strike"},
        {"ToolButtonChar5", "BIG", "大きい字", "big"},
        {"ToolButtonChar6", "SMALL", "小さい字", "small"},
        {"ToolButtonChar7", "SUB", "下付文字", "sub"},
        {"ToolButtonChar8", "SUP", "上付文字", "sup"},
        {"ToolButtonChar9", "EM", "強調", "em"},
        {"ToolButtonChar10", "STRONG", "EMよりさらに強調", "strong"},
    };
    for (const Button& b : buttons) {
        if (QByteArray(b.name) == "ToolButtonChar9")
            addDivider(bar, "ToolButtonCharS1");
        onClick(addToolButton(bar, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon, ButtonCursor::Hand),
                &TForm1::ToolButtonChar1Click);
    }
    addDivider(bar, "ToolButtonCharS2");
}

void TForm1::ToolButtonChar11Click(QObject*) {}
void TForm1::CheckBoxFont1Click(QObject*) {}
void TForm1::CheckBoxFont3Click(QObject*) {}
void TForm1::ButtonFont3Click(QObject*) {}
