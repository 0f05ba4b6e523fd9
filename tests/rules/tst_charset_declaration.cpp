/*
 * Runs charsetDeclarationValues over small documents and compares the pieces of text its ranges
 * point at with the expected names. Each row is one document with the values to be found in
 * document order, and an empty list means that nothing counts as a declaration. Because the ranges
 * are cut out of the original text, a wrong start or length fails a row just as a missed
 * declaration does.
 */
#include <QtTest>

#include "rules/charset_declaration.h"

// Where a document names its encoding, for the declaration's fix.
class CharsetDeclarationTest : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
};

void CharsetDeclarationTest::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");  // the values found, in order
    QTest::newRow("meta charset, quoted") << "<head><meta charset=\"euc-jp\">" << QStringList{"euc-jp"};
    // Tag and attribute names match in any case, and the value keeps the case it has in the text.
    QTest::newRow("meta charset, single quotes") << "<META CHARSET='EUC-JP'>" << QStringList{"EUC-JP"};
    QTest::newRow("meta charset, bare") << "<meta charset=utf-8>" << QStringList{"utf-8"};
    QTest::newRow("http-equiv") << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">"
                                << QStringList{"x-sjis"};
    // The order of the two attributes makes no difference, and http-equiv may stand without
    // quotes.
    QTest::newRow("http-equiv, content first") << "<meta content='text/html;charset=EUC-JP' http-equiv=content-type>"
                                               << QStringList{"EUC-JP"};
    // The inner quotes and the spaces around "=" stay outside the range, so replacing it leaves
    // them in place.
    QTest::newRow("http-equiv, spaces and quotes") << "<meta http-equiv=\"content-type\" content=\"text/html; CharSet = 'sjis'\">"
                                                   << QStringList{"sjis"};
    // The value ends at the semicolon.
    QTest::newRow("http-equiv, more after") << "<meta http-equiv=Content-Type content=\"text/html;charset=utf-8;x\">"
                                            << QStringList{"utf-8"};
    // The same content text counts for nothing without http-equiv.
    QTest::newRow("content without http-equiv") << "<meta name=x content=\"charset=utf-8\">" << QStringList{};
    QTest::newRow("XML declaration") << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<html>" << QStringList{"Shift_JIS"};
    QTest::newRow("XML declaration, single quotes") << "<?xml version='1.0' encoding='euc-jp'?>" << QStringList{"euc-jp"};
    // An XML declaration counts only at the very start; here one line break precedes it.
    QTest::newRow("XML declaration not first") << "\n<?xml version=\"1.0\" encoding=\"utf-8\"?>" << QStringList{};
    // The XML declaration and the first meta both count, but the second meta, "sjis", is not
    // reported.
    QTest::newRow("XML and meta") << "<?xml encoding=\"utf-8\"?><meta charset=\"euc-jp\"><meta charset=sjis>"
                                  << QStringList{"utf-8", "euc-jp"};
    // The commented meta is passed over and does not use up the place of the first one.
    QTest::newRow("in a comment") << "<!-- <meta charset=euc-jp> --><meta charset=\"utf-8\">" << QStringList{"utf-8"};
    QTest::newRow("line breaks in the tag") << "<meta\nhttp-equiv=\"Content-Type\"\ncontent=\"text/html; charset=EUC-JP\">"
                                            << QStringList{"EUC-JP"};
    QTest::newRow("none") << "<p>charset=utf-8</p>" << QStringList{};
}

void CharsetDeclarationTest::values()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList found;
    for (const TextRange& value : charsetDeclarationValues(text))
        found << text.sliced(value.start, value.length);
    QCOMPARE(found, names);
}

QTEST_APPLESS_MAIN(CharsetDeclarationTest)
#include "tst_charset_declaration.moc"
