/*
 * Checks searching, word boundaries and replacement against expected positions and texts. A
 * SearchPattern is built from a pattern and three flags, in the order case-sensitive, whole word,
 * regular expression; next() gives the first match in a range and all() the full list, which
 * replaceMatches can then take with the same text. Starts and lengths count QString's 16-bit
 * units, so a character outside the BMP takes two. Both searches can report through a
 * SearchOutcome whether they finished or gave up, which an empty result alone does not tell.
 */
#include <QtTest>

#include "rules/text_search.h"

// Finding with the case, whole-word and regular-expression options, the
// Japanese word boundary, and replacing what was found.
class TextSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void wordBoundary_data();
    void wordBoundary();
    void replace_data();
    void replace();
    void brokenPattern();
    void runawayPatternGivesUp();
    void hostilePatternsGiveUpSoon_data();
    void hostilePatternsGiveUpSoon();
    void longTextsFindWhatPcreFinds_data();
    void longTextsFindWhatPcreFinds();
    void range();
};

namespace {

// "start:length" for each match, in order.
QStringList positions(const QList<TextMatch>& matches)
{
    QStringList list;
    for (const TextMatch& match : matches)
        list << QStringLiteral("%1:%2").arg(match.start).arg(match.length);
    return list;
}

// Decodes the literal as UTF-8, so that a kanji becomes one unit and the expected offsets can be
// counted by character, apart from surrogate pairs.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void TextSearchTest::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    QTest::newRow("case ignored") << "Table table TABLE" << "table" << false << false << false
                                  << QStringList { "0:5", "6:5", "12:5" };
    QTest::newRow("case kept") << "Table table TABLE" << "table" << true << false << false << QStringList { "6:5" };
    // Kana and kanji have no case: matched as they stand, with the ASCII
    // letters and full-width letters beside them still folded.
    QTest::newRow("case ignored, Japanese and markup") << u("日本語と<日本語>") << u("<日本語>") << false << false
                                                       << false << QStringList { "4:5" };
    // Case folding does not turn the full-width ａ into ASCII a, so the first word is no match. It
    // takes three units and a space, which puts the hits at 4 and 8.
    QTest::newRow("case ignored, Japanese with a letter") << u("検索ａ 検索A 検索a") << u("検索a") << false << false
                                                          << false << QStringList { "4:3", "8:3" };
    QTest::newRow("case ignored, full-width letters") << u("ＨＴＭＬ ｈｔｍｌ") << u("ｈｔｍｌ") << false << false
                                                      << false << QStringList { "0:4", "5:4" };
    QTest::newRow("no match") << "<P>text</P>" << "div" << false << false << false << none;
    // The search goes on behind the end of a match, not one place after its start: 0 and 2 are
    // found, while the "aa" at 1 is skipped.
    QTest::newRow("overlapping text, one match each") << "aaaa" << "aa" << false << false << false
                                                      << QStringList { "0:2", "2:2" };
    QTest::newRow("whole word among ASCII") << "HTML HTMLs xHTML HTML" << "HTML" << true << true << false
                                            << QStringList { "0:4", "17:4" };
    // No space is needed around a word: the change from Latin letters to hiragana is itself a
    // boundary.
    QTest::newRow("whole word before kana") << u("HTMLを使う") << "HTML" << true << true << false
                                            << QStringList { "0:4" };
    QTest::newRow("whole word after kanji") << u("新しいHTML") << "HTML" << true << true << false
                                            << QStringList { "3:4" };
    QTest::newRow("not whole with letters after") << u("HTMLsを使う") << "HTML" << true << true << false << none;
    // The first word lies between the text's start and を, the second between す and the text's end,
    // so both have a change of script or an edge on either side.
    QTest::newRow("Japanese word between scripts") << u("日本語を話す日本語") << u("日本語") << true << true << false
                                                   << QStringList { "0:3", "6:3" };
    // 全 is kanji as well, so there is no boundary in front of 日, and the longer word must not
    // yield a part of itself.
    QTest::newRow("kanji inside kanji is no word") << u("全日本語") << u("日本語") << true << true << false << none;
    QTest::newRow("full-width next to ASCII") << u("ＨＴＭＬHTML") << "HTML" << true << true << false
                                              << QStringList { "4:4" };
    QTest::newRow("underscore joins a word") << "a_id id" << "id" << true << true << false << QStringList { "5:2" };
    QTest::newRow("regex ignores case") << "<td><TD>" << "<t(d)>" << false << false << true
                                        << QStringList { "0:4", "4:4" };
    QTest::newRow("regex keeps case") << "<td><TD>" << "<T(D)>" << true << false << true << QStringList { "4:4" };
    QTest::newRow("regex whole word") << u("id1を idx") << "id[0-9a-z]*" << true << true << true
                                      << QStringList { "0:3", "5:3" };
    // The "ab" at 1 is dropped because x stands before it, but the search must carry on from there
    // to reach the whole word at 4.
    QTest::newRow("regex whole word retries inside") << "xab ab" << "ab" << true << true << true
                                                     << QStringList { "4:2" };
    QTest::newRow("line break is \\n") << "a\nb" << "a\\nb" << true << false << true << QStringList { "0:3" };
    // As in PCRE, ^ does not match after a final line break.
    QTest::newRow("^ once per line") << "ab\ncd\n" << "^" << true << false << true
                                     << QStringList { "0:0", "3:0" };
    // An empty match is reported at each place, the end of the text included, so two letters give
    // three matches. The search has to step on by itself after each, or it would stay at 0.
    QTest::newRow("empty matches everywhere") << "ab" << "x*" << true << false << true
                                              << QStringList { "0:0", "1:0", "2:0" };
    // The emoji takes units 1 and 2, so the step from 1 goes to 3; a match at 2 would split the
    // pair.
    QTest::newRow("empty match steps over a pair") << u("a😀") << "x*" << true << false << true
                                                   << QStringList { "0:0", "1:0", "3:0" };
    // é counts as a word character, so one match covers both characters and does not start at the
    // digit.
    QTest::newRow("unicode classes") << u("é1") << "\\w+" << true << false << true << QStringList { "0:2" };
    // The second half of 😀 (U+D83D U+DE00) alone never matches inside the pair.
    QTest::newRow("no match inside a pair") << u("😀") + QChar(0xDE00) << QString(QChar(0xDE00)) << true << false
                                            << false << QStringList { "2:1" };
}

