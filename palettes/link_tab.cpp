// The link and image tab: the A and IMG buttons, each with its option box.
#include "app/Unit1.h"

#include "app/palette.h"
#include "insert/option_controls.h"
#include "palettes/link_tags.h"
#include "palettes/toolbar_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

void TForm1::buildLinkTab(QToolBar* bar)
{
    onClick(addToolButton(bar, "ToolButtonLink1", QStringLiteral("A"),
                          QStringLiteral("Aタグ : 他のページなどへのリンク"), "link", ButtonCursor::Hand),
            &TForm1::ToolButtonLink1Click);
    CheckBoxLink1 = addCheckBox(bar, "CheckBoxLink1", QStringLiteral("target"),
                                QStringLiteral("リンク先を表示する目標フレームの指定"));
    onStateChange(CheckBoxLink1, &TForm1::CheckBoxLink1Click);
    ComboBoxLink1 = new QComboBox(bar);
    placeOnBar(bar, ComboBoxLink1, "ComboBoxLink1", QString(), 90);
    ComboBoxLink1->setEditable(true);
    ComboBoxLink1->setInsertPolicy(QComboBox::NoInsert);  // a typed name is not kept as an item
    ComboBoxLink1->addItems({QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                             QStringLiteral("_parent")});
    ComboBoxLink1->setCurrentIndex(-1);
    setOptionLook(ComboBoxLink1, false);
    addDivider(bar, "ToolButtonLinkS1");

    onClick(addToolButton(bar, "ToolButtonLink2", QStringLiteral("IMG"),
                          QStringLiteral("IMGタグ : 画像の貼り付け"), "image"),
            &TForm1::ToolButtonLink2Click);
    CheckBoxLink2 = addCheckBox(bar, "CheckBoxLink2", QStringLiteral("alt"),
                                QStringLiteral("画像のタイトル"));
    onStateChange(CheckBoxLink2, &TForm1::CheckBoxLink2Click);
    EditLink2 = addEditField(bar, "EditLink2", 150,
                             QStringLiteral("表示したい画像のタイトルを入力してね"));
    setOptionLook(EditLink2, false);
    addDivider(bar, "ToolButtonLinkS2");
}

void TForm1::ToolButtonLink1Click(QObject* Sender)
{
    const PathChoice choice = ChoosePath();
    if (choice.outcome != PathOutcome::Chosen)
        return;
    std::optional<QString> target;
    if (CheckBoxLink1->isChecked())
        target = ComboBoxLink1->currentText();
    InsertSnippet(linkTag(captionOf(Sender), choice.path, target, SelText()));
}

void TForm1::ToolButtonLink2Click(QObject* Sender)
{
    const PathChoice choice = ChoosePath();
    if (choice.outcome != PathOutcome::Chosen)
        return;
    std::optional<QString> alt;
    if (CheckBoxLink2->isChecked())
        alt = EditLink2->text();
    InsertSnippet(imageTag(captionOf(Sender), choice.path, alt));
}

void TForm1::CheckBoxLink1Click(QObject*)
{
    applyOptionBox(CheckBoxLink1, {ComboBoxLink1});
}

void TForm1::CheckBoxLink2Click(QObject*)
{
    applyOptionBox(CheckBoxLink2, {EditLink2});
}
