/*
 * Checks the table and list builders against exact expected markup, then against the length limit
 * of the editor. Qt Test pairs a test slot with the slot of the same name ending in _data, which
 * fills the rows, and runs the test once for each row. The builders take their counts as typed
 * text and return a BuiltText, which holds either the markup or a refusal message. The table is
 * checked three ways: literal text for small cases, a length formula for larger ones, and the
 * first count that no longer fits.
 */
#include <QtTest>

#include "rules/document_file.h"
#include "rules/list_tag.h"
#include "rules/table_tag.h"

#include <optional>

using Option = std::optional<QString>;
// Test columns travel through Qt's metatype system, so the optional has to be known there before
// addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Option)

namespace {

// Lets a data row write an absent colour as an empty string. The price is that a row cannot ask
// for a colour that is present but empty; here that always becomes no colour at all.
Option colourOrNone(const QString& colour)
{
    return colour.isEmpty() ? std::nullopt : Option(colour);
}

// One complete table row with a single cell, including its final line break. Two copies in
// sequence therefore make two rows, and the closing tag can follow directly without a separator.
const QString OneCell = QStringLiteral("\t<TR>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n");

} // namespace

// The table and list skeletons: their counts, their attributes and the bound the editor sets.
class TableListTagsTest : public QObject
{
    Q_OBJECT

private slots:
    // The slots are found by name through the meta-object, so a data slot must keep the exact name
    // of its test plus _data. With another name it would run as a test of its own and leave the
    // real test without rows.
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
};

// Accepted text is empty, a single 0, or ASCII digits that do not begin with 0. The value is
// judged as characters and not as a number, which is why eleven digits pass although they exceed
// 32 bits.
void TableListTagsTest::borderText_data()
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
    // Unicode classes the full-width one as a decimal digit, so a check with QChar::isDigit would
    // accept it. This row holds the rule to ASCII digits.
    QTest::newRow("full-width") << QString::fromUtf8("１") << false;
}

void TableListTagsTest::borderText()
{
    // The leading :: in the comparison is required: inside the class the plain name finds the test
    // slot, which hides the free function. The other tests named after their builder need it for
    // the same reason.
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(::borderText(text), accepted);
}

void TableListTagsTest::tableTag_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<Option>("border");
    QTest::addColumn<QString>("bgcolor");
    QTest::addColumn<QString>("bordercolor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    const QString none;
    // The expected text fixes the layout as well as the tags: CR LF after each line, one tab
    // before TR, two before TD, and no line break after the closing TABLE tag.
    QTest::newRow("defaults") << "1" << "1" << Option("1") << none << none
                              << "<TABLE border=\"1\">\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("two rows") << "2" << "1" << Option("1") << none << none
                              << "<TABLE border=\"1\">\r\n" + OneCell + OneCell + "</TABLE>" << "";
    QTest::newRow("three columns")
        << "1" << "3" << Option() << none << none
        << "<TABLE>\r\n\t<TR>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t\t<TD></TD>\r\n\t</TR>\r\n</TABLE>"
        << "";
    // An empty border is accepted but writes no attribute, giving the same text as no border at
    // all. A border of 0 in the next row is a real value and is written.
    QTest::newRow("border empty") << "1" << "1" << Option("") << none << none
                                  << "<TABLE>\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("border 0") << "1" << "1" << Option("0") << none << none
                              << "<TABLE border=\"0\">\r\n" + OneCell + "</TABLE>" << "";
    // Fixes the attribute order as border, bgcolor, bordercolor. The border value is quoted and
    // the two colours are not, so a change of quoting shows up here too.
    QTest::newRow("both colours after border")
        << "1" << "1" << Option("2") << "FFFFFF" << "000000"
        << "<TABLE border=\"2\" bgcolor=FFFFFF bordercolor=000000>\r\n" + OneCell + "</TABLE>" << "";
    QTest::newRow("frame colour alone") << "1" << "1" << Option() << none << "12AB05"
                                        << "<TABLE bordercolor=12AB05>\r\n" + OneCell + "</TABLE>"
                                        << "";

    // From here on the rows expect a refusal, so their text column is empty. A count must be a
    // positive whole number without leading zeros, blanks or signs.
    QTest::newRow("rows 0") << "0" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("rows 01") << "01" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("rows empty") << "" << "1" << Option("1") << none << none << "" << TableCountMessage;
    QTest::newRow("columns 007") << "1" << "007" << Option("1") << none << none << ""
                                 << TableCountMessage;
    QTest::newRow("columns blank first") << "1" << " 1" << Option("1") << none << none << ""
                                         << TableCountMessage;
    // 2147483648 is one more than the largest signed 32-bit integer. It must be refused as a count
    // rather than wrap to a negative number.
    QTest::newRow("rows past 32 bits") << "2147483648" << "1" << Option("1") << none << none << ""
                                       << TableCountMessage;
    QTest::newRow("border 01") << "1" << "1" << Option("01") << none << none << ""
                               << TableBorderMessage;
    QTest::newRow("border 1px") << "1" << "1" << Option("1px") << none << none << ""
                                << TableBorderMessage;
    // Both the row count and the border are wrong here, and the count message must win. This pins
    // the order of the checks, since only one refusal is returned.
    QTest::newRow("counts checked first") << "0" << "1" << Option("-1") << none << none << ""
                                          << TableCountMessage;
}