void TextSearchTest::matches()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWord);
    QFETCH(bool, regex);
    QFETCH(QStringList, expected);
    const SearchPattern search(pattern, SearchOptions { caseSensitive, wholeWord, regex });
    QVERIFY(search.isValid());
    QCOMPARE(positions(search.all(text, 0, text.size())), expected);
    const TextMatch first = search.next(text, 0, text.size());
    // next() must agree with the first entry of all(). A negative length means no match, and
    // mid(0, 1) of an empty list is empty, so one comparison serves both cases.
    QCOMPARE(first.length < 0 ? QStringList() : positions({ first }), expected.mid(0, 1));
}

void TextSearchTest::wordBoundary_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<bool>("boundary");
    QTest::newRow("two ASCII letters") << "ab" << false;
    QTest::newRow("letter and digit") << "a1" << false;
    QTest::newRow("letter and space") << "a " << true;
    QTest::newRow("letter and punctuation") << "a<" << true;
    QTest::newRow("letter and hiragana") << u("aを") << true;
    QTest::newRow("digit and katakana") << u("1カ") << true;
    QTest::newRow("letter and kanji") << u("a字") << true;
    // Full-width letters form a group apart from ASCII ones, which is why "HTML" is found as a
    // whole word right behind ＨＴＭＬ in the table above.
    QTest::newRow("letter and full-width letter") << u("aａ") << true;
    QTest::newRow("two kanji") << u("日本") << false;
    QTest::newRow("kanji and hiragana") << u("語を") << true;
    QTest::newRow("two hiragana") << u("をを") << false;
    // The long vowel mark goes with katakana and, two rows on, 々 goes with kanji, so words written
    // with them are not cut in two.
    QTest::newRow("katakana and long vowel mark") << u("カー") << false;
    QTest::newRow("half-width katakana") << u("ｶﾀ") << false;
    QTest::newRow("iteration mark after kanji") << u("人々") << false;
    QTest::newRow("kanji outside the BMP") << u("𠮷野") << false;
    QTest::newRow("accented Latin letters") << u("éa") << false;
}

