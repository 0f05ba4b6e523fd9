// The text structure tab: heading, paragraph and rule builders and their controls.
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
#include "app/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "rules/structure_tags.h"

using Option = std::optional<QString>;
// Lets the data tables below carry an Option through addColumn<Option>() and QFETCH. The macro has
// to stand at global scope, so it stays outside the unnamed namespace. An Option without a value
// means that the attribute is left out of the tag.
Q_DECLARE_METATYPE(Option)

namespace {

// Chooses an item the way a user does: opens the list, moves to the item
// and presses Enter; choosing the item already shown counts as a choice too.
void chooseItem(QComboBox* list, const QString& text)
{
    const int row = list->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // Moving the view's current index only highlights the row. The combo box takes the item over
    // when Return arrives, and that is also what makes it report a choice for a row it already
    // shows.
    view->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

// The names along a tool bar: its controls and dividers, in order.
QStringList namesOn(const QString& bar)
{
    QStringList names;
    auto* toolBar = control<QToolBar>(bar);
    for (QAction* action : toolBar->actions()) {
        QWidget* widget = toolBar->widgetForAction(action);
        // A divider carries its name on the action, a control on the widget that the bar holds for
        // its action, so the two are asked in different places.
        names << (action->isSeparator() ? action->objectName() : widget->objectName());
    }
    return names;
}

} // namespace

// The first three tests call the tag builders directly, with no control involved; the others work
// the tool bar as a user would. QTest pairs a slot with the _data slot of the same stem and runs
// it once for each row, with init() and cleanup() around every run, so no checked box or typed
// value passes from one row to the next.
class StructureTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        Form1->show();
    }
    void cleanup() { destroyForms(); }

    void headingTag_data();
    void headingTag();
    void paragraphTag_data();
    void paragraphTag();
    void ruleTag_data();
    void ruleTag();

    void controlsInOrder();
    void levelChoiceUnchecksAlign();
    void buttons_data();
    void buttons();
    void ruleSizeIsNeverCut();
};

void StructureTabTest::headingTag_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<Option>("align");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::newRow("aligned") << "2" << Option("center") << "Title" << "<H2 align=center>Title</H2>";
    QTest::newRow("plain") << "1" << Option() << "Title" << "<H1>Title</H1>";
    QTest::newRow("nothing selected") << "6" << Option() << "" << "<H6></H6>";
    // The selection goes in as it is: the line break stays CRLF and the nested tag is not escaped.
    QTest::newRow("lines and tags kept") << "3" << Option("left") << "a\r\n<B>b</B>"
                                         << "<H3 align=left>a\r\n<B>b</B></H3>";
}

void StructureTabTest::headingTag()
{
    QFETCH(QString, level);
    QFETCH(Option, align);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    // The leading :: is needed: inside the class the plain name finds this slot, which takes no
    // arguments, and hides the builder. The paragraph and rule tests do the same.
    QCOMPARE(::headingTag(QStringLiteral("H"), level, align, selection), text);
}

void StructureTabTest::paragraphTag_data()
{
    QTest::addColumn<Option>("align");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << Option() << "" << "<P></P>";
    QTest::newRow("aligned") << Option("right") << "a\r\nb" << "<P align=right>a\r\nb</P>";
}

void StructureTabTest::paragraphTag()
{
    QFETCH(Option, align);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QCOMPARE(::paragraphTag(QStringLiteral("P"), align, selection), text);
}

void StructureTabTest::ruleTag_data()
{
    QTest::addColumn<Option>("align");
    QTest::addColumn<Option>("size");
    QTest::addColumn<Option>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << Option() << Option() << Option() << "<HR>";
    QTest::newRow("all, in order") << Option("left") << Option("1") << Option("100%")
                                   << "<HR align=left size=1 width=100%>";
    QTest::newRow("align and width") << Option("center") << Option() << Option("50%")
                                     << "<HR align=center width=50%>";
    QTest::newRow("size alone") << Option() << Option("5") << Option() << "<HR size=5>";
    QTest::newRow("width alone") << Option() << Option() << Option("80") << "<HR width=80>";
    // A size that is present but has no text still writes "size=", unlike a missing one, which
    // writes nothing.
    QTest::newRow("empty size") << Option() << Option("") << Option() << "<HR size=>";
    // Values are neither trimmed nor quoted: " x" keeps its space after the equals sign, and "5 0"
    // stays in two pieces.
    QTest::newRow("typed text copied") << Option() << Option(" x") << Option("5 0") << "<HR size= x width=5 0>";
}

void StructureTabTest::ruleTag()
{
    QFETCH(Option, align);
    QFETCH(Option, size);
    QFETCH(Option, width);
    QFETCH(QString, text);
    QCOMPARE(::ruleTag(QStringLiteral("HR"), align, size, width), text);
}

