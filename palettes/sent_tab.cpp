// The text structure tab: headings, alignment blocks, paragraphs, breaks and rules.
#include "palettes/sent_tab.h"

#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/structure_tags.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

// Makes the controls in bar order, left to right, and ends by running the option handlers once.
// Those calls use the inputs, so they must stay below the creation of every control.
SentTab::SentTab(PaletteHost& host, QWidget* parent)
    : PaletteTab(host, "ToolBarSent", parent)
{
    ToolButtonSent1 = addToolButton(this, "ToolButtonSent1", QStringLiteral("H"),
                                    QStringLiteral("見出しのタグ"), "heading", ButtonCursor::Hand);
    ToolButtonSent1->setEnabled(false);  // no heading before a level is chosen
    onClick(ToolButtonSent1, &SentTab::ToolButtonSent1Click);
    ComboBoxSent1 = addChoiceList(this, "ComboBoxSent1",
                                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                  32, QStringLiteral("見出しのタグのLevel"));
    // Every choice counts, also the level that was already chosen.
    connect(ComboBoxSent1, &QComboBox::activated, this,
            [this] { ComboBoxSent1Change(ComboBoxSent1); });
    CheckBoxSent1 = addCheckBox(this, "CheckBoxSent1", QStringLiteral("align"),
                                QStringLiteral("見出しの位置"));
    // Setting the grey state also turns on tristate in Qt, which ComboBoxSent1Change has to undo.
    // The handler is connected only further down, so this change does not call it while
    // ComboBoxSent1_1 is still null.
    CheckBoxSent1->setCheckState(Qt::PartiallyChecked);
    CheckBoxSent1->setEnabled(false);
    ComboBoxSent1_1 = addChoiceList(this, "ComboBoxSent1_1", alignItems(), 57,
                                    QStringLiteral("見出しのタグの文字位置"));
    onStateChange(CheckBoxSent1, &SentTab::CheckBoxSent1Click);

    addDivider(this, "ToolButtonSentS1");
    // The caption is the complete opening tag, attribute included, so this button needs the DIV
    // handler rather than the plain wrapping one.
    onClick(addToolButton(this, "ToolButtonSent2", QStringLiteral("DIV align=left"),
                          QStringLiteral("左構え"), "div_left", ButtonCursor::Hand),
            &SentTab::ToolButtonSent2Click);
    // CENTER has no attribute in its caption, so the plain wrapping handler does; the DIV buttons
    // on either side cannot use it.
    onClick(addToolButton(this, "ToolButtonSent3", QStringLiteral("CENTER"),
                          QStringLiteral("中央構え"), "center", ButtonCursor::Hand),
            &SentTab::ToolButtonChar1Click);
    onClick(addToolButton(this, "ToolButtonSent4", QStringLiteral("DIV align=right"),
                          QStringLiteral("右構え"), "div_right", ButtonCursor::Hand),
            &SentTab::ToolButtonSent2Click);
    addDivider(this, "ToolButtonSentS2");

    onClick(addToolButton(this, "ToolButtonSent5", QStringLiteral("P"),
                          QStringLiteral("Pタグ : 段落"), "paragraph", ButtonCursor::Hand),
            &SentTab::ToolButtonSent5Click);
    CheckBoxSent5 = addCheckBox(this, "CheckBoxSent5", QStringLiteral("align"),
                                QStringLiteral("段落を構成する文章の位置"));
    ComboBoxSent5 = addChoiceList(this, "ComboBoxSent5", alignItems(), 57, QString());
    onStateChange(CheckBoxSent5, &SentTab::CheckBoxSent5Click);
    addDivider(this, "ToolButtonSentS3");

    onClick(addToolButton(this, "ToolButtonSent6", QStringLiteral("BR"), QStringLiteral("改行"),
                          "br"),
            &SentTab::ToolButtonSent6Click);
    addDivider(this, "ToolButtonSentS4");

    onClick(addToolButton(this, "ToolButtonSent7", QStringLiteral("HR"), QStringLiteral("水平線"),
                          "hr"),
            &SentTab::ToolButtonSent7Click);
    CheckBoxSent7 = addCheckBox(this, "CheckBoxSent7", QStringLiteral("align"),
                                QStringLiteral("水平線の位置"));
    ComboBoxSent7 = addChoiceList(this, "ComboBoxSent7", alignItems(), 57, QString());
    onStateChange(CheckBoxSent7, &SentTab::CheckBoxSent7Click);
    CheckBoxSent7_1 = addCheckBox(this, "CheckBoxSent7_1", QStringLiteral("size"),
                                  QStringLiteral("水平線の太さ"));
    EditSent7_1 = addEditField(this, "EditSent7_1", 30,
                               QStringLiteral("水平線の太さを整数で入力してね"));
    onStateChange(CheckBoxSent7_1, &SentTab::CheckBoxSent7_1Click);
    CheckBoxSent7_2 = addCheckBox(this, "CheckBoxSent7_2", QStringLiteral("width"),
                                  QStringLiteral("水平線の幅"));
    EditSent7_2 = addEditField(this, "EditSent7_2", 30,
                               QStringLiteral("水平線の幅を整数または%で入力してね"));
    onStateChange(CheckBoxSent7_2, &SentTab::CheckBoxSent7_2Click);

    // The inputs start in the look of their boxes.
    CheckBoxSent1Click(CheckBoxSent1);
    // Connecting a signal does not run its slot, and these boxes have not changed since they were
    // connected. Without the direct calls the inputs would keep their default look until the first
    // click.
    CheckBoxSent5Click(CheckBoxSent5);
    CheckBoxSent7Click(CheckBoxSent7);
    CheckBoxSent7_1Click(CheckBoxSent7_1);
    CheckBoxSent7_2Click(CheckBoxSent7_2);
}

