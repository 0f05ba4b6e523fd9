/*
 * Checks which commands stay listed for a typed filter. The command becomes a search text and the
 * filter a list of words, and a command matches when each word occurs somewhere in it. Both sides
 * are prepared separately, so the rows vary case and character width on either one.
 */
#include <QtTest>

#include "rules/command_filter.h"

// The command palette's filter.
class CommandFilterTest : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

void CommandFilterTest::matches_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("matches");
    QTest::newRow("empty filter") << "新規作成" << "" << true;
    // Blanks of both widths leave no words, which matches like an empty filter.
    QTest::newRow("blank filter") << "新規作成" << QString::fromUtf8("  　") << true;
    QTest::newRow("part of a word") << "名前を付けて保存" << "保存" << true;
    QTest::newRow("absent") << "名前を付けて保存" << "開く" << false;
    QTest::newRow("case") << "Bold B" << "bOLD" << true;
    QTest::newRow("full-width filter") << "TABLE テーブル" << QString::fromUtf8("ｔａｂｌｅ") << true;
    QTest::newRow("full-width command") << QString::fromUtf8("ＵＴＦ－８ に変換") << "utf-8" << true;
    // The half-width form has five characters, its voicing mark being separate, and must still
    // equal the four full-width ones.
    QTest::newRow("half-width katakana") << "テーブル" << QString::fromUtf8("ﾃｰﾌﾞﾙ") << true;
    QTest::newRow("every word, any order") << "文字コード UTF-8 に変換" << "変換 utf" << true;
    // "変換" is found but "euc" is not, and one miss is enough to reject.
    QTest::newRow("one word missing") << "文字コード UTF-8 に変換" << "変換 euc" << false;
    QTest::newRow("full-width space splits") << "改行 CR+LF に変換" << QString::fromUtf8("改行　lf") << true;
    // The space in the command stays in its search text, so "crlf" is not found in "CR LF".
    QTest::newRow("words do not join across a space") << "CR LF" << "crlf" << false;
}

void CommandFilterTest::matches()
{
    QFETCH(QString, command);
    QFETCH(QString, filter);
    QFETCH(bool, matches);
    QCOMPARE(commandMatches(commandSearchText(command), commandFilterWords(filter)), matches);
}

QTEST_GUILESS_MAIN(CommandFilterTest)
#include "tst_command_filter.moc"
