// The table and list tabs: their controls and what a click does to the editor.
#include <QtTest>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "insert/message_box.h"
#include "insert/option_controls.h"
#include "rules/list_tag.h"
#include "rules/table_tag.h"
#include "support/check_box_input.h"
#include "support/modal.h"

namespace {

// The editor's text with | at the caret; the selection, if any, in [ ].
QString editorState()
{
    const QTextCursor cursor = Form1->editor()->textCursor();
    QString text = Form1->editor()->toPlainText();
    if (cursor.hasSelection()) {
        // The closing bracket goes in first, because inserting the opening one would shift the
        // selection's end by one. With "b" selected in "abc", "]" at 2 gives "ab]c" and "[" at 1
        // then gives "a[b]c".
        text.insert(cursor.selectionEnd(), QLatin1Char(']'));
        text.insert(cursor.selectionStart(), QLatin1Char('['));
    } else {
        text.insert(cursor.position(), QLatin1Char('|'));
    }
    return text;
}

// The table as the editor shows it, line breaks as '\n'.
QString shown(const QString& text)
{
    // toPlainText() gives a line break as a single '\n', so text written with CRLF, like OneCell,
    // must pass through here before it is compared with the editor.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

const QString OneCell = QStringLiteral("\t<TR>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n");

} // namespace

// Each click test sets fields and boxes, marks text and caret with setEditor(), clicks a button
// and compares the outcome. editorState() turns text, caret and selection into one string, so a
// single comparison covers all three. The refusal test is the counterpart of the others: there the
// text, selection, fields, focus, undo history and modified flag must stay untouched.
class TableListTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        Form1->show();
        // Focus needs an active window: QApplication::focusWidget() is null while the application
        // has none, and refusedClickChangesNothing() relies on it.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { destroyForms(); }

    void tableControlsInOrder();
    void tableClick_data();
    void tableClick();
    void tableColours();
    void listButtons_data();
    void listButtons();
    void refusedClickChangesNothing_data();
    void refusedClickChangesNothing();
};

void TableListTest::tableControlsInOrder()
{
    const QStringList expected = {
        "ToolButtonTable1", "LabelTable1", "EditTable1", "LabelTable1_1", "EditTable1_1",
        "CheckBoxTable1_2", "EditTable1_2", "CheckBoxTable1_3", "CheckBoxTable1_4",
        "ToolButtonTableS1", "ToolButtonTable2", "ToolButtonTableS2", "ToolButtonTable3",
        "ToolButtonTableS3", "ToolButtonTable4"};
    auto* bar = control<QToolBar>("ToolBarTable");
    QStringList names;
    for (QAction* action : bar->actions())
        names << (action->isSeparator() ? action->objectName()
                                        : bar->widgetForAction(action)->objectName());
    QCOMPARE(names, expected);
}

void TableListTest::tableClick_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QString>("borderText");
    QTest::addColumn<QString>("result");
    QTest::newRow("defaults replace the selection")
        << "1" << "1" << true << "1"
        << "a<TABLE border=\"1\">\n\t<TR>\n\t\t<TD></TD>\n\t</TR>\n</TABLE>|b";
    // "abc" is no number, yet the click goes through: with the border box off, its field is
    // neither checked nor written. The two rows come out as two TR blocks.
    QTest::newRow("border off ignores its field")
        << "2" << "1" << false << "abc"
        << "a<TABLE>\n\t<TR>\n\t\t<TD></TD>\n\t</TR>\n\t<TR>\n\t\t<TD></TD>\n\t</TR>\n</TABLE>|b";
}

void TableListTest::tableClick()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(bool, border);
    QFETCH(QString, borderText);
    QFETCH(QString, result);
    control<QLineEdit>("EditTable1")->setText(rows);
    control<QLineEdit>("EditTable1_1")->setText(columns);
    control<QLineEdit>("EditTable1_2")->setText(borderText);
    auto* borderBox = control<QCheckBox>("CheckBoxTable1_2");
    if (borderBox->isChecked() != border)
        clickIndicator(borderBox);
    QCOMPARE(borderBox->isChecked(), border);
    setEditor("a[selected]b");
    QTest::mouseClick(control<QToolButton>("ToolButtonTable1"), Qt::LeftButton);
    QCOMPARE(editorState(), result);
    QVERIFY(Form1->Modified());
}

void TableListTest::tableColours()
{
    // Each box asks for its colour in the one dialog.
    auto choose = [](const char* box, const QColor& colour) {
        // The answer is set up before the click, because the dialog opens during it.
        whenModal(chooseColour(colour));
        QTest::mouseClick(control<QCheckBox>(box), Qt::LeftButton);
    };
    // The border colour is chosen first, yet bgcolor comes first in the tag: the attribute order
    // does not follow the clicks. Black shows that a colour of value zero is still written, with
    // all six digits.
    choose("CheckBoxTable1_4", QColor(0, 0, 0));
    choose("CheckBoxTable1_3", QColor(255, 255, 255));
    setEditor("[]");
    QTest::mouseClick(control<QToolButton>("ToolButtonTable1"), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(),
             shown("<TABLE border=\"1\" bgcolor=FFFFFF bordercolor=000000>\r\n" + OneCell + "</TABLE>"));

    // An unchecked box writes nothing, however it was checked before.
    QTest::mouseClick(control<QCheckBox>("CheckBoxTable1_3"), Qt::LeftButton);
    // The click before this one unchecked the box and needs no answer. The next one checks it
    // again, and the dialog is turned down: the white chosen earlier must not come back, while the
    // border colour stays.
    whenModal(rejectDialog());
    QTest::mouseClick(control<QCheckBox>("CheckBoxTable1_3"), Qt::LeftButton);
    setEditor("[]");
    QTest::mouseClick(control<QToolButton>("ToolButtonTable1"), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(),
             shown("<TABLE border=\"1\" bordercolor=000000>\r\n" + OneCell + "</TABLE>"));
}

