// The BODY tab: the opening body tag with its background image, colours and
// fixed background.
#include "app/Unit1.h"

#include "app/palette.h"
#include "insert/option_controls.h"
#include "palettes/body_tag.h"
#include "palettes/toolbar_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolBar>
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

void TForm1::buildBodyTab(QToolBar* bar)
{
    onClick(addToolButton(bar, "ToolButtonBody1", QStringLiteral("BODY"),
                          QStringLiteral("BODYタグ : 文書全体の大体の設定"), "body"),
            &TForm1::ToolButtonBody1Click);
    CheckBoxBody1 = addCheckBox(bar, "CheckBoxBody1", QStringLiteral("background"),
                                QStringLiteral("背景画像"));
    onStateChange(CheckBoxBody1, &TForm1::CheckBoxBody1Click);
    EditBody1 = addEditField(bar, "EditBody1", 150, QString());

    struct Colour {
        const char* name;
        const char* caption;
        const char* hint;
        ColourCheckBox* TForm1::*box;
    };
    const Colour colours[] = {
        {"CheckBoxBody2", "bgcolor", "背景色", &TForm1::CheckBoxBody2},
        {"CheckBoxBody3", "text", "テキスト色", &TForm1::CheckBoxBody3},
        {"CheckBoxBody4", "link", "リンク色", &TForm1::CheckBoxBody4},
        {"CheckBoxBody5", "vlink", "過去に行ったことのあるリンク色", &TForm1::CheckBoxBody5},
        {"CheckBoxBody6", "alink", "移動中のリンク色", &TForm1::CheckBoxBody6},
    };
    for (const Colour& colour : colours) {
        auto* box = addCheckBox<ColourCheckBox>(bar, colour.name, QString::fromUtf8(colour.caption),
                                                QString::fromUtf8(colour.hint));
        onStateChange(box, &TForm1::CheckBoxBody2Click);
        this->*colour.box = box;
    }

    CheckBoxBody7 = addCheckBox(bar, "CheckBoxBody7", QStringLiteral("背景画像固定"), QString());
    switchBackground(EditBody1, CheckBoxBody7, false);
    addDivider(bar, "ToolButtonBodyS1");
}

void TForm1::ToolButtonBody1Click(QObject* Sender)
{
    std::optional<QString> background;
    if (CheckBoxBody1->isChecked())
        background = EditBody1->text();
    QList<NamedColour> colours;
    for (const ColourCheckBox* box : {CheckBoxBody2, CheckBoxBody3, CheckBoxBody4, CheckBoxBody5, CheckBoxBody6}) {
        if (box->isChecked())
            colours.append({box->text(), box->colour()});
    }
    InsertSnippet(bodyTag(captionOf(Sender), CheckBoxBody1->text(), background, colours,
                          CheckBoxBody7->checkState() == Qt::Checked));
}

void TForm1::CheckBoxBody1Click(QObject*)
{
    if (!CheckBoxBody1->isChecked()) {
        switchBackground(EditBody1, CheckBoxBody7, false);
        return;
    }
    switchBackground(EditBody1, CheckBoxBody7, true);
    const PathChoice choice = ChoosePath();
    switch (choice.outcome) {
    case PathOutcome::Chosen:
        EditBody1->setText(choice.path);
        break;
    case PathOutcome::Cancelled:
        CheckBoxBody1->setChecked(false);  // runs this handler again, which switches the option off
        break;
    case PathOutcome::Stopped:
        break;  // the command ends where the error struck
    }
}
