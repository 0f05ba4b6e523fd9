// The character tab: wrapping buttons, then the FONT builder.
#include "palettes/char_tab.h"

#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/Unit3.h"
#include "palettes/font_list.h"
#include "palettes/toolbar_controls.h"
#include "rules/font_tag.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

// Copies the captions in row order, so a position in the result equals the index in the box.
// ButtonFont3Click relies on this when it takes a row from the viewer back as an index.
QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    items.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

} // namespace

// The viewer function is only stored here; the first call comes in ButtonFont3Click, when the
// window it returns can exist.
CharTab::CharTab(PaletteHost& host, std::function<TFormkerno*()> fontViewer, QWidget* parent)
    : PaletteTab(host, "ToolBarChar", parent)
    , fontViewer_(std::move(fontViewer))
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
        // The ninth button opens the second group, so the divider goes on the bar just before it.
        // QByteArray compares the characters; a plain == between two char pointers would compare
        // addresses.
        if (QByteArray(b.name) == "ToolButtonChar9")
            addDivider(this, "ToolButtonCharS1");
        // All ten buttons share the inherited wrapping handler, which takes the tag from the
        // caption: a click on "B" passes "B" and the selection to wrappedTag(). Changing a caption
        // therefore changes the tag.
        onClick(addToolButton(this, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon, ButtonCursor::Hand),
                &CharTab::ToolButtonChar1Click);
    }
    addDivider(this, "ToolButtonCharS2");

    ToolButtonChar11 = addToolButton(this, "ToolButtonChar11", QStringLiteral("FONT"),
                                     QStringLiteral("FONTタグ : 文字のカスタマイズ"), "font",
                                     ButtonCursor::Hand);
    onClick(ToolButtonChar11, &CharTab::ToolButtonChar11Click);

    CheckBoxFont1 = addCheckBox(this, "CheckBoxFont1", QStringLiteral("size"),
                                QStringLiteral("文字の大きさ"));
    onStateChange(CheckBoxFont1, &CharTab::CheckBoxFont1Click);
    ComboBoxFont1 = addChoiceList(this, "ComboBoxFont1",
                                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("7")},
                                  35, QString());
    // No state change has reached CheckBoxFont1Click yet, so the starting look is set by hand.
    setOptionLook(ComboBoxFont1, false);

    CheckBoxFont2 = addCheckBox<ColourCheckBox>(this, "CheckBoxFont2", QStringLiteral("color"),
                                                QStringLiteral("文字の色"));
    onStateChange(CheckBoxFont2, &CharTab::CheckBoxFont2Click);

    CheckBoxFont3 = addCheckBox(this, "CheckBoxFont3", QStringLiteral("face"),
                                QStringLiteral("文字の書体"));
    onStateChange(CheckBoxFont3, &CharTab::CheckBoxFont3Click);
    // Filled on the first check of "face": reading the fonts is slow.
    ComboBoxFont3 = addChoiceList(this, "ComboBoxFont3", {}, 120, QString());
    setOptionLook(ComboBoxFont3, false);
    ButtonFont3 = new QPushButton(QStringLiteral("..."), this);
    // Narrow, but wide enough for its three dots to show.
    placeOnBar(this, ButtonFont3, "ButtonFont3", QString(), 16);
    ButtonFont3->setFixedHeight(22);
    // Starts off like the face list; CheckBoxFont3Click switches the two together from then on.
    ButtonFont3->setEnabled(false);
    onClick(ButtonFont3, &CharTab::ButtonFont3Click);
}

// Gathers the three options and leaves the writing to fontTag(). The attribute names are the
// captions of the boxes, so renaming a box renames its attribute. A size or face whose box is not
// checked is never assigned and keeps the default of FontAttributes.
void CharTab::ToolButtonChar11Click(QObject* Sender)
{
    FontAttributes attributes;
    attributes.sizeName = CheckBoxFont1->text();
    attributes.colourName = CheckBoxFont2->text();
    attributes.faceName = CheckBoxFont3->text();
    // Rows 0 to 6 hold the sizes 1 to 7, so row 3 gives 3 + 1 = 4. This holds only while the list
    // keeps those entries in that order.
    if (CheckBoxFont1->checkState() == Qt::Checked)
        attributes.size = ComboBoxFont1->currentIndex() + 1;
    attributes.colour = heldColour(CheckBoxFont2);
    if (CheckBoxFont3->checkState() == Qt::Checked)
        attributes.face = ComboBoxFont3->currentText();  // empty when nothing is selected
    host().InsertSnippet(fontTag(captionOf(Sender), attributes, host().SelText()));
}

void CharTab::CheckBoxFont1Click(QObject*)
{
    // Row 3 is size 4. The preset is tried only when the option goes on, so unchecking does not
    // touch the row.
    if (applyOptionBox(CheckBoxFont1, {ComboBoxFont1}))
        selectIfNone(ComboBoxFont1, 3);
}

// The font tab has its own handler; it does exactly what the other colour
// boxes do.
void CharTab::CheckBoxFont2Click(QObject* Sender)
{
    // Sender has to be passed on: the shared handler casts it to ColourCheckBox and does nothing
    // when the cast fails.
    CheckBoxBody2Click(Sender);
}

// The order matters: the list must be filled before a preset row can be looked up in it, and the
// lookup result is a row of exactly these items.
void CharTab::CheckBoxFont3Click(QObject*)
{
    const bool on = applyOptionBox(CheckBoxFont3, {ComboBoxFont3});
    ButtonFont3->setEnabled(on);  // the button keeps its colour
    if (!on)
        return;
    // An empty box means the fonts were not read yet. Later checks skip the slow read; if the read
    // gave no fonts, the next check tries again.
    if (ComboBoxFont3->count() == 0) {
        ComboBoxFont3->addItems(screenFonts());
        // Without this reset the first font would count as a choice already made, and the preset
        // below would not be applied.
        ComboBoxFont3->setCurrentIndex(-1);  // adding items selects the first
    }
    // A choice made earlier stays.
    selectIfNone(ComboBoxFont3, presetFontIndex(itemsOf(ComboBoxFont3)));
}

void CharTab::ButtonFont3Click(QObject*)
{
    // Asked for at each click and may be null, in which case the click does nothing.
    TFormkerno* viewer = fontViewer_();
    if (!viewer)
        return;
    // With no choice yet the viewer opens with nothing selected and the
    // sample in the font it had.
    viewer->setFonts(itemsOf(ComboBoxFont3), ComboBoxFont3->currentIndex());
    // exec() blocks until the viewer closes. Any result but Accepted leaves the face box as it
    // was.
    if (viewer->exec() != QDialog::Accepted)
        return;
    // OK can be pressed with no row selected, which gives -1. Passing that on would clear the font
    // already chosen in the box, so it is skipped.
    const int row = viewer->chosenFont();
    if (row >= 0)
        ComboBoxFont3->setCurrentIndex(row);
}
