// The text structure tab: the heading, paragraph and rule controls and their buttons.
#include <QtTest>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"

namespace {

// Chooses an item the way a user does: opens the list, moves to the item
// and presses Enter; choosing the item already shown counts as a choice too.
void chooseItem(QComboBox* list, const QString& text)
{
    // findText() matches the whole text by default and gives -1 when there is none. The check
    // names the missing item and stops before the list is opened.
    const int row = list->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // Moves the mark inside the open list. Setting the index on the box itself would not emit
    // activated(), the signal Qt keeps for a user's choice.
    view->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // The list must be closed again before the test goes on, or it could take the next click or
    // key.
    QTRY_VERIFY(!view->isVisible());
}

// The names along a tool bar: its controls and dividers, in order.
QStringList namesOn(const QString& bar)
{
    QStringList names;
    auto* toolBar = control<QToolBar>(bar);
    for (QAction* action : toolBar->actions()) {
        QWidget* widget = toolBar->widgetForAction(action);
        // The widget a tool bar makes for a separator has no name of its own, so a divider's name
        // is read from its action. A control put on the bar carries the name on its widget.
        names << (action->isSeparator() ? action->objectName() : widget->objectName());
    }
    return names;
}

} // namespace

// Works the controls of the tab by mouse, list and keyboard, then clicks a tag button and compares
// the editor with the expected markup. In the texts given to setEditor() brackets mark the
// selection, and "[]" is a bare caret. The heading controls depend on one another and have a test
// of their own; paragraph and rule share the table in buttons_data().
class StructureTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        // Lists can drop down and clicks can land only in a window that is shown.
        Form1->show();
    }
    void cleanup() { destroyForms(); }

    void controlsInOrder();
    void levelChoiceUnchecksAlign();
    void buttons_data();
    void buttons();
    void ruleSizeIsNeverCut();
};

// Compares the whole list in one go, so a control that is added, missing or moved fails, and so
// does a divider out of place.
void StructureTabTest::controlsInOrder()
{
    const QStringList expected = {
        "ToolButtonSent1", "ComboBoxSent1", "CheckBoxSent1", "ComboBoxSent1_1",
        "ToolButtonSentS1", "ToolButtonSent2", "ToolButtonSent3", "ToolButtonSent4",
        "ToolButtonSentS2", "ToolButtonSent5", "CheckBoxSent5", "ComboBoxSent5",
        "ToolButtonSentS3", "ToolButtonSent6", "ToolButtonSentS4", "ToolButtonSent7",
        "CheckBoxSent7", "ComboBoxSent7", "CheckBoxSent7_1", "EditSent7_1",
        "CheckBoxSent7_2", "EditSent7_2"};
    QCOMPARE(namesOn(QStringLiteral("ToolBarSent")), expected);
}

