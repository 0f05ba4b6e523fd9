/*
 * Builds a dialog whose buttons turn the settings on its three tabs into markup and insert it into
 * text panes. The input and text tabs write straight into the preview, RichEdit1. The list tab
 * works in two steps: option lines gather in Memol1, then Buttonl1Click wraps them in a select
 * element and puts that into the preview. Inserting clears neither fields nor panes, so settings
 * and text carry over to the next press. After Button1 closes the dialog, formContent still reads
 * the preview, and clearForm empties it for the next form.
 */
#include "builders/Unit6.h"

#include "builders/dialog_controls.h"
#include "insert/palette_buttons.h"
#include "rules/form_text.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Replaces the pane's selection, or goes in at its caret, and leaves the
// caret behind the text so that the next field follows it.
void placeText(QPlainTextEdit* pane, const QString& text)
{
    // textCursor() returns a copy, so the insertion is made through the copy, which is then set
    // back as the pane's own caret. insertText removes a selection first: with "b" selected in
    // "abc", inserting "X" gives "aXc" with the caret before "c".
    QTextCursor cursor = pane->textCursor();
    cursor.insertText(text);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
}

// Fills a group with a tool bar that can't be dragged away; the stretch after it takes the spare
// width. The group must not have a layout yet, because the one made here installs itself on it and
// a widget holds only one.
QToolBar* makeToolBar(QGroupBox* group, const char* name)
{
    auto* bar = new QToolBar(group);
    bar->setObjectName(QLatin1String(name));
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(bar);
    layout->addStretch();
    return bar;
}

// An edit field with its label to its right, on one row of a grid.
QLineEdit* addField(QGridLayout* grid, int row, const char* editName, const char* labelName,
                    const QString& label)
{
    // The grid must already be installed on a widget, as the callers do by passing the group to
    // its constructor; before that parentWidget() is null and the controls would be made without a
    // parent.
    QWidget* parent = grid->parentWidget();
    QLineEdit* edit = makeEdit(parent, editName);
    grid->addWidget(edit, row, 0);
    grid->addWidget(makeLabel(parent, labelName, label), row, 1);
    return edit;
}

QCheckBox* addCheckBox(QGridLayout* grid, int row, const char* name, const QString& text)
{
    QCheckBox* box = makeCheckBox(grid->parentWidget(), name, text);
    // One row high and two columns wide, so the box lies under both the edit and the label column
    // of addField.
    grid->addWidget(box, row, 0, 1, 2);
    return box;
}

// Appends a page, so the tabs stand in the order in which the constructor calls the build methods.
// The page has no layout yet; each build method installs one.
QWidget* makeTab(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* tab = new QWidget(tabs);
    tab->setObjectName(QLatin1String(name));
    tabs->addTab(tab, caption);
    return tab;
}

} // namespace

