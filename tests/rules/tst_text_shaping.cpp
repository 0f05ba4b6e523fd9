/*
 * Checks which texts may skip shaping, one table row per kind of text with the expected yes or no.
 * A single character that needs shaping is enough to turn the answer for the whole text to no, as
 * in the rows that mix it with Latin letters.
 */
#include <QtTest>

#include "rules/text_shaping.h"

// Which text may be laid out without OpenType shaping and still read right.
class TextShapingTest : public QObject
{
    Q_OBJECT

private slots:
    void drawsRightUnshaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unshaped");
        QTest::newRow("HTML in ASCII") << QStringLiteral("<A HREF=\"a.html\">link</A> &amp; fi ffi") << true;
        QTest::newRow("Japanese, full and half width")
            << QStringLiteral("日本語のテキスト、カタカナ。ＡＢＣ　ｶﾀｶﾅﾞ「」①") << true;
        QTest::newRow("precomposed accents, Greek, Cyrillic") << QStringLiteral("café Ωμέγα Привет") << true;
        // This kanji and the emoji below are both surrogate pairs but get different answers, so
        // the code point has to be judged and not its halves.
        QTest::newRow("kanji beyond the BMP") << QStringLiteral("𠮟る") << true;
        QTest::newRow("nothing") << QString() << true;
        // Here the accent is a character of its own that must be placed over the e; the
        // precomposed é above needs no such step.
        QTest::newRow("combining accent") << QStringLiteral("cafe\u0301") << false;
        QTest::newRow("combining voiced mark") << QStringLiteral("か\u3099") << false;
        QTest::newRow("Arabic") << QStringLiteral("<P>مرحبا</P>") << false;
        QTest::newRow("Devanagari") << QStringLiteral("नमस्ते") << false;
        QTest::newRow("Hebrew") << QStringLiteral("שלום") << false;
        QTest::newRow("Thai") << QStringLiteral("สวัสดี") << false;
        QTest::newRow("Korean") << QStringLiteral("한국어") << false;
        QTest::newRow("emoji") << QStringLiteral("ok 😀") << false;
        QTest::newRow("emoji sequence") << QStringLiteral("👩\u200D💻") << false;
        QTest::newRow("variation selector") << QStringLiteral("☺\uFE0F") << false;
        QTest::newRow("zero-width joiner alone") << QStringLiteral("a\u200Db") << false;
        QTest::newRow("Arabic question mark among Latin") << QStringLiteral("what\u061F") << false;
        QTest::newRow("right-to-left mark") << QStringLiteral("a\u200Fb") << false;
        QTest::newRow("lone surrogate") << QStringLiteral("a") + QChar(0xD800) << false;
    }

    void drawsRightUnshaped()
    {
        QFETCH(QString, text);
        QFETCH(bool, unshaped);
        // The leading :: reaches the function under test, as the slot hides it by having the same
        // name.
        QCOMPARE(::drawsRightUnshaped(text), unshaped);
    }
};

QTEST_APPLESS_MAIN(TextShapingTest)
#include "tst_text_shaping.moc"