void StructureTabTest::levelChoiceUnchecksAlign()
{
    auto* heading = control<QToolButton>("ToolButtonSent1");
    auto* level = control<QComboBox>("ComboBoxSent1");
    auto* align = control<QCheckBox>("CheckBoxSent1");
    auto* position = control<QComboBox>("ComboBoxSent1_1");
    // Before a level is chosen the list shows no item, index -1, and is the one enabled control of
    // the four checked here or below. "align" stands grey, neither on nor off.
    QVERIFY(!heading->isEnabled());
    QVERIFY(level->isEnabled());
    QCOMPARE(level->currentIndex(), -1);
    QVERIFY(!align->isEnabled());
    QCOMPARE(align->checkState(), Qt::PartiallyChecked);

    // The first choice of a level enables the button and "align" and turns the grey state into a
    // plain unchecked one. The position list stays disabled until "align" is checked.
    chooseItem(level, "3");
    QVERIFY(heading->isEnabled());
    QVERIFY(align->isEnabled());
    QCOMPARE(align->checkState(), Qt::Unchecked);
    QVERIFY(!position->isEnabled());

    QTest::mouseClick(align, Qt::LeftButton);
    QCOMPARE(align->checkState(), Qt::Checked);
    QVERIFY(position->isEnabled());
    // Checking "align" reveals a preset position, so the tag gets a value even if the user picks
    // none.
    QCOMPARE(position->currentText(), QStringLiteral("left"));
    chooseItem(position, "right");
    setEditor("[Title]");
    QTest::mouseClick(heading, Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<H3 align=right>Title</H3>"));

    // Every choice of a level unchecks "align", the same level again too.
    for (int time = 0; time < 2; ++time) {
        // The first round goes from level 3 to 4, the second from 4 to 4. A handler that reacts to
        // a changed index alone would miss the second.
        QCOMPARE(align->checkState(), Qt::Checked);
        chooseItem(level, "4");
        QCOMPARE(align->checkState(), Qt::Unchecked);
        QVERIFY(!position->isEnabled());
        // Unchecking disables the list but keeps its choice, so the position comes back when
        // "align" is checked again.
        QCOMPARE(position->currentText(), QStringLiteral("right"));
        QTest::mouseClick(align, Qt::LeftButton);
    }
    // The loop ends with the box checked. This click turns it off, and the heading must come out
    // without an align attribute although the list still says "right".
    QTest::mouseClick(align, Qt::LeftButton);
    setEditor("[Title]");
    QTest::mouseClick(heading, Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<H4>Title</H4>"));

    // A user's clicks never bring the grey state back.
    QTest::mouseClick(align, Qt::LeftButton);
    // With Qt's tristate mode on, a click on an unchecked box would give the grey state first.
    // Going straight to checked shows that the mode is off for the user.
    QCOMPARE(align->checkState(), Qt::Checked);
    QTest::mouseClick(align, Qt::LeftButton);
    QCOMPARE(align->checkState(), Qt::Unchecked);
}

void StructureTabTest::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("check");      // boxes clicked first
    QTest::addColumn<QStringList>("values");     // then "Control=value" set
    QTest::addColumn<QString>("editor");         // [selection]
    QTest::addColumn<QString>("result");         // the editor afterwards, | the caret
    // The caret starts after "ab" and the tag pair has 7 characters, so it ends at position 9,
    // behind the closing tag.
    QTest::newRow("P, nothing selected")
        << "ToolButtonSent5" << QStringList() << QStringList() << "ab[]cd" << "ab<P></P>|cd";
    // The tag wraps the selection as it is, line break included, and the caret goes behind the end
    // tag.
    QTest::newRow("P aligned around lines")
        << "ToolButtonSent5" << QStringList{"CheckBoxSent5"} << QStringList{"ComboBoxSent5=center"}
        << "x[a\nb]y" << "x<P align=center>a\nb</P>|y";
    QTest::newRow("P unchecked again") << "ToolButtonSent5"
                                      << QStringList{"CheckBoxSent5", "CheckBoxSent5"}
                                      << QStringList() << "[a]" << "<P>a</P>|";
    // With the three boxes checked and nothing typed, the preset values appear: left, 1 and 100%.
    // A rule has no content, so the selected "gone" is replaced and not wrapped.
    QTest::newRow("HR defaults replace the selection")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7", "CheckBoxSent7_1", "CheckBoxSent7_2"}
        << QStringList() << "x[gone]y" << "x<HR align=left size=1 width=100%>|y";
    // The size box is left alone, so no size attribute appears although its field has a preset
    // value.
    QTest::newRow("HR width typed")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7", "CheckBoxSent7_2"}
        << QStringList{"ComboBoxSent7=center", "EditSent7_2=50%"} << "[]" << "<HR align=center width=50%>|";
    // A checked box writes its attribute even when the field is empty, which leaves "size=" with
    // nothing after it.
    QTest::newRow("HR size cleared")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7_1"} << QStringList{"EditSent7_1="} << "[]"
        << "<HR size=>|";
    // Two clicks leave the box off, and the 9 is put into the field afterwards. The box decides
    // whether the attribute is written, not the presence of a value.
    QTest::newRow("HR value kept but unchecked")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7_1", "CheckBoxSent7_1"}
        << QStringList{"EditSent7_1=9"} << "[]" << "<HR>|";
}

void StructureTabTest::buttons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, check);
    QFETCH(QStringList, values);
    QFETCH(QString, editor);
    QFETCH(QString, result);
    // Boxes come before values because a list may be disabled until its box is checked, as the
    // position list of the heading is. Naming a box twice turns it on and off again.
    for (const QString& box : check)
        QTest::mouseClick(control<QCheckBox>(box), Qt::LeftButton);
    for (const QString& assignment : values) {
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first "=", so "EditSent7_2=50%" gives "50%" and
        // "EditSent7_1=" gives an empty value.
        const QString value = assignment.section(QLatin1Char('='), 1);
        // findChild() gives null when the name is not that of a list; the control is then taken as
        // a text field.
        if (auto* list = Form1->findChild<QComboBox*>(name))
            chooseItem(list, value);
        else
            control<QLineEdit>(name)->setText(value);
    }
    setEditor(editor);
    QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
    // The text before the bar is the same with and without it, so the index of the bar is already
    // the caret position: 9 for "ab<P></P>|cd".
    const int caret = int(result.indexOf(QLatin1Char('|')));
    QCOMPARE(Form1->editor()->toPlainText(), QString(result).remove(QLatin1Char('|')));
    QCOMPARE(Form1->editor()->textCursor().position(), caret);
    QVERIFY(!Form1->editor()->textCursor().hasSelection());
}

// A size far longer than a field's usual limit goes into the tag whole,
// pasted and then typed on.
void StructureTabTest::ruleSizeIsNeverCut()
{
    // QLineEdit cuts its text at 32767 characters unless told otherwise, so 40000 digits would
    // show a limit left in place.
    const QString digits = QString(40000, QLatin1Char('9'));
    clickIndicator(control<QCheckBox>("CheckBoxSent7_1"));
    auto* size = control<QLineEdit>("EditSent7_1");
    size->setFocus();
    // The field starts with a preset size, and selecting it makes the paste replace it instead of
    // adding to it.
    size->selectAll();
    QGuiApplication::clipboard()->setText(digits);
    QTest::keyClick(size, Qt::Key_V, Qt::ControlModifier);
    // One more digit typed after the paste checks that the field still accepts input at that
    // length. The tag must then hold 40001 digits.
    QTest::keyClick(size, Qt::Key_1);
    setEditor(QStringLiteral("[]"));
    QTest::mouseClick(control<QToolButton>("ToolButtonSent7"), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<HR size=%1>").arg(digits + QLatin1Char('1')));
}

QTEST_MAIN(StructureTabTest)
#include "tst_sent_tab.moc"