void TextSearchTest::wordBoundary()
{
    QFETCH(QString, pair);
    QFETCH(bool, boundary);
    // Boundaries are judged between code points, not 16-bit units: 𠮷野 is three units long but
    // yields the two points that the next line insists on.
    const QList<uint> points = pair.toUcs4();
    QCOMPARE(points.size(), 2);
    QCOMPARE(isWordBoundary(points[0], points[1]), boundary);
    // The answer must not depend on the order of the two characters.
    QCOMPARE(isWordBoundary(points[1], points[0]), boundary);
    // A code point of 0 in front counts as a boundary, whatever kind of character follows in these
    // rows.
    QVERIFY(isWordBoundary(0, points[0]));
}

void TextSearchTest::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    // Without the regex flag both sides are literal: the dot matches dots alone, and the
    // replacement's backslash and 1 are inserted as they are.
    QTest::newRow("plain") << "a.b.c" << "." << false << "\\1" << "a\\1b\\1c";
    // For <b> group 1 is empty and group 2 is b, which gives <bb>; for </b> group 1 is the slash,
    // which gives </bb>.
    QTest::newRow("groups swapped") << "<b>x</b>" << "<(/?)(b)>" << true << "<\\1\\2\\2>" << "<bb>x</bb>";
    QTest::newRow("all nine groups") << "abcdefghi" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)" << true
                                     << "\\9\\8\\7\\6\\5\\4\\3\\2\\1" << "ihgfedcba";
    QTest::newRow("backslash") << "a/b" << "/" << true << "\\\\" << "a\\b";
    // The replacement holds two backslashes and a 1. The first two make one backslash and are used
    // up, so the 1 behind them is an ordinary digit and not a group number.
    QTest::newRow("escaped group number") << "x" << "(x)" << true << "\\\\1" << "\\1";
    QTest::newRow("missing group is empty") << "x" << "x" << true << "[\\1]" << "[]";
    // Escapes other than group numbers and the doubled backslash pass through: \t stays two
    // characters instead of becoming a tab, and a lone backslash at the end is kept.
    QTest::newRow("other escapes kept") << "x" << "x" << true << "\\t\\" << "\\t\\";
    // The matches at 0 and 2 have length zero, so replacing them inserts text and removes nothing.
    QTest::newRow("line starts") << "a\nb" << "^" << true << "> " << "> a\n> b";
    QTest::newRow("empty match between letters") << "ab" << "x*" << true << "-" << "-a-b-";
    QTest::newRow("Japanese") << u("日本語の文書") << u("文書") << false << u("ページ") << u("日本語のページ");
}

void TextSearchTest::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, regex);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    const SearchPattern search(pattern, SearchOptions { true, false, regex });
    // The last argument asks for the captured groups to be kept in each match; replacements such
    // as \1 take their text from there. The third flag is false, so no whole-word check drops a
    // match.
    const QList<TextMatch> found = search.all(text, 0, text.size(), nullptr, 0, true);
    QCOMPARE(replaceMatches(text, found, replacement, regex), expected);
}