// PageControl1 has to exist before the three build methods run, since each adds its page to it.
// The handlers touch the panes only on a click, when everything has been made.
TFormForm::TFormForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormForm"));
    setWindowTitle(QStringLiteral("フォーム作成設定"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    RichEdit1 = makeTextPane(this, "RichEdit1");
    Button1 = makeButton(this, "Button1", QStringLiteral("本文に追加"));
    buildInputTab();
    buildListTab();
    buildTextTab();
    PageControl1->setCurrentIndex(0);

    auto* right = new QVBoxLayout;
    right->addWidget(RichEdit1, 1);
    right->addWidget(Button1, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(right, 1);
    // The dialog always takes the size its layout asks for and the user can't resize it, so the
    // preview gets a minimum width of its own below.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    RichEdit1->setMinimumWidth(220);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

// Makes the seven type buttons from a table and connects them all to one handler, then lays out
// the attribute fields that they share.
void TFormForm::buildInputTab()
{
    QWidget* tab = makeTab(PageControl1, "TabSheet1", QStringLiteral("インプット"));

    QGroupBox* kinds = makeGroup(tab, "GroupBox1", QStringLiteral("インプットの種類"));
    QToolBar* bar = makeToolBar(kinds, "ToolBar1");
    // The caption is more than a label: ToolButton1Click uses it as the input's type, so
    // translating it would change the markup. The last member is the address of the field that
    // receives the finished button.
    struct Button { const char* name; const char* caption; const char* icon; QToolButton** control; };
    const Button buttons[] = {
        {"ToolButton1", "text", "input_text", &ToolButton1},
        {"ToolButton2", "password", "input_password", &ToolButton2},
        {"ToolButton3", "checkbox", "input_checkbox", &ToolButton3},
        {"ToolButton4", "radio", "input_radio", &ToolButton4},
        {"ToolButton5", "submit", "input_submit", &ToolButton5},
        {"ToolButton6", "reset", "input_reset", &ToolButton6},
        {"ToolButton7", "button", "input_button", &ToolButton7},
    };
    for (const Button& b : buttons) {
        QToolButton* button = addToolButton(bar, b.name, QLatin1String(b.caption), QString(), b.icon);
        *b.control = button;
        // The button pointer is captured by value, because the lambda runs long after this turn of
        // the loop has ended.
        connect(button, &QToolButton::clicked, this, [this, button] { ToolButton1Click(button); });
    }

    QGroupBox* attributes = makeGroup(tab, "GroupBox2", QStringLiteral("属性"));
    auto* grid = new QGridLayout(attributes);
    Edit1 = addField(grid, 0, "Edit1", "Label1", QStringLiteral("名前"));
    Edit2 = addField(grid, 1, "Edit2", "Label2", QStringLiteral("value"));
    CheckBox1 = addCheckBox(grid, 2, "CheckBox1", QStringLiteral("無効化"));
    CheckBox2 = addCheckBox(grid, 3, "CheckBox2", QStringLiteral("読取専用"));
    CheckBox3 = addCheckBox(grid, 4, "CheckBox3", QStringLiteral("選択済み"));
    Edit3 = addField(grid, 5, "Edit3", "Label3", QStringLiteral("幅"));
    Edit4 = addField(grid, 6, "Edit4", "Label4", QStringLiteral("文字最大長さ"));

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(kinds);
    layout->addWidget(attributes);
    layout->addStretch();
}

// Lays out the select's own attributes, the button and attributes for one option, and the pane
// where options gather. Two buttons act here: ToolButtonl1 adds an option to Memol1, and Buttonl1
// moves on to the preview.
void TFormForm::buildListTab()
{
    QWidget* tab = makeTab(PageControl1, "TabSheet2", QStringLiteral("リスト"));

    QGroupBox* select = makeGroup(tab, "GroupBoxl1", QStringLiteral("セレクト"));
    auto* selectGrid = new QGridLayout(select);
    Editl1 = addField(selectGrid, 0, "Editl1", "Labell1", QStringLiteral("名前"));
    Editl2 = addField(selectGrid, 1, "Editl2", "Labell2", QStringLiteral("size"));
    CheckBoxl1 = makeCheckBox(select, "CheckBoxl1", QStringLiteral("複数選択"));
    CheckBoxl2 = makeCheckBox(select, "CheckBoxl2", QStringLiteral("無効化"));
    // addField has filled columns 0 and 1, so the two check boxes go into column 2 beside the name
    // and size rows.
    selectGrid->addWidget(CheckBoxl1, 0, 2);
    selectGrid->addWidget(CheckBoxl2, 1, 2);

    QGroupBox* option = makeGroup(tab, "GroupBoxl2", QStringLiteral("OPTION"));
    // The caption has no effect on the markup here, as the handler ignores its sender.
    ToolButtonl1 = addToolButton(makeToolBar(option, "ToolBarl1"), "ToolButtonl1",
                                 QStringLiteral("ToolButtonl1"), QString(), "option");
    connect(ToolButtonl1, &QToolButton::clicked, this, [this] { ToolButtonl1Click(ToolButtonl1); });

    QGroupBox* optionAttributes = makeGroup(tab, "GroupBoxl3", QStringLiteral("属性"));
    auto* optionGrid = new QGridLayout(optionAttributes);
    Editl3 = addField(optionGrid, 0, "Editl3", "Labell3", QStringLiteral("value"));
    CheckBoxl3 = addCheckBox(optionGrid, 1, "CheckBoxl3", QStringLiteral("選択済み"));

    // The pane is left editable, so option lines can also be typed, reordered or deleted by hand
    // before they are wrapped.
    Memol1 = makeTextPane(tab, "Memol1");
    Buttonl1 = makeButton(tab, "Buttonl1", QStringLiteral("追加  -->"));
    connect(Buttonl1, &QPushButton::clicked, this, [this] { Buttonl1Click(Buttonl1); });

    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(option);
    optionRow->addWidget(optionAttributes, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(select);
    layout->addLayout(optionRow);
    layout->addWidget(Memol1, 1);
    layout->addWidget(Buttonl1, 0, Qt::AlignRight);
}

// Here a single button reads all the fields, so unlike on the input tab its caption plays no part
// in the result.
void TFormForm::buildTextTab()
{
    QWidget* tab = makeTab(PageControl1, "TabSheet3", QStringLiteral("テキスト"));

    QGroupBox* kinds = makeGroup(tab, "GroupBoxt1", QStringLiteral("テキストエリアの種類"));
    ToolButtont1 = addToolButton(makeToolBar(kinds, "ToolBart1"), "ToolButtont1",
                                 QStringLiteral("ToolButtont1"), QString(), "textarea");
    connect(ToolButtont1, &QToolButton::clicked, this, [this] { ToolButtont1Click(ToolButtont1); });

    QGroupBox* attributes = makeGroup(tab, "GroupBoxt2", QStringLiteral("属性"));
    auto* grid = new QGridLayout(attributes);
    Editt1 = addField(grid, 0, "Editt1", "Labelt1", QStringLiteral("名前"));
    CheckBoxt1 = addCheckBox(grid, 1, "CheckBoxt1", QStringLiteral("無効化"));
    CheckBoxt2 = addCheckBox(grid, 2, "CheckBoxt2", QStringLiteral("読取専用"));
    Editt2 = addField(grid, 3, "Editt2", "Labelt2", QStringLiteral("行数"));
    Editt3 = addField(grid, 4, "Editt3", "Labelt3", QStringLiteral("列数"));

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(kinds);
    layout->addWidget(attributes);
    layout->addStretch();
}

// Serves all seven input buttons and tells them apart only by caption: a press on "radio" passes
// type "radio" with the current fields. All fields are passed whatever the type, and numbers go as
// typed, so any choice or check of attributes is up to inputTag.
void TFormForm::ToolButton1Click(QObject* Sender)
{
    InputFields fields;
    fields.type = captionOf(Sender);
    fields.name = Edit1->text();
    fields.value = Edit2->text();
    fields.disabled = CheckBox1->isChecked();
    fields.readOnly = CheckBox2->isChecked();
    fields.checked = CheckBox3->isChecked();
    fields.size = Edit3->text();
    fields.maxLength = Edit4->text();
    placeText(RichEdit1, inputTag(fields));
}

// Writes to Memol1 and not to the preview, so an option reaches the form only through a later
// Buttonl1Click.
void TFormForm::ToolButtonl1Click(QObject*)
{
    placeText(Memol1, optionLine(Editl3->text(), CheckBoxl3->isChecked()));
}

void TFormForm::Buttonl1Click(QObject*)
{
    SelectFields fields;
    fields.name = Editl1->text();
    fields.size = Editl2->text();
    fields.multiple = CheckBoxl1->isChecked();
    fields.disabled = CheckBoxl2->isChecked();
    // toRawText keeps no-break spaces, which toPlainText would turn into ordinary ones. It marks
    // line breaks with U+2029, however, so the text has to pass through withCrLf: two lines "A"
    // and "B" come out as "A", CR LF, "B".
    fields.options = withCrLf(Memol1->document()->toRawText());
    // Memol1 keeps its lines, so a second press wraps the same options again unless the user
    // changes them.
    placeText(RichEdit1, selectElement(fields));
}

void TFormForm::ToolButtont1Click(QObject*)
{
    TextAreaFields fields;
    fields.name = Editt1->text();
    fields.disabled = CheckBoxt1->isChecked();
    fields.readOnly = CheckBoxt2->isChecked();
    fields.rows = Editt2->text();
    fields.cols = Editt3->text();
    placeText(RichEdit1, textAreaElement(fields));
}

void TFormForm::Button1Click(QObject*)
{
    // Closing this way leaves the panes as they are, which lets the caller read formContent
    // afterwards.
    accept();
}

QString TFormForm::formContent() const
{
    return withCrLf(RichEdit1->document()->toRawText());
}

// Only the preview is emptied, together with its undo history; the option list and the fields on
// the tabs keep their contents.
void TFormForm::clearForm()
{
    RichEdit1->clear();
}

void TFormForm::keyPressEvent(QKeyEvent* event)
{
    // Returning here keeps the key from QDialog, whose handler would reject the dialog. Only the
    // key is held back: closing the window from its title bar doesn't pass through this method.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
