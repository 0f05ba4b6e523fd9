/*
 * Checks that text is turned into decimal character references just where the chosen encoding
 * cannot hold a character, and that an index into a text becomes a line and column counted from 1.
 * Each data function fills the rows QtTest feeds to the test function of the same name, one call
 * per row. Columns are fetched by name and type, so the two functions of a pair must agree on
 * both.
 */
#include <QtTest>

#include "rules/unencodable_characters.h"

// Which characters a save cannot hold, their references, and where they stand.
class UnencodableCharactersTest : public QObject
{
    Q_OBJECT

private slots:
    void references_data();
    void references();
    void place_data();
    void place();
};

void UnencodableCharactersTest::references_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("first");  // index of the first unencodable, -1: none
    const auto row = [](const char* name, TextEncoding encoding, const char* text, const char* expected, int first) {
        QTest::newRow(name) << encoding << QString::fromUtf8(text) << QString::fromUtf8(expected) << first;
    };
    // The reference is the decimal code point, U+1F600 being 128512, so the two UTF-16 units of
    // the emoji give one reference, not two.
    row("Shift_JIS: emoji", TextEncoding::ShiftJis, "a😀b", "a&#128512;b", 1);
    row("Shift_JIS: hangul", TextEncoding::ShiftJis, "日本한", "日本&#54620;", 2);
    row("Shift_JIS: one-way code", TextEncoding::ShiftJis, "\uF86F№", "&#63599;№", 0);
    row("Shift_JIS: Japanese stays", TextEncoding::ShiftJis, "漢字ｶﾅ①㈱\r\n\t~\\", "漢字ｶﾅ①㈱\r\n\t~\\", -1);
    row("EUC-JP: emoji twice", TextEncoding::EucJp, "😀😀", "&#128512;&#128512;", 0);
    row("ISO-2022-JP: half-width kana", TextEncoding::Iso2022Jp, "ｶナ", "&#65398;ナ", 0);
    row("ISO-2022-JP: emoji after kanji", TextEncoding::Iso2022Jp, "漢😀", "漢&#128512;", 1);
    row("UTF-8 holds all", TextEncoding::Utf8, "😀한\uF86F", "😀한\uF86F", -1);
    // A lone surrogate has no reference; it stays, and the save stays refused.
    QTest::newRow("lone surrogate") << TextEncoding::Utf8 << QString(QChar(0xD800)) + QLatin1Char('a')
                                    << QString(QChar(0xD800)) + QLatin1Char('a') << 0;
}

void UnencodableCharactersTest::references()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, first);
    // One check serves the three calls below, so the later ones run with whatever the first left
    // in it.
    EncodingCheck check(encoding);
    QCOMPARE(toCharacterReferences(text, &check), expected);
    QCOMPARE(firstUnencodable(text, &check), qsizetype(first));
    // The answers kept give the same again.
    QCOMPARE(toCharacterReferences(text, &check), expected);
}

void UnencodableCharactersTest::place_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("start") << "abc" << 0 << 1 << 1;
    QTest::newRow("second line") << "ab\ncd" << 4 << 2 << 2;
    // Index 6 is the y: x and the break take 0 and 1, the emoji 2-3 and 4-5. Each pair counts as
    // one column, which puts y in column 3, not 5.
    QTest::newRow("after a pair") << QString::fromUtf8("x\n😀😀y") << 6 << 2 << 3;
    QTest::newRow("line start") << "a\n\nb" << 3 << 3 << 1;
}

void UnencodableCharactersTest::place()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, line);
    QFETCH(int, column);
    const TextPlace found = placeOf(text, index);
    QCOMPARE(found.line, line);
    QCOMPARE(found.column, column);
}

QTEST_APPLESS_MAIN(UnencodableCharactersTest)
#include "tst_unencodable_characters.moc"
