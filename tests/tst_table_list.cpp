// The table and list builders: texts, count and border rules, bounds, and
// what a click does to the editor.
#include <QtTest>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "insert/message_box.h"
#include "insert/option_controls.h"
#include "rules/list_tag.h"
#include "rules/table_tag.h"
#include "support/modal.h"

using Option = std::optional<QString>;
Q_DECLARE_METATYPE(Option)

namespace {

Option colourOrNone(const QString& colour)
{
    return colour.isEmpty() ? std::nullopt : Option(colour);
}

// The editor's text with | at the caret; the selection, if any, in [ ].
QString editorState()
{
    const QTextCursor cursor = Form1->editor()->textCursor();
    QString text = Form1->editor()->toPlainText();
    if (cursor.hasSelection()) {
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
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

const QString OneCell = QStringLiteral("\t<TR>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n");

} // namespace

class TableListTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { destroyForms(); }

    void borderText_data();
    void borderText();
    void tableTag_data();
    void tableTag();
    void tableLength_data();
    void tableLength();
    void tableBound_data();
    void tableBound();
    void listTag_data();
    void listTag();
    void listBound_data();
    void listBound();

    void tableControlsInOrder();
    void tableClick_data();
    void tableClick();
    void tableColours();
    void listButtons_data();
    void listButtons();
    void refusedClickChangesNothing_data();
    void refusedClickChangesNothing();
};

void TableListTest::borderText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("10") << "10" << true;
    QTest::newRow("beyond 32 bits, never read") << "99999999999" << true;
    QTest::newRow("00") << "00" << false;
    QTest::newRow("01") << "01" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("1px") << "1px" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("full-width") << QString::fromUtf8("１") << false;
}

void TableListTest::borderText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(::borderText(text), accepted);
}

void TableListTest::tableTag_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<Option>("border");
    QTest::addColumn<QString>("bgcolor");
    QTest::addColumn<QString>("bordercolor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString none;
    QTest::newRow("defaults") << "1" << "1" << Option("1") << none << none
                              << "<TABLE border=\"1\">\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("two rows") << "2" << "1" << Option("1") << none << none
                              << "<TABLE border=\"1\">\r\n" + OneCell + OneCell + "</TABLE>" << "";
    QTest::newRow("three columns")
        << "1" << "3" << Option() << none << none
        << "<TABLE>\r\n\t<TR>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n</TABLE>"
        << "";
    QTest::newRow("border empty") << "1" << "1" << Option("") << none << none
                                  << "<TABLE>\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("border 0") << "1" << "1" << Option("0") << none << none
                              << "<TABLE border=\"0\">\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("both colours after border")
        << "1" << "1" << Option("2") << "FFFFFF" << "000000"
        << "<TABLE border=\"2\" bgcolor=FFFFFF bordercolor=000000>\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("frame colour alone") << "1" << "1" << Option() << none << "12AB05"
                                        << "<TABLE bordercolor=12AB05>\r\n" + OneCell + "</TABLE>"
                                        << "";

    QTest::newRow("rows 0") << "0" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("rows 01") << "01" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("rows empty") << "" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("columns 007") << "1" << "007" << Option("1") << none << none << ""
                                 << TableCountMessage;
    QTest::newRow("columns blank first") << "1" << " 1" << Option("1") << none << none << ""
                                         << TableCountMessage;
    QTest::newRow("rows past 32 bits") << "2147483648" << "1" << Option("1") << none << none << ""
                                       << TableCountMessage;
    QTest::newRow("border 01") << "1" << "1" << Option("01") << none << none << ""
                               << TableBorderMessage;
    QTest::newRow("border 1px") << "1" << "1" << Option("1px") << none << none << ""
                                << TableBorderMessage;
    QTest::newRow("counts checked first") << "0" << "1" << Option("-1") << none << none << ""
                                          << TableCountMessage;
}

void TableListTest::tableTag()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(Option, border);
    QFETCH(QString, bgcolor);
    QFETCH(QString, bordercolor);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    const BuiltText table =
        ::tableTag(rows, columns, {border, colourOrNone(bgcolor), colourOrNone(bordercolor)});
    QCOMPARE(table.refusal, refusal);
    QCOMPARE(table.text, text);
}

void TableListTest::tableLength_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<Option>("border");
    QTest::addColumn<bool>("colours");
    QTest::newRow("1 by 1") << 1 << 1 << Option("1") << false;
    QTest::newRow("2 by 1, no border") << 2 << 1 << Option() << false;
    QTest::newRow("3 by 4, colours") << 3 << 4 << Option("10") << true;
    QTest::newRow("50 by 7") << 50 << 7 << Option("") << true;
}

void TableListTest::tableLength()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(Option, border);
    QFETCH(bool, colours);
    const Option colour = colours ? Option(QStringLiteral("FF0000")) : std::nullopt;
    const QString text =
        ::tableTag(QString::number(rows), QString::number(columns), {border, colour, colour}).text;
    const qsizetype openingLine = text.indexOf(QStringLiteral("\r\n")) + 2;
    QCOMPARE(text.size(), openingLine + rows * (15 + 13 * columns) + 8);
    QVERIFY(text.endsWith(QStringLiteral("\t</TR>\r\n</TABLE>")));
}

