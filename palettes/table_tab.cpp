// The table tab: the TABLE builder and the row and cell tags.
#include "palettes/table_tab.h"

#include "insert/message_box.h"
#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/table_tag.h"

#include <QLineEdit>
#include <QToolButton>

// Each control is appended to the bar as it is made, so the order of these calls is the order on
// screen.
TableTab::TableTab(PaletteHost& host, QWidget* parent)
    : PaletteTab(host, "ToolBarTable", parent)
{
    // Shared by the row and column fields. It only informs: the text reaches tableTag() as typed,
    // and a bad count is refused there.
    const QString countHint = QStringLiteral("自然数(1以上の整数)を入力してね");
    onClick(addToolButton(this, "ToolButtonTable1", QStringLiteral("TABLE"),
                          QStringLiteral("TABLE : 表のタグ"), "table"),
            &TableTab::ToolButtonTable1Click);
    addLabel(this, "LabelTable1", QStringLiteral("行"));
    EditTable1 = addEditField(this, "EditTable1", 25, countHint, QStringLiteral("1"));
    addLabel(this, "LabelTable1_1", QStringLiteral("列"));
    EditTable1_1 = addEditField(this, "EditTable1_1", 25, countHint, QStringLiteral("1"));
    CheckBoxTable1_2 = addCheckBox(this, "CheckBoxTable1_2", QStringLiteral("border"),
                                   QStringLiteral("表の枠の太さ"));
    // Set before the handler is connected, so this change does not call it.
    CheckBoxTable1_2->setChecked(true);
    EditTable1_2 = addEditField(this, "EditTable1_2", 25,
                                QStringLiteral("空白、または、0以上の整数を入力してね。"),
                                QStringLiteral("1"));
    onStateChange(CheckBoxTable1_2, &TableTab::CheckBoxTable1_2Click);
    // Called by hand to bring the border field in line with the box's start state, which no signal
    // has announced. EditTable1_2 must exist by now.
    CheckBoxTable1_2Click(CheckBoxTable1_2);
    CheckBoxTable1_3 = addCheckBox<ColourCheckBox>(this, "CheckBoxTable1_3", QStringLiteral("bgcolor"),
                                                   QStringLiteral("表の背景色"));
    // The handler is inherited from PaletteTab and serves the bordercolor box below as well.
    onStateChange(CheckBoxTable1_3, &TableTab::CheckBoxBody2Click);
    CheckBoxTable1_4 = addCheckBox<ColourCheckBox>(this, "CheckBoxTable1_4",
                                                   QStringLiteral("bordercolor"),
                                                   QStringLiteral("表の枠縁の色"));
    onStateChange(CheckBoxTable1_4, &TableTab::CheckBoxBody2Click);

    addDivider(this, "ToolButtonTableS1");
    // TR, TD and TH share one inherited handler, so this class has no code of its own for them.
    onClick(addToolButton(this, "ToolButtonTable2", QStringLiteral("TR"), QStringLiteral("表の行"), "tr"),
            &TableTab::ToolButtonTable2Click);
    addDivider(this, "ToolButtonTableS2");
    onClick(addToolButton(this, "ToolButtonTable3", QStringLiteral("TD"),
                          QStringLiteral("データのセル"), "td"),
            &TableTab::ToolButtonTable2Click);
    addDivider(this, "ToolButtonTableS3");
    onClick(addToolButton(this, "ToolButtonTable4", QStringLiteral("TH"),
                          QStringLiteral("見出しのセル"), "th"),
            &TableTab::ToolButtonTable2Click);
}

// Reads the controls at the moment of the click and lets tableTag() either build the text or give
// a reason for refusing. With the fields untouched it asks for 1 row, 1 column and a border of 1.
void TableTab::ToolButtonTable1Click(QObject*)
{
    TableAttributes attributes;
    attributes.border = optionValue(CheckBoxTable1_2, EditTable1_2->text());
    // The colours have no edit field: each is held by its own check box.
    attributes.bgcolor = heldColour(CheckBoxTable1_3);
    attributes.bordercolor = heldColour(CheckBoxTable1_4);
    const BuiltText table = tableTag(EditTable1->text(), EditTable1_1->text(), attributes);
    // Leaves before InsertSnippet(), so a refused table puts nothing in the document and the typed
    // values stay in the fields to be corrected.
    if (table.refused()) {
        showMessage(window(), table.refusal, Caption::InputError);
        return;
    }
    host().InsertSnippet(table.text);
}

// Works from the members and ignores its argument, which lets the constructor call it directly as
// well as through the signal.
void TableTab::CheckBoxTable1_2Click(QObject*)
{
    applyOptionBox(CheckBoxTable1_2, {EditTable1_2});
}