void TextSearchTest::brokenPattern()
{
    const SearchPattern search(QStringLiteral("(ab"), SearchOptions { false, false, true });
    QVERIFY(!search.isValid());
    QVERIFY(!search.error().isEmpty());
    // Searching with an invalid pattern is allowed and finds nothing, although the text holds the
    // very same characters; the reason is available from error().
    QVERIFY(search.all(QStringLiteral("(ab"), 0, 3).isEmpty());
    QVERIFY(search.next(QStringLiteral("(ab"), 0, 3).length < 0);
    QVERIFY(brokenPatternText(search.error()).startsWith(u("正規表現が正しくありません: ")));
    // The same text as plain words is fine.
    QCOMPARE(SearchPattern(QStringLiteral("(ab"), SearchOptions {}).all(QStringLiteral("x(ab"), 0, 4).size(), 1);
}

void TextSearchTest::runawayPatternGivesUp()
{
    // The nested repeats can divide 30000 letters in a vast number of ways, and each fails because
    // the final b keeps $ from matching.
    const QString text = QString(30000, QLatin1Char('a')) + QLatin1Char('b');
    const SearchPattern search(QStringLiteral("(a+)+$"), SearchOptions { true, false, true });
    // Set to the opposite of what is expected, so that TooSlow can only come from the search
    // itself.
    SearchOutcome outcome = SearchOutcome::Done;
    QVERIFY(search.all(text, 0, text.size(), &outcome).isEmpty());
    QCOMPARE(outcome, SearchOutcome::TooSlow);
    search.next(text, 0, text.size(), &outcome);
    QCOMPARE(outcome, SearchOutcome::TooSlow);
}

void TextSearchTest::hostilePatternsGiveUpSoon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    const QString line(524288, QLatin1Char('a'));
    // Each place alone stays under PCRE's limit; half a million of them once held one call for half a minute.
    const QString shortLines = (QString(18, QLatin1Char('a')) + QLatin1Char('\n')).repeated(524288 / 19);
    // Each of these patterns needs a b or an x that the texts do not contain, so the engine tries
    // one way of dividing the letters after another before it can rule out a place.
    for (const char* pattern : { "(a|a)*b", "(a+)+b", "(.*)*x", "(a*)*b" }) {
        QTest::addRow("%s, one line", pattern) << line << QString::fromLatin1(pattern);
        QTest::addRow("%s, short lines", pattern) << shortLines << QString::fromLatin1(pattern);
    }
    // Unlike the patterns above, this one could be satisfied, as the letters run up to the end of
    // the line. The row still expects TooSlow, so giving up has to show in the outcome and must
    // not pass for a plain miss.
    QTest::newRow("(a|aa)+$, one line") << line << QStringLiteral("(a|aa)+$");
    // The final "!" keeps $ from matching behind the letters, so every division of them fails.
    QTest::newRow("(a+)+$, one line ending otherwise") << line + QLatin1Char('!') << QStringLiteral("(a+)+$");
}

// A pattern that backtracks without end over a long text gives up, for the
// first match and for counting, by its budget at the latest: no single step
// of the search outlasts it by much.
void TextSearchTest::hostilePatternsGiveUpSoon()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    const SearchPattern search(pattern, SearchOptions { true, false, true });
    // Passed to next() and all() separately, so about 400 ms in total is in order; the bound at
    // the end leaves ample room for slow machines.
    const qint64 budgetMs = 200;
    QElapsedTimer clock;
    clock.start();
    SearchOutcome outcome = SearchOutcome::Done;
    QVERIFY(search.next(text, 0, text.size(), &outcome, budgetMs).length < 0);
    QCOMPARE(outcome, SearchOutcome::TooSlow);
    QVERIFY(search.all(text, 0, text.size(), &outcome, budgetMs).isEmpty());
    QCOMPARE(outcome, SearchOutcome::TooSlow);
    // A sanity bound only (one call of the search once took half a minute here).
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

