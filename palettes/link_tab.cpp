// The link and image tab: the A and IMG buttons, each with its option box.
#include "palettes/link_tab.h"

#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/link_tags.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

LinkTab::LinkTab(PaletteHost& host, QWidget* parent)
    : PaletteTab(host, "ToolBarLink", parent)
{
    onClick(addToolButton(this, "ToolButtonLink1", QStringLiteral("A"),
                          QStringLiteral("Aタグ : 他のページなどへのリンク"), "link", ButtonCursor::Hand),
            &LinkTab::ToolButtonLink1Click);
    CheckBoxLink1 = addCheckBox(this, "CheckBoxLink1", QStringLiteral("target"),
                                QStringLiteral("リンク先を表示する目標フレームの指定"));
    onStateChange(CheckBoxLink1, &LinkTab::CheckBoxLink1Click);
    ComboBoxLink1 = new QComboBox(this);
    placeOnBar(this, ComboBoxLink1, "ComboBoxLink1", QString(), 90);
    // Must come before the next step: a combo box has no line edit, and lineEdit() returns null,
    // until it is editable.
    ComboBoxLink1->setEditable(true);
    liftLengthLimit(ComboBoxLink1->lineEdit());
    ComboBoxLink1->setInsertPolicy(QComboBox::NoInsert);  // a typed name is not kept as an item
    ComboBoxLink1->addItems({QStringLiteral("_blank"), QStringLiteral("_self"), QStringLiteral("_top"),
                             QStringLiteral("_parent")});
    // Adding items to an empty box selects the first one. Without this reset "_blank" would stand
    // in the field before anybody chose it.
    ComboBoxLink1->setCurrentIndex(-1);
    setOptionLook(ComboBoxLink1, false);
    addDivider(this, "ToolButtonLinkS1");

    onClick(addToolButton(this, "ToolButtonLink2", QStringLiteral("IMG"),
                          QStringLiteral("IMGタグ : 画像の貼り付け"), "image"),
            &LinkTab::ToolButtonLink2Click);
    CheckBoxLink2 = addCheckBox(this, "CheckBoxLink2", QStringLiteral("alt"),
                                QStringLiteral("画像のタイトル"));
    onStateChange(CheckBoxLink2, &LinkTab::CheckBoxLink2Click);
    EditLink2 = addEditField(this, "EditLink2", 150,
                             QStringLiteral("表示したい画像のタイトルを入力してね"));
    setOptionLook(EditLink2, false);
    addDivider(this, "ToolButtonLinkS2");
}

// Asks for the path first and builds the tag only afterwards. Cancelled and Stopped both end here,
// so the document is not touched without a path.
void LinkTab::ToolButtonLink1Click(QObject* Sender)
{
    const PathChoice choice = host().ChoosePath();
    if (choice.outcome != PathOutcome::Chosen)
        return;
    // An unset target and an empty one are different values: the first means the box is clear, the
    // second that it is checked with nothing entered. linkTag() gets to see which it is.
    std::optional<QString> target;
    // currentText() is the text in the field, so a typed frame name such as "main" counts although
    // it is not in the list.
    if (CheckBoxLink1->isChecked())
        target = ComboBoxLink1->currentText();
    host().InsertSnippet(linkTag(captionOf(Sender), choice.path, target, host().SelText()));
}

// Same course as the link button, except that the selection is not handed to imageTag(): the image
// tag is built from the path and the optional alt text alone.
void LinkTab::ToolButtonLink2Click(QObject* Sender)
{
    const PathChoice choice = host().ChoosePath();
    if (choice.outcome != PathOutcome::Chosen)
        return;
    std::optional<QString> alt;
    if (CheckBoxLink2->isChecked())
        alt = EditLink2->text();
    host().InsertSnippet(imageTag(captionOf(Sender), choice.path, alt));
}

void LinkTab::CheckBoxLink1Click(QObject*)
{
    // The result is ignored because there is no preset here: a target checked for the first time
    // starts with an empty field, and text entered before is left to stand.
    applyOptionBox(CheckBoxLink1, {ComboBoxLink1});
}

void LinkTab::CheckBoxLink2Click(QObject*)
{
    applyOptionBox(CheckBoxLink2, {EditLink2});
}
