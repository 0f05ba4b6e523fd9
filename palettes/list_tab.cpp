// The list tab: ordered and bullet list builders and the single item tag.
#include "palettes/list_tab.h"

#include "insert/message_box.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/list_tag.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// The strings are UTF-8 and are decoded with QString::fromUtf8() when the buttons are made; the
// Japanese hints depend on that.
struct ListButton {
    const char* name;
    const char* caption;  // written as the list's type
    const char* hint;
    const char* icon;
};

} // namespace

ListTab::ListTab(PaletteHost& host, QWidget* parent)
    : PaletteTab(host, "ToolBarList", parent)
{
    const QString countHint = QStringLiteral("自然数(1以上の整数)を入力してね");
    const QString itemsHint = QStringLiteral("リストの数");

    const ListButton ordered[] = {
        {"ToolButtonList1", "1", "数字型順序リスト", "ol_digits"},
        {"ToolButtonList2", "a", "アルファベット小文字型順序リスト", "ol_lower_alpha"},
        {"ToolButtonList3", "A", "アルファベット大文字型順序リスト", "ol_upper_alpha"},
        {"ToolButtonList4", "i", "数字小文字型順序リスト", "ol_lower_roman"},
        {"ToolButtonList5", "I", "数字大文字型順序リスト", "ol_upper_roman"},
    };
    // The five buttons share one handler, which tells them apart by the caption of its Sender: "a"
    // gives a list of type a, "I" one of type I. A caption changed for looks would change the tag
    // written.
    for (const ListButton& b : ordered) {
        onClick(addToolButton(this, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon),
                &ListTab::ToolButtonList1Click);
    }
    addLabel(this, "LabelList1", QStringLiteral("←5つに共通 : LI数"), itemsHint);
    // One count serves the whole group. It starts at "1", so a button works without anything being
    // typed first.
    EditList1 = addEditField(this, "EditList1", 25, countHint, QStringLiteral("1"));
    addDivider(this, "ToolButtonListS1");

    const ListButton bullets[] = {
        {"ToolButtonList6", "disc", "ディスク型リスト", "ul_disc"},
        {"ToolButtonList7", "square", "スクエア型リスト", "ul_square"},
        {"ToolButtonList8", "circle", "サークル型リスト", "ul_circle"},
    };
    for (const ListButton& b : bullets) {
        onClick(addToolButton(this, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon),
                &ListTab::ToolButtonList6Click);
    }
    addLabel(this, "LabelList6", QStringLiteral("←3つに共通 : LI数"), itemsHint);
    EditList6 = addEditField(this, "EditList6", 25, countHint, QStringLiteral("1"));

    addDivider(this, "ToolButton1");
    // Uses the inherited lone-tag handler, so neither count field affects it.
    onClick(addToolButton(this, "ToolButtonList9", QStringLiteral("LI"),
                          QStringLiteral("LIタグ : LIの追加"), "li"),
            &ListTab::ToolButtonSent6Click);
}

// Hands the count over as raw text and leaves judging it to listTag(), which answers with either
// the list or a refusal. Button "a" with "3" in the ordered group becomes listTag("OL", "a", "3").
void ListTab::insertList(const QString& element, QObject* button, const QLineEdit* count)
{
    const BuiltText list = listTag(element, captionOf(button), count->text());
    // A refused count shows the reason and stops before the insertion, so the document and the
    // typed text stay as they were and the user can correct the field.
    if (list.refused()) {
        showMessage(window(), list.refusal, Caption::InputError);
        return;
    }
    host().InsertSnippet(list.text);
}

void ListTab::ToolButtonList1Click(QObject* Sender)
{
    // The element and the field belong together: the ordered buttons read EditList1, the bullet
    // buttons EditList6. Crossing them would take the count from the other group.
    insertList(QStringLiteral("OL"), Sender, EditList1);
}

void ListTab::ToolButtonList6Click(QObject* Sender)
{
    insertList(QStringLiteral("UL"), Sender, EditList6);
}