void TableListTest::tableBound_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("fits");
    // With the border of 1: 27 characters besides the rows, a row of one cell
    // 25 in the editor (a line break counts one), one more cell 12.
    QTest::newRow("most rows") << "20970" << "1" << true;
    QTest::newRow("one row more") << "20971" << "1" << false;
    QTest::newRow("most columns") << "1" << "43687" << true;
    QTest::newRow("one column more") << "1" << "43688" << false;
    QTest::newRow("200 by 200") << "200" << "200" << true;
    QTest::newRow("largest counts") << "2147483647" << "2147483647" << false;
    QTest::newRow("largest row count") << "2147483647" << "1" << false;
    QTest::newRow("largest column count") << "1" << "2147483647" << false;
}

void TableListTest::tableBound()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(bool, fits);
    const BuiltText table = ::tableTag(rows, columns, {Option("1"), std::nullopt, std::nullopt});
    QCOMPARE(table.refused(), !fits);
    if (fits)
        QVERIFY(documentLength(table.text) <= MaxDocumentLength);
    else
        QCOMPARE(table.refusal, TableCountMessage);
}

void TableListTest::listTag_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("two items") << "OL" << "a" << "2"
                               << "<OL type=\"a\">\r\n\t<LI>\r\n\t<LI>\r\n</OL>" << "";
    QTest::newRow("bullets") << "UL" << "disc" << "1" << "<UL type=\"disc\">\r\n\t<LI>\r\n</UL>" << "";
    QTest::newRow("ten") << "OL" << "I" << "10"
                         << "<OL type=\"I\">\r\n" + QString("\t<LI>\r\n").repeated(10) + "</OL>" << "";
    const char* refused[] = {"0", "00", "01", "007", "", " 1", "1 ", "+1", "1.5", "x", "2147483648"};
    for (const char* count : refused)
        QTest::addRow("refused '%s'", count) << "OL" << "1" << count << "" << ListCountMessage;
    QTest::newRow("refused full-width") << "UL" << "disc" << QString::fromUtf8("３") << ""
                                        << ListCountMessage;
}

void TableListTest::listTag()
{
    QFETCH(QString, element);
    QFETCH(QString, type);
    QFETCH(QString, count);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    const BuiltText list = ::listTag(element, type, count);
    QCOMPARE(list.refusal, refusal);
    QCOMPARE(list.text, text);
}

void TableListTest::listBound_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("fits");
    // "<OL type="1">" and "</OL>" take 19 characters in the editor, an item 6.
    QTest::newRow("most items") << "87378" << true;
    QTest::newRow("one more") << "87379" << false;
    QTest::newRow("largest count") << "2147483647" << false;
}

void TableListTest::listBound()
{
    QFETCH(QString, count);
    QFETCH(bool, fits);
    const BuiltText list = ::listTag(QStringLiteral("OL"), QStringLiteral("1"), count);
    QCOMPARE(list.refused(), !fits);
    if (fits)
        QVERIFY(documentLength(list.text) <= MaxDocumentLength);
    else
        QCOMPARE(list.refusal, ListCountMessage);
}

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
    control<QCheckBox>("CheckBoxTable1_2")->setChecked(border);
    setEditor("a[selected]b");
    control<QToolButton>("ToolButtonTable1")->click();
    QCOMPARE(editorState(), result);
    QVERIFY(Form1->Modified());
}

void TableListTest::tableColours()
{
    // Each box asks for its colour in the one dialog.
    auto choose = [](const char* box, const QColor& colour) {
        whenModal(chooseColour(colour));
        QTest::mouseClick(control<QCheckBox>(box), Qt::LeftButton);
    };
    choose("CheckBoxTable1_4", QColor(0, 0, 0));
    choose("CheckBoxTable1_3", QColor(255, 255, 255));
    setEditor("[]");
    control<QToolButton>("ToolButtonTable1")->click();
    QCOMPARE(Form1->editor()->toPlainText(),
             shown("<TABLE border=\"1\" bgcolor=FFFFFF bordercolor=000000>\r\n" + OneCell + "</TABLE>"));

    // An unchecked box writes nothing, however it was checked before.
    QTest::mouseClick(control<QCheckBox>("CheckBoxTable1_3"), Qt::LeftButton);
    whenModal(rejectDialog());
    QTest::mouseClick(control<QCheckBox>("CheckBoxTable1_3"), Qt::LeftButton);
    setEditor("[]");
    control<QToolButton>("ToolButtonTable1")->click();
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
    control<QToolButton>(button)->click();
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
    QTest::newRow("table border 01") << "ToolButtonTable1" << QStringList{"EditTable1_2=01"}
                                     << TableBorderMessage;
    QTest::newRow("table too long") << "ToolButtonTable1"
                                    << QStringList{"EditTable1=100000", "EditTable1_1=100000"}
                                    << TableCountMessage;
    QTest::newRow("ordered list 007") << "ToolButtonList3" << QStringList{"EditList1=007"}
                                      << ListCountMessage;
    QTest::newRow("bullet list too long") << "ToolButtonList8"
                                          << QStringList{"EditList6=2147483647"} << ListCountMessage;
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
    tabs->setCurrentWidget(control<QWidget>(button.startsWith("ToolButtonTable") ? "TabSheetTable"
                                                                                 : "TabSheetList"));
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    setEditor("keep [this] text");
    const QString before = editorState();
    QStringList texts;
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
    QVERIFY(!Form1->editor()->document()->isUndoAvailable());
    QStringList after;
    for (QLineEdit* edit : Form1->findChildren<QLineEdit*>())
        after << edit->objectName() + '=' + edit->text();
    QCOMPARE(after, texts);
    QCOMPARE(Form1->focusWidget(), focused);
}

QTEST_MAIN(TableListTest)
#include "tst_table_list.moc"
