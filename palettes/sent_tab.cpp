// The text structure tab: headings, alignment blocks, paragraphs, breaks and rules.
#include "app/Unit1.h"

#include "app/palette.h"
#include "insert/option_controls.h"
#include "palettes/structure_tags.h"
#include "palettes/toolbar_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

void TForm1::buildSentTab(QToolBar* bar)
{
    ToolButtonSent1 = addToolButton(bar, "ToolButtonSent1", QStringLiteral("H"),
                                    QStringLiteral("見出しのタグ"), "heading", ButtonCursor::Hand);
    ToolButtonSent1->setEnabled(false);  // no heading before a level is chosen
    onClick(ToolButtonSent1, &TForm1::ToolButtonSent1Click);
    ComboBoxSent1 = addChoiceList(bar, "ComboBoxSent1",
                                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                  32, QStringLiteral("見出しのタグのLevel"));
    // Every choice counts, also the level that was already chosen.
    connect(ComboBoxSent1, &QComboBox::activated, this,
            [this] { ComboBoxSent1Change(ComboBoxSent1); });
    CheckBoxSent1 = addCheckBox(bar, "CheckBoxSent1", QStringLiteral("align"),
                                QStringLiteral("見出しの位置"));
    CheckBoxSent1->setCheckState(Qt::PartiallyChecked);
    CheckBoxSent1->setEnabled(false);
    ComboBoxSent1_1 = addChoiceList(bar, "ComboBoxSent1_1", alignItems(), 57,
                                    QStringLiteral("見出しのタグの文字位置"));
    onStateChange(CheckBoxSent1, &TForm1::CheckBoxSent1Click);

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

    onClick(addToolButton(bar, "ToolButtonSent5", QStringLiteral("P"),
                          QStringLiteral("Pタグ : 段落"), "paragraph", ButtonCursor::Hand),
            &TForm1::ToolButtonSent5Click);
    CheckBoxSent5 = addCheckBox(bar, "CheckBoxSent5", QStringLiteral("align"),
                                QStringLiteral("段落を構成する文章の位置"));
    ComboBoxSent5 = addChoiceList(bar, "ComboBoxSent5", alignItems(), 57, QString());
    onStateChange(CheckBoxSent5, &TForm1::CheckBoxSent5Click);
    addDivider(bar, "ToolButtonSentS3");

    onClick(addToolButton(bar, "ToolButtonSent6", QStringLiteral("BR"), QStringLiteral("改行"),
                          "br"),
            &TForm1::ToolButtonSent6Click);
    addDivider(bar, "ToolButtonSentS4");

    onClick(addToolButton(bar, "ToolButtonSent7", QStringLiteral("HR"), QStringLiteral("水平線"),
                          "hr"),
            &TForm1::ToolButtonSent7Click);
    CheckBoxSent7 = addCheckBox(bar, "CheckBoxSent7", QStringLiteral("align"),
                                QStringLiteral("水平線の位置"));
    ComboBoxSent7 = addChoiceList(bar, "ComboBoxSent7", alignItems(), 57, QString());
    onStateChange(CheckBoxSent7, &TForm1::CheckBoxSent7Click);
    CheckBoxSent7_1 = addCheckBox(bar, "CheckBoxSent7_1", QStringLiteral("size"),
                                  QStringLiteral("水平線の太さ"));
    EditSent7_1 = addEditField(bar, "EditSent7_1", 30,
                               QStringLiteral("水平線の太さを整数で入力してね"));
    onStateChange(CheckBoxSent7_1, &TForm1::CheckBoxSent7_1Click);
    CheckBoxSent7_2 = addCheckBox(bar, "CheckBoxSent7_2", QStringLiteral("width"),
                                  QStringLiteral("水平線の幅"));
    EditSent7_2 = addEditField(bar, "EditSent7_2", 30,
                               QStringLiteral("水平線の幅を整数または%で入力してね"));
    onStateChange(CheckBoxSent7_2, &TForm1::CheckBoxSent7_2Click);

    // The inputs start in the look of their boxes.
    CheckBoxSent1Click(CheckBoxSent1);
    CheckBoxSent5Click(CheckBoxSent5);
    CheckBoxSent7Click(CheckBoxSent7);
    CheckBoxSent7_1Click(CheckBoxSent7_1);
    CheckBoxSent7_2Click(CheckBoxSent7_2);
}

void TForm1::ComboBoxSent1Change(QObject*)
{
    if (ComboBoxSent1->currentIndex() < 0)
        return;
    ToolButtonSent1->setEnabled(true);
    CheckBoxSent1->setEnabled(true);
    // From now on a click only checks and unchecks; grey was the start state.
    CheckBoxSent1->setCheckState(Qt::Unchecked);
    CheckBoxSent1->setTristate(false);
}

void TForm1::ToolButtonSent1Click(QObject* Sender)
{
    InsertSnippet(headingTag(captionOf(Sender), ComboBoxSent1->currentText(),
                             optionValue(CheckBoxSent1, ComboBoxSent1_1->currentText()),
                             SelText()));
}

void TForm1::ToolButtonSent5Click(QObject* Sender)
{
    InsertSnippet(paragraphTag(captionOf(Sender),
                               optionValue(CheckBoxSent5, ComboBoxSent5->currentText()),
                               SelText()));
}

void TForm1::ToolButtonSent7Click(QObject* Sender)
{
    InsertSnippet(ruleTag(captionOf(Sender), optionValue(CheckBoxSent7, ComboBoxSent7->currentText()),
                          optionValue(CheckBoxSent7_1, EditSent7_1->text()),
                          optionValue(CheckBoxSent7_2, EditSent7_2->text())));
}

void TForm1::CheckBoxSent1Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent1, {ComboBoxSent1_1}))
        selectIfNone(ComboBoxSent1_1, 0);
}

void TForm1::CheckBoxSent5Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent5, {ComboBoxSent5}))
        selectIfNone(ComboBoxSent5, 0);
}

void TForm1::CheckBoxSent7Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent7, {ComboBoxSent7}))
        selectIfNone(ComboBoxSent7, 0);
}

void TForm1::CheckBoxSent7_1Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent7_1, {EditSent7_1}))
        fillIfEmpty(EditSent7_1, QStringLiteral("1"));
}

void TForm1::CheckBoxSent7_2Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent7_2, {EditSent7_2}))
        fillIfEmpty(EditSent7_2, QStringLiteral("100%"));
}