void TableListTagsTest::tableTag()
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
    // QCOMPARE leaves the function when it fails, so comparing the refusal first makes an
    // unexpected refusal report its message instead of a mere difference against empty text.
    QCOMPARE(table.refusal, refusal);
    QCOMPARE(table.text, text);
}

// Covers sizes too long to spell out as literal text. The border and colours vary so that the
// opening line changes length while the rows keep the same formula.
void TableListTagsTest::tableLength_data()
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

void TableListTagsTest::tableLength()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(Option, border);
    QFETCH(bool, colours);
    const Option colour = colours ? Option(QStringLiteral("FF0000")) : std::nullopt;
    const QString text =
        ::tableTag(QString::number(rows), QString::number(columns), {border, colour, colour}).text;
    // The opening line depends on the attributes, so it is measured from the text. The 2 takes in
    // its own CR LF.
    const qsizetype openingLine = text.indexOf(QStringLiteral("\r\n")) + 2;
    // A row costs 15 characters for its TR lines (7 and 8 with tabs and CR LF) and 13 for a cell
    // line; the closing tag is 8. For 3 by 4 with border 10 and colours that is 55 + 3 * (15 + 52)
    // + 8 = 264.
    QCOMPARE(text.size(), openingLine + rows * (15 + 13 * columns) + 8);
    QVERIFY(text.endsWith(QStringLiteral("\t</TR>\r\n</TABLE>")));
}

void TableListTagsTest::tableBound_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<bool>("fits");
    // With the border of 1: 27 characters besides the rows, a row of one cell
    // 25 in the editor (a line break counts one), one more cell 12.
    QTest::newRow("most rows") << "20970" << "1" << true;
    // 20970 rows need 27 + 25 * 20970 = 524277 characters, and one row more needs 524302. The
    // limit must lie between these two.
    QTest::newRow("one row more") << "20971" << "1" << false;
    // A single row costs 13 besides its cells, so 43687 columns need 27 + 13 + 12 * 43687 =
    // 524284, and one more column gives 524296.
    QTest::newRow("most columns") << "1" << "43687" << true;
    QTest::newRow("one column more") << "1" << "43688" << false;
    QTest::newRow("200 by 200") << "200" << "200" << true;
    // The product of the two largest counts, times 12 characters a cell, exceeds even a signed
    // 64-bit integer. The size check must still refuse this table and not be fooled by a wrapped
    // result.
    QTest::newRow("largest counts") << "2147483647" << "2147483647" << false;
    QTest::newRow("largest row count") << "2147483647" << "1" << false;
    QTest::newRow("largest column count") << "1" << "2147483647" << false;
}

void TableListTagsTest::tableBound()
{
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(bool, fits);
    const BuiltText table = ::tableTag(rows, columns, {Option("1"), std::nullopt, std::nullopt});
    QCOMPARE(table.refused(), !fits);
    // An accepted table is measured for real with documentLength instead of relying on the worked
    // numbers. The unbraced if and else are sound because the Qt Test macros expand to a single
    // statement.
    if (fits)
        QVERIFY(documentLength(table.text) <= MaxDocumentLength);
    else
        QCOMPARE(table.refusal, TableCountMessage);
}

void TableListTagsTest::listTag_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("two items") << "OL" << "a" << "2"
                               << "<OL type=\"a\">\r\n\t<LI>\r\n\t<LI>\r\n</OL>" << "";
    QTest::newRow("bullets") << "UL" << "disc" << "1" << "<UL type=\"disc\">\r\n\t<LI>\r\n</UL>" << "";
    // Ten items show that the whole number is read and not just its first digit.
    QTest::newRow("ten") << "OL" << "I" << "10"
                         << "<OL type=\"I\">\r\n" + QString("\t<LI>\r\n").repeated(10) + "</OL>" << "";
    const char* refused[] = {"0", "00", "01", "007", "", " 1", "1 ", "+1", "1.5", "x", "2147483648"};
    // The count goes into the row name through addRow's printf-style format, so a failure tells
    // which text was wrongly accepted.
    for (const char* count : refused)
        QTest::addRow("refused '%s'", count) << "OL" << "1" << count << "" << ListCountMessage;
    QTest::newRow("refused full-width") << "UL" << "disc" << QString::fromUtf8("３") << ""
                                        << ListCountMessage;
}

void TableListTagsTest::listTag()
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

// 87378 items need 19 + 6 * 87378 = 524287 characters and still fit; 87379 need 524293 and do not.
// Together with the table rows this narrows the limit to a few characters.
void TableListTagsTest::listBound_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("fits");
    // "<OL type="1">" and "</OL>" take 19 characters in the editor, an item 6.
    QTest::newRow("most items") << "87378" << true;
    QTest::newRow("one more") << "87379" << false;
    QTest::newRow("largest count") << "2147483647" << false;
}

void TableListTagsTest::listBound()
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

// Runs the tests with a QCoreApplication and no GUI. The moc include after it is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TableListTagsTest)
#include "tst_table_list_tags.moc"
