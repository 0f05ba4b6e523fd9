// The character tab: wrapping buttons, then the FONT builder.
#include "app/Unit1.h"

#include "app/forms.h"
#include "app/palette.h"
#include "insert/option_controls.h"
#include "palettes/Unit3.h"
#include "palettes/font_list.h"
#include "palettes/font_tag.h"
#include "palettes/toolbar_controls.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    items.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// The viewer's choice: the selected row, -1 when none. A row that is only
// current (focus came in by Tab) is not a choice.
int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

} // namespace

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

    ToolButtonChar11 = addToolButton(bar, "ToolButtonChar11", QStringLiteral("FONT"),
                                     QStringLiteral("FONTタグ : 文字のカスタマイズ"), "font",
                                     ButtonCursor::Hand);
    onClick(ToolButtonChar11, &TForm1::ToolButtonChar11Click);

    CheckBoxFont1 = addCheckBox(bar, "CheckBoxFont1", QStringLiteral("size"),
                                QStringLiteral("文字の大きさ"));
    onStateChange(CheckBoxFont1, &TForm1::CheckBoxFont1Click);
    ComboBoxFont1 = addChoiceList(bar, "ComboBoxFont1",
                                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                   QStringLiteral("7")},
                                  35, QString());
    setOptionLook(ComboBoxFont1, false);

    CheckBoxFont2 = addCheckBox<ColourCheckBox>(bar, "CheckBoxFont2", QStringLiteral("color"),
                                                QStringLiteral("文字の色"));
    onStateChange(CheckBoxFont2, &TForm1::CheckBoxFont2Click);

    CheckBoxFont3 = addCheckBox(bar, "CheckBoxFont3", QStringLiteral("face"),
                                QStringLiteral("文字の書体"));
    onStateChange(CheckBoxFont3, &TForm1::CheckBoxFont3Click);
    // Filled on the first check of "face": reading the fonts is slow.
    ComboBoxFont3 = addChoiceList(bar, "ComboBoxFont3", {}, 120, QString());
    setOptionLook(ComboBoxFont3, false);
    ButtonFont3 = new QPushButton(QStringLiteral("..."), bar);
    // Narrow, but wide enough for its three dots to show.
    placeOnBar(bar, ButtonFont3, "ButtonFont3", QString(), 16);
    ButtonFont3->setFixedHeight(22);
    ButtonFont3->setEnabled(false);
    onClick(ButtonFont3, &TForm1::ButtonFont3Click);
}

void TForm1::ToolButtonChar11Click(QObject* Sender)
{
    FontAttributes attributes;
    attributes.sizeName = CheckBoxFont1->text();
    attributes.colourName = CheckBoxFont2->text();
    attributes.faceName = CheckBoxFont3->text();
    if (CheckBoxFont1->checkState() == Qt::Checked)
        attributes.size = ComboBoxFont1->currentIndex() + 1;
    const auto* colourBox = qobject_cast<const ColourCheckBox*>(CheckBoxFont2);
    if (CheckBoxFont2->checkState() == Qt::Checked && colourBox && colourBox->colour().isValid())
        attributes.colour = colourBox->colour();
    if (CheckBoxFont3->checkState() == Qt::Checked)
        attributes.face = ComboBoxFont3->currentText();  // empty when nothing is selected
    InsertSnippet(fontTag(captionOf(Sender), attributes, SelText()));
}

void TForm1::CheckBoxFont1Click(QObject*)
{
    if (applyOptionBox(CheckBoxFont1, {ComboBoxFont1}))
        selectIfNone(ComboBoxFont1, 3);
}

void TForm1::CheckBoxFont3Click(QObject*)
{
    const bool on = applyOptionBox(CheckBoxFont3, {ComboBoxFont3});
    ButtonFont3->setEnabled(on);  // the button keeps its colour
    if (!on)
        return;
    if (ComboBoxFont3->count() == 0) {
        ComboBoxFont3->addItems(screenFonts());
        ComboBoxFont3->setCurrentIndex(-1);  // adding items selects the first
    }
    // A choice made earlier stays.
    selectIfNone(ComboBoxFont3, presetFontIndex(itemsOf(ComboBoxFont3)));
}

void TForm1::ButtonFont3Click(QObject*)
{
    if (!Formkerno)
        return;
    const int chosen = ComboBoxFont3->currentIndex();
    Formkerno->ListBox1->clear();
    Formkerno->ListBox1->addItems(itemsOf(ComboBoxFont3));
    if (chosen >= 0) {
        Formkerno->ListBox1->setCurrentRow(chosen);
        QFont sample = Formkerno->Memo1->font();
        sample.setFamily(ComboBoxFont3->itemText(chosen));
        Formkerno->Memo1->setFont(sample);
    }
    // With no choice yet the viewer opens with nothing selected and the
    // sample in the font it had.
    if (Formkerno->exec() != QDialog::Accepted)
        return;
    const int row = selectedRow(Formkerno->ListBox1);
    if (row >= 0)
        ComboBoxFont3->setCurrentIndex(row);
}