// Opens up the heading controls once a level exists. It runs on every choice, so choosing a level
// again, even the same one, also unchecks align. The alignment row itself is not touched here and
// is there again when the box is next checked.
void SentTab::ComboBoxSent1Change(QObject*)
{
    // With no level selected the heading button must stay off, since ToolButtonSent1Click would
    // pass an empty level.
    if (ComboBoxSent1->currentIndex() < 0)
        return;
    ToolButtonSent1->setEnabled(true);
    CheckBoxSent1->setEnabled(true);
    // From now on a click only checks and unchecks; grey was the start state.
    CheckBoxSent1->setCheckState(Qt::Unchecked);
    // Without this a click would go on cycling through the grey state as well, because setting
    // grey in the constructor switched tristate on.
    CheckBoxSent1->setTristate(false);
}

// The caption and the level travel separately: "H" and "2" for a second-level heading. The button
// is enabled only after a level was chosen, so no check for an empty level is needed here.
void SentTab::ToolButtonSent1Click(QObject* Sender)
{
    host().InsertSnippet(headingTag(captionOf(Sender), ComboBoxSent1->currentText(),
                                    optionValue(CheckBoxSent1, ComboBoxSent1_1->currentText()),
                                    host().SelText()));
}

// The alignment text is read in any case; optionValue() gets the box along with it so that the box
// decides whether it counts.
void SentTab::ToolButtonSent5Click(QObject* Sender)
{
    host().InsertSnippet(paragraphTag(captionOf(Sender),
                                      optionValue(CheckBoxSent5, ComboBoxSent5->currentText()),
                                      host().SelText()));
}

// A rule encloses nothing, so the selection is not passed on. The three options are independent of
// each other, and each has its own box.
void SentTab::ToolButtonSent7Click(QObject* Sender)
{
    // The order is align, size, width. All three values come from optionValue(), so the compiler
    // would not notice two of them swapped.
    host().InsertSnippet(ruleTag(captionOf(Sender),
                                 optionValue(CheckBoxSent7, ComboBoxSent7->currentText()),
                                 optionValue(CheckBoxSent7_1, EditSent7_1->text()),
                                 optionValue(CheckBoxSent7_2, EditSent7_2->text())));
}

// Runs on each state change, including those made by ComboBoxSent1Change. The first alignment is
// offered only when the option is on and no row is selected, so an earlier choice survives
// unchecking and checking again.
void SentTab::CheckBoxSent1Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent1, {ComboBoxSent1_1}))
        selectIfNone(ComboBoxSent1_1, 0);
}

void SentTab::CheckBoxSent5Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent5, {ComboBoxSent5}))
        selectIfNone(ComboBoxSent5, 0);
}

// Affects only the alignment list; size and width have handlers of their own, so checking one
// option leaves the others alone.
void SentTab::CheckBoxSent7Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent7, {ComboBoxSent7}))
        selectIfNone(ComboBoxSent7, 0);
}

// Puts "1" into an empty field when the option goes on, so a checked size starts with a value.
// What the user types later is not checked here and goes to ruleTag() as text.
void SentTab::CheckBoxSent7_1Click(QObject*)
{
    if (applyOptionBox(CheckBoxSent7_1, {EditSent7_1}))
        fillIfEmpty(EditSent7_1, QStringLiteral("1"));
}

void SentTab::CheckBoxSent7_2Click(QObject*)
{
    // The width is kept as text because it may be a percentage: the preset "100%" would not
    // survive a conversion to a number.
    if (applyOptionBox(CheckBoxSent7_2, {EditSent7_2}))
        fillIfEmpty(EditSent7_2, QStringLiteral("100%"));
}
