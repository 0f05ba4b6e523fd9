// The list tab: ordered and bullet list builders and the single item tag.
#include "app/Unit1.h"

#include "app/message_box.h"
#include "app/palette.h"
#include "palettes/list_tag.h"
#include "palettes/toolbar_controls.h"

#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

struct ListButton {
    const char* name;
    const char* caption;  // written as the list's type
    const char* hint;
    const char* icon;
};

} // namespace

void TForm1::buildListTab(QToolBar* bar)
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
    for (const ListButton& b : ordered) {
        onClick(addToolButton(bar, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon),
                &TForm1::ToolButtonList1Click);
    }
    addLabel(bar, "LabelList1", QStringLiteral("←5つに共通 : LI数"), itemsHint);
    EditList1 = addEditField(bar, "EditList1", 25, countHint, QStringLiteral("1"));
    addDivider(bar, "ToolButtonListS1");

    const ListButton bullets[] = {
        {"ToolButtonList6", "disc", "ディスク型リスト", "ul_disc"},
        {"ToolButtonList7", "square", "スクエア型リスト", "ul_square"},
        {"ToolButtonList8", "circle", "サークル型リスト", "ul_circle"},
    };
    for (const ListButton& b : bullets) {
        onClick(addToolButton(bar, b.name, QString::fromUtf8(b.caption), QString::fromUtf8(b.hint),
                              b.icon),
                &TForm1::ToolButtonList6Click);
    }
    addLabel(bar, "LabelList6", QStringLiteral("←3つに共通 : LI数"), itemsHint);
    EditList6 = addEditField(bar, "EditList6", 25, countHint, QStringLiteral("1"));

    addDivider(bar, "ToolButton1");
    onClick(addToolButton(bar, "ToolButtonList9", QStringLiteral("LI"),
                          QStringLiteral("LIタグ : LIの追加"), "li"),
            &TForm1::ToolButtonSent6Click);
}

namespace {

// Both groups do the same; they differ in the element and the count field.
void insertList(TForm1* form, const QString& element, QObject* button, const QLineEdit* count)
{
    const BuiltText list = listTag(element, captionOf(button), count->text());
    if (list.refused()) {
        showMessage(form, list.refusal, Caption::InputError);
        return;
    }
    form->InsertSnippet(list.text);
}

} // namespace

void TForm1::ToolButtonList1Click(QObject* Sender)
{
    insertList(this, QStringLiteral("OL"), Sender, EditList1);
}

void TForm1::ToolButtonList6Click(QObject* Sender)
{
    insertList(this, QStringLiteral("UL"), Sender, EditList6);
}
