// The tool bar every palette tab is, and the handlers several tabs share:
// buttons that need no option controls wrap the selection in a pair of tags
// named by the button's caption, or put a tag in its place.
#include "palettes/palette_tab.h"

#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "rules/tag_text.h"

PaletteTab::PaletteTab(PaletteHost& host, const char* name, QWidget* parent)
    : QToolBar(parent)
    , host_(host)
{
    setObjectName(QLatin1String(name));
    setIconSize(QSize(16, 16));
    setMovable(false);
    setFloatable(false);
}

void PaletteTab::ToolButtonChar1Click(QObject* Sender)
{
    host_.InsertSnippet(wrappedTag(captionOf(Sender), host_.SelText()));
}

void PaletteTab::ToolButtonSent2Click(QObject* Sender)
{
    host_.InsertSnippet(wrappedDiv(captionOf(Sender), host_.SelText()));
}

void PaletteTab::ToolButtonSent6Click(QObject* Sender)
{
    host_.InsertSnippet(singleTag(captionOf(Sender)));
}

void PaletteTab::ToolButtonTable2Click(QObject* Sender)
{
    host_.InsertSnippet(wrappedTag(captionOf(Sender), QString()));
}

void PaletteTab::CheckBoxBody2Click(QObject* Sender)
{
    if (auto* box = qobject_cast<ColourCheckBox*>(Sender))
        applyColourBox(box, host_);
}
