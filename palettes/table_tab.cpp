// The table tab: the TABLE builder and the row and cell tags.
#include "app/Unit1.h"

#include "app/message_box.h"
#include "app/palette.h"
#include "insert/option_controls.h"
#include "palettes/table_tag.h"
#include "palettes/toolbar_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

void TForm1::buildTableTab(QToolBar* bar)
{
    const QString countHint = QStringLiteral("自然数(1以上の整数)を入力してね");
    onClick(addToolButton(bar, "ToolButtonTable1", QStringLiteral("TABLE"),
                          QStringLiteral("TABLE : 表のタグ"), "table"),
            &TForm1::ToolButtonTable1Click);
    addLabel(bar, "LabelTable1", QStringLiteral("行"));
    EditTable1 = addEditField(bar, "EditTable1", 25, countHint, QStringLiteral("1"));
    addLabel(bar, "LabelTable1_1", QStringLiteral("列"));
    EditTable1_1 = addEditField(bar, "EditTable1_1", 25, countHint, QStringLiteral("1"));
    CheckBoxTable1_2 = addCheckBox(bar, "CheckBoxTable1_2", QStringLiteral("border"),
                                   QStringLiteral("表の枠の太さ"));
    CheckBoxTable1_2->setChecked(true);
    EditTable1_2 = addEditField(bar, "EditTable1_2", 25,
                                QStringLiteral("空白、または、0以上の整数を入力してね。"),
                                QStringLiteral("1"));
    onStateChange(CheckBoxTable1_2, &TForm1::CheckBoxTable1_2Click);
    CheckBoxTable1_2Click(CheckBoxTable1_2);
    CheckBoxTable1_3 = addCheckBox<ColourCheckBox>(bar, "CheckBoxTable1_3", QStringLiteral("bgcolor"),
                                                   QStringLiteral("表の背景色"));
    onStateChange(CheckBoxTable1_3, &TForm1::CheckBoxBody2Click);
    CheckBoxTable1_4 = addCheckBox<ColourCheckBox>(bar, "CheckBoxTable1_4",
                                                   QStringLiteral("bordercolor"),
                                                   QStringLiteral("表の枠縁の色"));
    onStateChange(CheckBoxTable1_4, &TForm1::CheckBoxBody2Click);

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

void TForm1::ToolButtonTable1Click(QObject*)
{
    TableAttributes attributes;
    attributes.border = optionValue(CheckBoxTable1_2, EditTable1_2->text());
    attributes.bgcolor = heldColour(CheckBoxTable1_3);
    attributes.bordercolor = heldColour(CheckBoxTable1_4);
    const BuiltText table = tableTag(EditTable1->text(), EditTable1_1->text(), attributes);
    if (table.refused()) {
        showMessage(this, table.refusal, Caption::InputError);
        return;
    }
    InsertSnippet(table.text);
}

void TForm1::CheckBoxTable1_2Click(QObject*)
{
    applyOptionBox(CheckBoxTable1_2, {EditTable1_2});
}