void TextSearchTest::longTextsFindWhatPcreFinds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    const QString filler(10000, QLatin1Char('-'));
    // Each match runs from a b over the filler to the next a, 10002 units from offset 1 on. The
    // last b has no a behind it, so 30 repeats give 29 matches.
    QTest::newRow("matches across the stretches") << (QStringLiteral("ab") + filler).repeated(30) << "b-*a";
    QTest::newRow("a match longer than a stretch") << filler + QStringLiteral("x") + filler + QStringLiteral("y")
                                                   << "x-+y";
    // The one match is the dash at 30001, and it exists only if the q just before it can be seen
    // from there.
    QTest::newRow("look-behind over a stretch's start") << filler.repeated(3) + QStringLiteral("q-") << "(?<=q)-";
    QTest::newRow("line starts and ends") << (QStringLiteral("a\n\nbb") + filler).repeated(5) << "^|b$|-$";
    QTest::newRow("groups and back references") << (QStringLiteral("xyyx") + filler).repeated(5) << "(x)(y)\\2\\1";
    // There is no y, so each of the 9000 places and the end give an empty match, 9001 in all; none
    // may be lost or doubled where stretches meet.
    QTest::newRow("empty matches") << QString(9000, QLatin1Char('z')) << "y*";
    // The dot takes a whole pair, so the match starts at 9998 and is three units long. A stretch
    // that began in the middle of a pair could miss it or start it at 9999.
    QTest::newRow("surrogate pairs") << QString::fromUtf8("𠮷").repeated(5000) + QStringLiteral("k") << ".k|k";
    // Each place costs a walk to the line's end: stretches give up and are tried in shorter ones.
    QTest::newRow("costly places on a long line") << filler.repeated(20) + QStringLiteral("foo") << ".*-foo";
    // With (?x) the # opens a comment that runs to the end of the pattern, so anything joined on
    // directly behind it would be swallowed.
    QTest::newRow("a pattern ending in a comment") << filler + QStringLiteral("ab") + filler << "(?x) a b # ab";
}

// Long texts are searched a stretch at a time; what is found is what one
// unbounded search of the whole text finds.
void TextSearchTest::longTextsFindWhatPcreFinds()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    // The reference search needs the options that SearchPattern applies to a case-sensitive
    // expression: Unicode classes and ^ and $ at each line. With others the two lists would differ
    // for reasons unrelated to stretches.
    const QRegularExpression plain(pattern, QRegularExpression::UseUnicodePropertiesOption
                                                | QRegularExpression::MultilineOption);
    QStringList expected;
    QList<QStringList> expectedGroups;
    for (QRegularExpressionMatchIterator it = plain.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        expected << QStringLiteral("%1:%2").arg(m.capturedStart()).arg(m.capturedLength());
        expectedGroups << m.capturedTexts();
    }
    // Keeps a row from passing by comparing one empty list with another.
    QVERIFY(!expected.isEmpty());
    const SearchPattern search(pattern, SearchOptions { true, false, true });
    SearchOutcome outcome = SearchOutcome::TooSlow;
    const QList<TextMatch> found = search.all(text, 0, text.size(), &outcome, 0, true);
    QCOMPARE(outcome, SearchOutcome::Done);
    QCOMPARE(positions(found), expected);
    // Equal positions were checked first, and QCOMPARE leaves the function on failure, so the
    // index is valid in both lists. The captures start with the whole match, as capturedTexts()
    // does.
    for (qsizetype i = 0; i < found.size(); ++i)
        QCOMPARE(found.at(i).captures, expectedGroups.at(i));
}

// A range keeps matches inside it whole, and a match starts at `from` at the earliest.
void TextSearchTest::range()
{
    // The words start at 0, 3, 6 and 9, and the end of a range is exclusive: 3 to 8 holds the two
    // middle ones exactly, while 4 to 7 would cut the word at 6 and so finds none.
    const QString text = QStringLiteral("ab ab ab ab");
    const SearchPattern search(QStringLiteral("ab"), SearchOptions {});
    QCOMPARE(positions(search.all(text, 3, 8)), (QStringList { "3:2", "6:2" }));
    QCOMPARE(positions(search.all(text, 4, 7)), QStringList());
    QCOMPARE(search.next(text, 4, text.size()).start, 6);
}

QTEST_GUILESS_MAIN(TextSearchTest)
#include "tst_text_search.moc"
