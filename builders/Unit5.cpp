/*
 * Builds the dialog for a frameset: split direction, ratio list and settings for the first two
 * frames. A helper makes both frame groups, and the constructor copies the pointers it returns
 * into the dialog's members. Typing in the ratio field switches the second group on or off, and OK
 * closes the dialog only if the ratio list is valid. The caller then reads the result through
 * columns(), ratios(), firstFrame() and secondFrame(), which take it straight from the widgets.
 */
#include "builders/Unit5.h"

#include "builders/dialog_controls.h"
#include "insert/message_box.h"
#include "insert/option_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Carries one group's widgets from makeFrameGroup() to the constructor. It only points at them;
// their Qt parents own them.
struct FrameControls {
    QGroupBox* group;
    QLineEdit* source;
    QComboBox* scrolling;
    QLineEdit* name;
    QCheckBox* noResize;
    QCheckBox* hideBorder;
};

// Object names and texts for one group. The constructor fills it by position, and since the fields
// share one type the compiler will not notice a swap: a changed order here must be changed in both
// lists there.
struct FrameNames {
    const char* group;
    const char* title;
    const char* source;
    const char* sourceLabel;
    const char* scrolling;
    const char* scrollingLabel;
    const char* name;
    const char* nameLabel;
    const char* noResize;
    const char* hideBorder;
};

