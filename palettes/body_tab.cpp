// The BODY tab: the opening body tag with its background image, colours and
// fixed background.
#include "palettes/body_tab.h"

#include "insert/option_controls.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/body_tag.h"

#include <QLineEdit>
#include <QToolButton>

namespace {

// The background option: the path field and the fixed-background box go
// with the background box. Each new on state starts with the fixed box
// clear; only the program ever makes it grey.
void switchBackground(QLineEdit* path, QCheckBox* fixed, bool on)
{
    setOptionLook(path, on);
    if (on) {
        fixed->setTristate(false);
        fixed->setCheckState(Qt::Unchecked);
    } else {
        fixed->setCheckState(Qt::PartiallyChecked);
    }
    fixed->setEnabled(on);
}

} // namespace

BodyTab::BodyTab(PaletteHost& host, QWidget* parent)
    : PaletteTab(host, "ToolBarBody", parent)
{
    onClick(addToolButton(this, "ToolButtonBody1", QStringLiteral("BODY"),
                          QStringLiteral("BODYタグ : 文書全体の大体の設定"), "body"),
            &BodyTab::ToolButtonBody1Click);
    CheckBoxBody1 = addCheckBox(this, "CheckBoxBody1", QStringLiteral("background"),
                                QStringLiteral("背景画像"));
    onStateChange(CheckBoxBody1, &BodyTab::CheckBoxBody1Click);
    EditBody1 = addEditField(this, "EditBody1", 150, QString());

    struct Colour {
        const char* name;
        const char* caption;
        const char* hint;
        ColourCheckBox* BodyTab::*box;
    };
    const Colour colours[] = {
        {"CheckBoxBody2", "bgcolor", "背景色", &BodyTab::CheckBoxBody2},
        {"CheckBoxBody3", "text", "テキスト色", &BodyTab::CheckBoxBody3},
        {"CheckBoxBody4", "link", "リンク色", &BodyTab::CheckBoxBody4},
        {"CheckBoxBody5", "vlink", "過去に行ったことのあるリンク色", &BodyTab::CheckBoxBody5},
        {"CheckBoxBody6", "alink", "移動中のリンク色", &BodyTab::CheckBoxBody6},
    };
    for (const Colour& colour : colours) {
        auto* box = addCheckBox<ColourCheckBox>(this, colour.name, QString::fromUtf8(colour.caption),
                                                QString::fromUtf8(colour.hint));
        onStateChange(box, &BodyTab::CheckBoxBody2Click);
        this->*colour.box = box;
    }

    CheckBoxBody7 = addCheckBox(this, "CheckBoxBody7", QStringLiteral("背景画像固定"), QString());
    switchBackground(EditBody1, CheckBoxBody7, false);
    addDivider(this, "ToolButtonBodyS1");
}

void BodyTab::ToolButtonBody1Click(QObject* Sender)
{
    std::optional<QString> background;
    if (CheckBoxBody1->isChecked())
        background = EditBody1->text();
    QList<NamedColour> colours;
    for (const ColourCheckBox* box : {CheckBoxBody2, CheckBoxBody3, CheckBoxBody4, CheckBoxBody5, CheckBoxBody6}) {
        if (const std::optional<QString> colour = heldColour(box))
            colours.append({box->text(), *colour});
    }
    host().InsertSnippet(bodyTag(captionOf(Sender), CheckBoxBody1->text(), background, colours,
                                 CheckBoxBody7->checkState() == Qt::Checked));
}

void BodyTab::CheckBoxBody1Click(QObject*)
{
    if (!CheckBoxBody1->isChecked()) {
        switchBackground(EditBody1, CheckBoxBody7, false);
        return;
    }
    switchBackground(EditBody1, CheckBoxBody7, true);
    const PathChoice choice = host().ChoosePath();
    switch (choice.outcome) {
    case PathOutcome::Chosen:
        EditBody1->setText(choice.path);
        break;
    case PathOutcome::Cancelled:
        // Inside the box's own click setChecked would not report the change:
        // the box would show clear with the option still on. setCheckState
        // reports it, and this handler runs again to switch the option off.
        CheckBoxBody1->setCheckState(Qt::Unchecked);
        break;
    case PathOutcome::Stopped:
        break;  // the command ends where the error struck
    }
}