void TableListTest::listButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::newRow("1") << "ToolButtonList1" << "EditList1" << "<OL type=\"1\">" << "</OL>";
    QTest::newRow("a") << "ToolButtonList2" << "EditList1" << "<OL type=\"a\">" << "</OL>";
    QTest::newRow("A") << "ToolButtonList3" << "EditList1" << "<OL type=\"A\">" << "</OL>";
    QTest::newRow("i") << "ToolButtonList4" << "EditList1" << "<OL type=\"i\">" << "</OL>";
    QTest::newRow("I") << "ToolButtonList5" << "EditList1" << "<OL type=\"I\">" << "</OL>";
    QTest::newRow("disc") << "ToolButtonList6" << "EditList6" << "<UL type=\"disc\">" << "</UL>";
    QTest::newRow("square") << "ToolButtonList7" << "EditList6" << "<UL type=\"square\">" << "</UL>";
    QTest::newRow("circle") << "ToolButtonList8" << "EditList6" << "<UL type=\"circle\">" << "</UL>";
}

void TableListTest::listButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    // The other group's field is bad; it must not matter.
    const QString other = field == QLatin1String("EditList1") ? "EditList6" : "EditList1";
    control<QLineEdit>(other)->setText(QStringLiteral("0"));
    control<QLineEdit>(field)->setText(QStringLiteral("2"));
    setEditor("x[selected]y");
    QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
    // The count of 2 gives two LI lines, the selected text is gone, and the caret stands right
    // after the closing tag.
    QCOMPARE(editorState(), "x" + opening + "\n\t<LI>\n\t<LI>\n" + closing + "|y");
}

void TableListTest::refusedClickChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("fields");   // "Name=text"
    QTest::addColumn<QString>("message");
    QTest::newRow("table rows 0") << "ToolButtonTable1" << QStringList{"EditTable1=0"}
                                  << TableCountMessage;
    QTest::newRow("table columns empty") << "ToolButtonTable1" << QStringList{"EditTable1_1="}
                                         << TableCountMessage;
    // A leading zero is enough for a refusal, though 01 has the value 1.
    QTest::newRow("table border 01") << "ToolButtonTable1" << QStringList{"EditTable1_2=01"}
                                     << TableBorderMessage;
    // Each count is well formed; it is the table of 100000 times 100000, or 10000000000, cells
    // that is too large. It gets the same message as a bad count.
    QTest::newRow("table too long") << "ToolButtonTable1"
                                    << QStringList{"EditTable1=100000", "EditTable1_1=100000"}
                                    << TableCountMessage;
    QTest::newRow("ordered list 007") << "ToolButtonList3" << QStringList{"EditList1=007"}
                                      << ListCountMessage;
    // 2147483647 is the largest signed 32-bit value: it can be read as an int, but a length
    // computed from it in 32 bits would overflow.
    QTest::newRow("bullet list too long") << "ToolButtonList8"
                                          << QStringList{"EditList6=2147483647"} << ListCountMessage;
    // 4294967297 is 2 to the power of 32 plus 1. Cut to 32 bits it would be 1 and pass as a list
    // of one item.
    QTest::newRow("bullet list past 32 bits") << "ToolButtonList6"
                                              << QStringList{"EditList6=4294967297"}
                                              << ListCountMessage;
}

void TableListTest::refusedClickChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QLineEdit* focused = nullptr;
    for (const QString& assignment : fields) {
        focused = control<QLineEdit>(assignment.section(QLatin1Char('='), 0, 0));
        focused->setText(assignment.section(QLatin1Char('='), 1));
    }
    // The user typed into the field and clicks the button; the field keeps the focus.
    auto* tabs = control<QTabWidget>("PageControl1");
    // A widget on a hidden tab page cannot take the focus, so the page that holds the field comes
    // to the front first.
    tabs->setCurrentWidget(control<QWidget>(button.startsWith("ToolButtonTable") ? "TabSheetTable"
                                                                                 : "TabSheetList"));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    setEditor("keep [this] text");
    const QString before = editorState();
    QStringList texts;
    // Records every line edit of the form, not just those set here, so a refusal that tidied or
    // reset another field would show.
    for (QLineEdit* edit : Form1->findChildren<QLineEdit*>())
        texts << edit->objectName() + '=' + edit->text();

    ModalRecord record;
    whenModal(pressButton(QMessageBox::Ok), &record);
    QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);

    QVERIFY(record.seen);
    QCOMPARE(record.title, QStringLiteral("入力エラー"));
    QCOMPARE(record.text, message);
    QCOMPARE(editorState(), before);
    QVERIFY(!Form1->Modified());
    // Text put in and then replaced by the old text would pass the comparison above but leave an
    // undo step.
    QVERIFY(!Form1->editor()->document()->isUndoAvailable());
    QStringList after;
    for (QLineEdit* edit : Form1->findChildren<QLineEdit*>())
        after << edit->objectName() + '=' + edit->text();
    QCOMPARE(after, texts);
    // Asks the form and not the application, so the answer does not depend on the window being
    // active again after the message closes. The field keeps the focus because a QToolButton does
    // not take it on a mouse click by default.
    QCOMPARE(Form1->focusWidget(), focused);
}

QTEST_MAIN(TableListTest)
#include "tst_table_list.moc"
