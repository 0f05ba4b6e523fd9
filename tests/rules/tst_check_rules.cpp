// The rules under the check pane: positions as the status bar counts them,
// and libtidy's messages in Japanese.
#include "rules/check_finding.h"
#include "rules/tidy_messages.h"

#include <QTest>

// Each rule has a data function with the cases and a test of the same name that runs them. The
// rules are called directly on text, keys and arguments, so neither an editor nor libtidy takes
// part.
class CheckRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void positions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("offsets");  // looked up in this order
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("lines and columns from 1")
            << "ab\ncd\n" << QList<int>{0, 1, 3, 4, 6} << QStringList{"1:1", "1:2", "2:1", "2:2", "3:1"};
        QTest::newRow("a tab is one column") << "\t\tx" << QList<int>{2} << QStringList{"1:3"};
        QTest::newRow("a surrogate pair is one column")
            << QString::fromUtf8("\xf0\xa0\x80\x8b\xf0\xa0\x80\x8bx\n\xf0\xa0\x80\x8by") << QList<int>{4, 7}
            << QStringList{"1:3", "2:2"};
        // Guards lookups that go back: after offset 5, offset 2 must give 1:3 and not a count
        // carried on from column 6.
        QTest::newRow("backwards along a line, then on")
            << "abcdef\nxy" << QList<int>{5, 2, 4, 8} << QStringList{"1:6", "1:3", "1:5", "2:2"};
        // A low half is left out of the count only when it completes a pair. Alone it takes a
        // column, so "x" is in the second.
        QTest::newRow("a low half alone counts") << QString(QChar(0xDC00)) + "x" << QList<int>{1} << QStringList{"1:2"};
    }

    void positions()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, offsets);
        QFETCH(QStringList, expected);
        // One object answers all the offsets of a row, so whatever it keeps between calls is
        // tested too.
        TextPositions positions(text);
        QStringList found;
        for (int offset : offsets) {
            const auto [line, column] = positions.at(offset);
            found << QStringLiteral("%1:%2").arg(line).arg(column);
        }
        QCOMPARE(found, expected);
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        // The translation names the second argument first, so places are chosen by number and not
        // by order.
        QTest::newRow("translated, arguments in their places")
            << QByteArray("MISSING_ENDTAG_BEFORE") << QStringList{"b", "</p>"} << "</p> の前に </b> がありません";
        // Filling the places one after another would put "alt" into the "%2" that came with the
        // first argument.
        QTest::newRow("an argument holding a placeholder stays as it is")
            << QByteArray("MISSING_ATTRIBUTE") << QStringList{"<img%2>", "alt"} << "<img%2> に \"alt\" 属性がありません";
        // The translation needs two arguments. With one, the fallback text is shown and no
        // sentence with an open placeholder.
        QTest::newRow("too few arguments: tidy's own words")
            << QByteArray("MISSING_ATTRIBUTE") << QStringList{"<img>"} << "english";
        QTest::newRow("no translation: tidy's own words") << QByteArray("SOMETHING_NEW") << QStringList{} << "english";
    }

    void messages()
    {
        QFETCH(QByteArray, key);
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        QCOMPARE(tidyMessageText(key, arguments, QStringLiteral("english")), shown);
    }

    void noise_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("noise");
        QTest::newRow("optional end tag") << QByteArray("MISSING_ENDTAG_OPTIONAL") << QStringList{"li"} << true;
        // This row and the next share a key, so the decision also depends on the arguments: a
        // missing "summary" is noise, a missing "alt" is not.
        QTest::newRow("table summary") << QByteArray("MISSING_ATTRIBUTE") << QStringList{"<table>", "summary"} << true;
        QTest::newRow("missing alt is no noise") << QByteArray("MISSING_ATTRIBUTE") << QStringList{"<img>", "alt"} << false;
        // Six hexadecimal digits for a colour attribute are noise, also with the attribute name in
        // capitals.
        QTest::newRow("colour without #")
            << QByteArray("BAD_ATTRIBUTE_VALUE_REPLACED") << QStringList{"<body>", "BGCOLOR", "FFFFFF"} << true;
        QTest::newRow("a colour that is no colour")
            << QByteArray("BAD_ATTRIBUTE_VALUE_REPLACED") << QStringList{"<font>", "color", "reddish"} << false;
        // "ABCDEF" would pass as six hexadecimal digits, but "type" is no colour attribute, so the
        // message stays.
        QTest::newRow("another attribute's value")
            << QByteArray("BAD_ATTRIBUTE_VALUE_REPLACED") << QStringList{"<input>", "type", "ABCDEF"} << false;
        // A key without a rule of its own is kept, so new messages are not hidden.
        QTest::newRow("unknown key") << QByteArray("UNKNOWN_ELEMENT") << QStringList{"<bold>"} << false;
    }

    void noise()
    {
        QFETCH(QByteArray, key);
        QFETCH(QStringList, arguments);
        QFETCH(bool, noise);
        QCOMPARE(isTidyNoise(key, arguments), noise);
    }
};

QTEST_GUILESS_MAIN(CheckRulesTest)
#include "tst_check_rules.moc"