// One frame's group: label and field on each row, then the two boxes.
FrameControls makeFrameGroup(QWidget* parent, const FrameNames& n)
{
    FrameControls c{};
    // The title holds Japanese text and needs decoding as UTF-8, unlike the plain ASCII object
    // names.
    c.group = makeGroup(parent, n.group, QString::fromUtf8(n.title));
    auto* grid = new QGridLayout(c.group);
    c.source = makeEdit(c.group, n.source);
    c.scrolling = new QComboBox(c.group);
    c.scrolling->setObjectName(QLatin1String(n.scrolling));
    c.scrolling->addItems({QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")});
    // A combo box selects its first item when filled. Clearing that makes "nothing chosen" the
    // start state, which frameSettings() tells apart from a chosen "auto".
    c.scrolling->setCurrentIndex(-1);
    c.name = makeEdit(c.group, n.name);
    c.noResize = makeCheckBox(c.group, n.noResize, QStringLiteral("フレームサイズ不変"));
    c.hideBorder = makeCheckBox(c.group, n.hideBorder, QStringLiteral("区切り枠の非表示"));
    grid->addWidget(makeLabel(c.group, n.sourceLabel, QStringLiteral("表示HTMLファイル")), 0, 0);
    grid->addWidget(c.source, 0, 1);
    grid->addWidget(makeLabel(c.group, n.scrollingLabel, QStringLiteral("スクロールバーは？")), 1, 0);
    grid->addWidget(c.scrolling, 1, 1);
    grid->addWidget(makeLabel(c.group, n.nameLabel, QStringLiteral("ターゲット名")), 2, 0);
    grid->addWidget(c.name, 2, 1);
    grid->addWidget(c.noResize, 3, 0, 1, 2);
    grid->addWidget(c.hideBorder, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return c;
}

// Copies the inputs' present state into a plain value, so later changes in the dialog do not reach
// a result already taken.
FrameSettings frameSettings(const QLineEdit* source, const QComboBox* scrolling, const QLineEdit* name,
                            const QCheckBox* noResize, const QCheckBox* hideBorder)
{
    FrameSettings frame;
    frame.source = source->text();
    // With index -1 the field keeps the default from FrameSettings.
    if (scrolling->currentIndex() >= 0)
        frame.scrolling = scrolling->currentText();
    frame.name = name->text();
    frame.noResize = noResize->isChecked();
    frame.hideBorder = hideBorder->isChecked();
    return frame;
}

} // namespace

TFormFram::TFormFram(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFram"));
    setWindowTitle(QStringLiteral("フレーム作成設定"));

    RadioGroup1 = makeGroup(this, "RadioGroup1", QStringLiteral("分割方向"));
    // Sharing RadioGroup1 as parent is what makes the two buttons exclude each other.
    RadioButton1 = new QRadioButton(QStringLiteral("横分割"), RadioGroup1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("縦分割"), RadioGroup1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto* directions = new QHBoxLayout(RadioGroup1);
    directions->addWidget(RadioButton1);
    directions->addWidget(RadioButton2);
    directions->addStretch();

    // Has to run before the layouts and the Edit1Change() call below, which use GroupBox1 and
    // Edit1.
    buildRatioGroup();

    const FrameControls first = makeFrameGroup(
        this, {"GroupBox2", "1個目のフレーム", "Edit4", "Label7", "ComboBox1", "Label8", "Edit5", "Label9",
               "CheckBox1", "CheckBox2"});
    GroupBox2 = first.group;
    Edit4 = first.source;
    ComboBox1 = first.scrolling;
    Edit5 = first.name;
    CheckBox1 = first.noResize;
    CheckBox2 = first.hideBorder;
    const FrameControls second = makeFrameGroup(
        this, {"GroupBox3", "2個目のフレーム", "Edit6", "Label10", "ComboBox2", "Label11", "Edit7",
               "Label12", "CheckBox3", "CheckBox4"});
    GroupBox3 = second.group;
    Edit6 = second.source;
    ComboBox2 = second.scrolling;
    Edit7 = second.name;
    CheckBox3 = second.noResize;
    CheckBox4 = second.hideBorder;

    Label13 = makeLabel(this, "Label13", QStringLiteral("3個目以降のフレーム設定は各自でお願いします"));
    ButtonCancel = makeButton(this, "ButtonCancel", QStringLiteral("Cancel"));
    ButtonOK = makeButton(this, "ButtonOK", QStringLiteral("OK"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCancel);
    buttons->addWidget(ButtonOK);
    auto* left = new QVBoxLayout;
    left->addWidget(RadioGroup1);
    left->addWidget(GroupBox1);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox2);
    right->addWidget(GroupBox3);
    right->addWidget(Label13);
    right->addLayout(buttons);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    // Ties the dialog to its layout's preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The start text was set before the signal is connected, so the second group's state is worked
    // out once by hand. "150,*" holds a comma, so the group starts enabled.
    Edit1Change(Edit1);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(Edit1); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(ButtonOK); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(ButtonCancel); });
}

void TFormFram::buildRatioGroup()
{
    GroupBox1 = makeGroup(this, "GroupBox1", QStringLiteral("分割比"));
    Edit1 = makeEdit(GroupBox1, "Edit1");
    Edit1->setText(QStringLiteral("150,*"));
    Edit2 = makeEdit(GroupBox1, "Edit2");
    Edit2->setText(QStringLiteral("150,*"));
    // Read-only, not disabled: the example can still be selected and copied into the field above.
    Edit2->setReadOnly(true);
    Edit3 = makeEdit(GroupBox1, "Edit3");
    Edit3->setText(QStringLiteral("50%,50,*"));
    Edit3->setReadOnly(true);

    auto* layout = new QVBoxLayout(GroupBox1);
    layout->addWidget(Edit1);
    layout->addWidget(makeLabel(GroupBox1, "Label6", QStringLiteral("(分割したい数だけコンマで区切る)")));
    layout->addSpacing(8);
    layout->addWidget(makeLabel(GroupBox1, "Label1", QStringLiteral("例と説明")));
    layout->addWidget(Edit2);
    layout->addWidget(makeLabel(GroupBox1, "Label2", QStringLiteral("横分割 : 左から150ピクセル、残り")));
    layout->addWidget(makeLabel(GroupBox1, "Label4", QStringLiteral("縦分割 : 上から150ピクセル、残り")));
    layout->addWidget(Edit3);
    layout->addWidget(
        makeLabel(GroupBox1, "Label5", QStringLiteral("横分割 : 左から全体の50%、50ピクセル、残り")));
    layout->addWidget(
        makeLabel(GroupBox1, "Label3", QStringLiteral("縦分割 : 上から全体の50%、50ピクセル、残り")));
}

bool TFormFram::columns() const
{
    // One test is enough, as exactly one button is checked: the constructor checks this one, and a
    // click only moves the mark. True means parts run from left to right, as the example labels
    // say.
    return RadioButton1->isChecked();
}

QString TFormFram::ratios() const
{
    return Edit1->text();
}

FrameSettings TFormFram::firstFrame() const
{
    return frameSettings(Edit4, ComboBox1, Edit5, CheckBox1, CheckBox2);
}

FrameSettings TFormFram::secondFrame() const
{
    // Edit1Change() disables these inputs but does not clear them, so text typed earlier is still
    // returned when the ratio list has a single part. The caller has to go by ratios() to know
    // whether a second frame is wanted.
    return frameSettings(Edit6, ComboBox2, Edit7, CheckBox3, CheckBox4);
}

void TFormFram::ButtonOKClick(QObject*)
{
    // The list is checked here and not while typing, since a half-typed list is often invalid. On
    // failure the dialog stays open with its input kept.
    if (!ratioListValid(Edit1->text())) {
        showMessage(this, QStringLiteral("分割比の入力が不正です。"), Caption::InputError);
        return;
    }
    accept();
}

void TFormFram::ButtonCancelClick(QObject*)
{
    // Only closes the dialog; the fields are not put back to earlier values.
    reject();
}

void TFormFram::Edit1Change(QObject*)
{
    // A comma stands for a second part: "150,*" enables the group, "100%" disables it. Validity is
    // not looked at, so "150," enables it too.
    const bool second = Edit1->text().contains(QLatin1Char(','));
    GroupBox3->setEnabled(second);
    // The casts give the braced list one element type, which the loop could not deduce from
    // different pointer types.
    for (QWidget* input : {static_cast<QWidget*>(Edit6), static_cast<QWidget*>(ComboBox2),
                           static_cast<QWidget*>(Edit7)})
        setOptionLook(input, second);
}