void StructureTabTest::controlsInOrder()
{
    // QCOMPARE on the two lists checks length and order as well as names, so a control or divider
    // that is added, moved or renamed needs the same change here.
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
    // Before a level is chosen there is no heading to build: the list shows no item (index -1),
    // the button is off, and the align box is both disabled and grey.
    QVERIFY(!heading->isEnabled());
    QVERIFY(level->isEnabled());
    QCOMPARE(level->currentIndex(), -1);
    QVERIFY(!align->isEnabled());
    QCOMPARE(align->checkState(), Qt::PartiallyChecked);

    chooseItem(level, "3");
    // The first choice turns the button and the align box on and the grey state into unchecked;
    // the position list waits until that box is checked.
    QVERIFY(heading->isEnabled());
    QVERIFY(align->isEnabled());
    QCOMPARE(align->checkState(), Qt::Unchecked);
    QVERIFY(!position->isEnabled());

    QTest::mouseClick(align, Qt::LeftButton);
    QCOMPARE(align->checkState(), Qt::Checked);
    QVERIFY(position->isEnabled());
    QCOMPARE(position->currentText(), QStringLiteral("left"));
    chooseItem(position, "right");
    setEditor("[Title]");
    heading->click();
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<H3 align=right>Title</H3>"));

    // Every choice of a level unchecks "align", the same level again too.
    for (int time = 0; time < 2; ++time) {
        QCOMPARE(align->checkState(), Qt::Checked);
        // The first pass goes from 3 to 4, the second picks 4 while 4 is shown. The index does not
        // change then, so unchecking must follow the choice itself and not a change of index.
        chooseItem(level, "4");
        QCOMPARE(align->checkState(), Qt::Unchecked);
        QVERIFY(!position->isEnabled());
        // Unchecking disables the position list but keeps its item, so checking the box again
        // brings back "right".
        QCOMPARE(position->currentText(), QStringLiteral("right"));
        QTest::mouseClick(align, Qt::LeftButton);
    }
    QTest::mouseClick(align, Qt::LeftButton);
    setEditor("[Title]");
    heading->click();
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<H4>Title</H4>"));

    // A user's clicks never bring the grey state back.
    QTest::mouseClick(align, Qt::LeftButton);
    // QCheckBox turns tristate on when it is set to partially checked, and a tristate box would go
    // from unchecked to grey on this click.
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
    QTest::newRow("P, nothing selected")
        << "ToolButtonSent5" << QStringList() << QStringList() << "ab[]cd" << "ab<P></P>|cd";
    QTest::newRow("P aligned around lines")
        << "ToolButtonSent5" << QStringList{"CheckBoxSent5"} << QStringList{"ComboBoxSent5=center"}
        << "x[a\nb]y" << "x<P align=center>a\nb</P>|y";
    QTest::newRow("P unchecked again") << "ToolButtonSent5"
                                      << QStringList{"CheckBoxSent5", "CheckBoxSent5"}
                                      << QStringList() << "[a]" << "<P>a</P>|";
    // A rule has no content, so the selected text is dropped, not wrapped. No value is set here,
    // which shows the starting ones: left, 1 and 100%.
    QTest::newRow("HR defaults replace the selection")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7", "CheckBoxSent7_1", "CheckBoxSent7_2"}
        << QStringList() << "x[gone]y" << "x<HR align=left size=1 width=100%>|y";
    QTest::newRow("HR width typed")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7", "CheckBoxSent7_2"}
        << QStringList{"ComboBoxSent7=center", "EditSent7_2=50%"} << "[]" << "<HR align=center width=50%>|";
    QTest::newRow("HR size cleared")
        << "ToolButtonSent7" << QStringList{"CheckBoxSent7_1"} << QStringList{"EditSent7_1="} << "[]"
        << "<HR size=>|";
    // The field keeps 9, but the box decides: clicked twice, it is off, and the size stays out of
    // the tag.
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
    for (const QString& box : check)
        QTest::mouseClick(control<QCheckBox>(box), Qt::LeftButton);
    for (const QString& assignment : values) {
        const QString name = assignment.section(QLatin1Char('='), 0, 0);
        // Taking everything after the first equals sign lets "EditSent7_1=" yield an empty value,
        // which clears the field.
        const QString value = assignment.section(QLatin1Char('='), 1);
        if (auto* list = Form1->findChild<QComboBox*>(name))
            chooseItem(list, value);
        else
            control<QLineEdit>(name)->setText(value);
    }
    setEditor(editor);
    control<QToolButton>(button)->click();
    // The mark's index is the expected caret position, since removing the mark changes nothing
    // before it: in "ab<P></P>|cd" it is 9, just past the closing tag.
    const int caret = int(result.indexOf(QLatin1Char('|')));
    QCOMPARE(Form1->editor()->toPlainText(), QString(result).remove(QLatin1Char('|')));
    QCOMPARE(Form1->editor()->textCursor().position(), caret);
    QVERIFY(!Form1->editor()->textCursor().hasSelection());
}

// A size far longer than a field's usual limit goes into the tag whole,
// pasted and then typed on.
void StructureTabTest::ruleSizeIsNeverCut()
{
    // QLineEdit stops at 32767 characters unless told otherwise, so 40000 digits would lose 7233
    // of them under that limit.
    const QString digits = QString(40000, QLatin1Char('9'));
    clickIndicator(control<QCheckBox>("CheckBoxSent7_1"));
    auto* size = control<QLineEdit>("EditSent7_1");
    size->setFocus();
    // The field already holds a starting value; selecting it makes the paste replace it, and not
    // add to it.
    size->selectAll();
    QGuiApplication::clipboard()->setText(digits);
    QTest::keyClick(size, Qt::Key_V, Qt::ControlModifier);
    // The paste leaves the cursor at the end, so this digit becomes character 40001.
    QTest::keyClick(size, Qt::Key_1);
    setEditor(QStringLiteral("[]"));
    control<QToolButton>("ToolButtonSent7")->click();
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<HR size=%1>").arg(digits + QLatin1Char('1')));
}

QTEST_MAIN(StructureTabTest)
#include "tst_structure_tab.moc"
