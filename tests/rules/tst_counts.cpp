/*
 * Checks two limits on numbers: which texts are read as a count, and whether a text made of a
 * fixed part and a number of equal items stays within MaxDocumentLength. Both are tables whose
 * rows are run one by one through a single slot. Reading a count has two stages that the table
 * keeps apart, the form of the digits and the 32-bit range, so a row can be right in form and
 * still give no count.
 */
#include <QtTest>

#include "rules/counts.h"
#include "rules/document_file.h"

// The rule every count field follows, and the check that a built text fits the editor.
class CountsTest : public QObject
{
    Q_OBJECT

private slots:
    void countRule_data();
    void countRule();
    void fitsEditor_data();
    void fitsEditor();
};

void CountsTest::countRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rule");    // NaturalNumberText
    QTest::addColumn<int>("value");    // the count read, -1 for none
    QTest::newRow("1") << "1" << true << 1;
    QTest::newRow("10") << "10" << true << 10;
    QTest::newRow("100") << "100" << true << 100;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("empty") << "" << false << -1;
    QTest::newRow("0") << "0" << false << -1;
    QTest::newRow("00") << "00" << false << -1;
    QTest::newRow("01") << "01" << false << -1;
    QTest::newRow("007") << "007" << false << -1;
    QTest::newRow("blank before") << " 1" << false << -1;
    QTest::newRow("blank after") << "1 " << false << -1;
    QTest::newRow("plus") << "+1" << false << -1;
    QTest::newRow("minus") << "-1" << false << -1;
    QTest::newRow("point") << "1.5" << false << -1;
    QTest::newRow("letter") << "1a" << false << -1;
    // Only ASCII digits count; a Unicode-aware test such as QChar::isDigit would let this row and
    // the next one through.
    QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << -1;
    QTest::newRow("Arabic-Indic digit") << QString::fromUtf8("\u0661") << false << -1;
    // Digits only, but past the 32-bit range: refused like a bad count.
    QTest::newRow("2147483648") << "2147483648" << true << -1;
    QTest::newRow("eleven digits") << "99999999999" << true << -1;
    // This is 2^64 + 1, which unsigned 64-bit arithmetic would wrap round to 1, a valid count.
    QTest::newRow("twenty digits") << "18446744073709551617" << true << -1;
}

void CountsTest::countRule()
{
    QFETCH(QString, text);
    QFETCH(bool, rule);
    QFETCH(int, value);
    QCOMPARE(NaturalNumberText(text), rule);
    const std::optional<int> count = naturalNumber(text);
    // -1 can stand for "none" because 0 and negative numbers are refused, so it never collides
    // with a count that was read.
    QCOMPARE(count.value_or(-1), value);
}

// In the last row an item is 13 + 12 * 2147483647 = 25769803777 long. Times the count that is
// about 5.5e19, past the 9.2e18 a qint64 holds, and a wrapped product would be negative and seem
// to fit.
void CountsTest::fitsEditor_data()
{
    QTest::addColumn<qint64>("fixed");
    QTest::addColumn<qint64>("each");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("fits");
    const qint64 max = MaxDocumentLength;
    // Rounding down gives the largest count that fits: with a limit of 100, (100 - 8) / 10 is 9
    // and 8 + 90 = 98 fits, while one more item, as in the next row, makes 108.
    QTest::newRow("exactly full") << qint64(8) << qint64(10) << (max - 8) / 10 << true;
    QTest::newRow("one more") << qint64(8) << qint64(10) << (max - 8) / 10 + 1 << false;
    QTest::newRow("fixed part alone full") << max << qint64(6) << qint64(0) << true;
    QTest::newRow("fixed part too long") << max + 1 << qint64(6) << qint64(0) << false;
    QTest::newRow("one item longer than all") << qint64(20) << max << qint64(1) << false;
    // Would overflow 64 bits if multiplied out.
    QTest::newRow("largest counts") << qint64(20) << 13 + 12 * qint64(2147483647)
                                    << qint64(2147483647) << false;
}

void CountsTest::fitsEditor()
{
    QFETCH(qint64, fixed);
    QFETCH(qint64, each);
    QFETCH(qint64, count);
    QFETCH(bool, fits);
    // The leading :: reaches the free function, which the slot of the same name hides inside the
    // class.
    QCOMPARE(::fitsEditor(fixed, each, count), fits);
}

QTEST_GUILESS_MAIN(CountsTest)
#include "tst_counts.moc"
