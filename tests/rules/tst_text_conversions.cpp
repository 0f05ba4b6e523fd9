/*
 * Checks the pure text conversions: full and half width, escaping and unescaping of character
 * references, and converting a range while leaving markup alone. The tests for single functions
 * feed a string and compare the result. The last one marks a range with brackets inside the test
 * text and passes a simple upper-case conversion, so it tests which parts are reached and not what
 * the conversion does. Many rows expect no change, because text that a function does not recognise
 * has to come back exactly as it was.
 */
#include <QtTest>

#include "rules/character_references.h"
#include "rules/convertible_text.h"
#include "rules/width_conversions.h"

// The width conversions and the markup references, on plain text.
class TextConversionsTest : public QObject
{
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void markSplitBySelection_data();
    void markSplitBySelection();
    void escapeMarkup_data();
    void escapeMarkup();
    void unescapeReferences_data();
    void unescapeReferences();
    void namedReferences();
    void markupStays_data();
    void markupStays();
};

// Selects the function that widths() calls, so that one table of rows can serve three conversions
// with the same shape.
enum class Width { Half, FullAlnum, FullKana };
Q_DECLARE_METATYPE(Width)

void TextConversionsTest::widths_data()
{
    QTest::addColumn<Width>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Decodes the text and the expected result as UTF-8, so the rows can hold Japanese and emoji
    // directly.
    const auto row = [](const char* name, Width width, const char* text, const char* expected) {
        QTest::newRow(name) << width << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    row("half: letters digits symbols", Width::Half, "ＡＢｃ１２３！～＃＠", "ABc123!~#@");
    // The ideographic space U+3000 does not lie at the fixed distance of the other characters
    // (U+FF21 minus 0xFEE0 is U+0041), so it needs a case of its own in both directions.
    row("half: ideographic space", Width::Half, "全角　空白", "全角 空白");
    row("half: kana and circled stay", Width::Half, "カナ①㈱ｶﾅ", "カナ①㈱ｶﾅ");
    // The emoji takes two UTF-16 units, and neither may be changed or separated while its
    // neighbours are converted.
    row("half: surrogate pair", Width::Half, "Ａ😀Ｂ", "A😀B");
    // The full-width forms of ASCII run from U+FF01 to U+FF5E. These two characters lie just
    // outside and catch a range that is one too wide.
    row("half: next to the range", Width::Half, "\uFF00\uFF5F", "\uFF00\uFF5F");
    row("full: letters digits symbols", Width::FullAlnum, "ABc 123!~", "ＡＢｃ　１２３！～");
    row("full: line breaks and tabs stay", Width::FullAlnum, "a\r\n\tb", "ａ\r\n\tｂ");
    // DEL, U+007F, follows directly after the tilde, the last ASCII character with a full-width
    // form.
    row("full: DEL and beyond stay", Width::FullAlnum, "\x7F\u00A0é", "\x7F\u00A0é");
    row("full: surrogate pair", Width::FullAlnum, "a😀b", "ａ😀ｂ");
    row("kana: plain", Width::FullKana, "ｱｲｳｴｵﾝｰ｡｢｣､･ｦｯ", "アイウエオンー。「」、・ヲッ");
    // A letter and its voiced mark are two characters in half width but one in full width, so the
    // result is shorter than the input.
    row("kana: voiced", Width::FullKana, "ｶﾞｷﾞｻﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞ", "ガギザダヂヅデドバ");
    row("kana: semi-voiced", Width::FullKana, "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ");
    row("kana: vu", Width::FullKana, "ｳﾞｧｲｵﾘﾝ", "ヴァイオリン");
    // A mark joins only a letter that can carry it. At the start, after ｱ, after another mark, or
    // as ﾟ after ｶ, it becomes a full-width mark of its own.
    row("kana: lone marks", Width::FullKana, "ﾞｱﾞﾟｶﾟ", "゛ア゛゜カ゜");
    // Only a half-width letter takes the mark. A letter that was already full width stays as it is
    // and the mark is converted separately.
    row("kana: mark after full width", Width::FullKana, "カﾞ", "カ゛");
    // The mark is the last character of the text, so looking ahead from the letter must still
    // reach it.
    row("kana: mark at the end", Width::FullKana, "ﾃｽﾄﾞ", "テスド");
    // A letter takes one mark at most: ﾊ and ﾞ become バ, and the ﾟ that is left stands alone.
    row("kana: two marks", Width::FullKana, "ﾊﾞﾟ", "バ゜");
    row("kana: others stay", Width::FullKana, "ＡＢ①㈱😀", "ＡＢ①㈱😀");
}

void TextConversionsTest::widths()
{
    QFETCH(Width, width);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    switch (width) {
    case Width::Half: QCOMPARE(toHalfWidthAlnum(text), expected); break;
    case Width::FullAlnum: QCOMPARE(toFullWidthAlnum(text), expected); break;
    case Width::FullKana: QCOMPARE(toFullWidthKana(text), expected); break;
    }
}

// The index names the character after a possible split. The answer is true only if that character
// is a mark which would join the half-width letter before it.
void TextConversionsTest::markSplitBySelection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("joins");
    QTest::newRow("voiced") << QString::fromUtf8("ｶﾞ") << 1 << true;
    QTest::newRow("semi-voiced") << QString::fromUtf8("ﾎﾟ") << 1 << true;
    QTest::newRow("mark that does not fit") << QString::fromUtf8("ｱﾞ") << 1 << false;
    QTest::newRow("not a mark") << QString::fromUtf8("ｶｶ") << 1 << false;
    QTest::newRow("after full width") << QString::fromUtf8("カﾞ") << 1 << false;
    // Index 0 has no character before it and, in the last row, index 1 equals the length of the
    // text. Both must answer false without reading outside the string.
    QTest::newRow("at the start") << QString::fromUtf8("ﾞ") << 0 << false;
    QTest::newRow("at the end") << QString::fromUtf8("ｶ") << 1 << false;
}

void TextConversionsTest::markSplitBySelection()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(bool, joins);
    QCOMPARE(joinsHalfWidthKana(text, index), joins);
}

void TextConversionsTest::escapeMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all four") << "a & b < c > d \"e\" 'f'" << "a &amp; b &lt; c &gt; d &quot;e&quot; 'f'";
    // An ampersand that begins a complete, known reference is left alone. Decimal and hexadecimal
    // numbers count, with either a small or a capital x.
    QTest::newRow("references stay") << "&amp;&lt;&#38;&#x26;&#X26;&eacute;" << "&amp;&lt;&#38;&#x26;&#X26;&eacute;";
    // The first and last ampersand are bare and are escaped; the middle one begins &amp; and
    // stays, so the result holds three references.
    QTest::newRow("next to each other") << "&&amp;&" << "&amp;&amp;&amp;";
    QTest::newRow("no semicolon") << "&amp &#38" << "&amp;amp &amp;#38";
    // Names are case-sensitive and limited to the known table, so apos and AMP are plain text here
    // and their ampersand is escaped.
    QTest::newRow("unknown name") << "&apos;&AMP;&foo;" << "&amp;apos;&amp;AMP;&amp;foo;";
    // Rejected in turn: no digits, no hexadecimal digits, zero, a surrogate, a value above
    // 0x10FFFF, and a letter among decimal digits.
    QTest::newRow("bad numbers") << "&#;&#x;&#0;&#xD800;&#x110000;&#12a;"
                                 << "&amp;#;&amp;#x;&amp;#0;&amp;#xD800;&amp;#x110000;&amp;#12a;";
    QTest::newRow("at the end") << "a&" << "a&amp;";
    QTest::newRow("surrogate pair") << QString::fromUtf8("😀<😀") << QString::fromUtf8("😀&lt;😀");
    QTest::newRow("Japanese") << QString::fromUtf8("「<」") << QString::fromUtf8("「&lt;」");
}

void TextConversionsTest::escapeMarkup()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The expected text is fed in again. It must come back unchanged, which holds only if the
    // references written by the first pass are recognised by the second.
    QCOMPARE(::escapeMarkup(text), expected);
    // Escaping twice changes nothing more, and unescaping gives the text back.
    QCOMPARE(::escapeMarkup(expected), expected);
}

void TextConversionsTest::unescapeReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("markup") << "&lt;p&gt; &amp; &quot;" << "<p> & \"";
    QTest::newRow("next to each other") << "&lt;&gt;&amp;&amp;" << "<>&&";
    // The text is read once from left to right. &amp; becomes an ampersand, and the lt; after it
    // is not joined to it for a second round.
    QTest::newRow("escaped reference") << "&amp;lt;" << "&lt;";
    QTest::newRow("named") << "&nbsp;&copy;&eacute;&Eacute;&alpha;&hearts;&euro;&thetasym;"
                           << QString::fromUtf8("\u00A0©éÉα♥€ϑ");
    QTest::newRow("numeric") << "&#65;&#x42;&#X43;&#0065;" << "ABCA";
    // 128512 is 0x1F600. It lies above 0xFFFF and so has to become a surrogate pair instead of one
    // truncated unit.
    QTest::newRow("outside the BMP") << "&#128512;&#x1F600;" << QString::fromUtf8("😀😀");
    QTest::newRow("Japanese") << "&#12354;&#x3044;" << QString::fromUtf8("あい");
    QTest::newRow("unknown stays") << "&apos;&AMP;&foo;&hellipx;" << "&apos;&AMP;&foo;&hellipx;";
    QTest::newRow("broken stays") << "&amp &#65 &#; &#x; & ; &" << "&amp &#65 &#; &#x; & ; &";
    // 55296 is the surrogate 0xD800. The last number does not fit in 32 bits and must not wrap
    // round to a valid character.
    QTest::newRow("out of range stays") << "&#0;&#55296;&#x110000;&#99999999999;"
                                        << "&#0;&#55296;&#x110000;&#99999999999;";
    // One letter longer than thetasym, so a search that stops at the length of a known name would
    // wrongly accept it.
    QTest::newRow("long name") << "&thetasymx;&" << "&thetasymx;&";
}

void TextConversionsTest::unescapeReferences()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::unescapeReferences(text), expected);
}

void TextConversionsTest::namedReferences()
{
    // A few of HTML 4's names by their code points; the table is searched by name.
    const struct { const char* name; char32_t c; } samples[] = {
        {"AElig", 0xC6}, {"Yuml", 0x178}, {"yuml", 0xFF}, {"zwnj", 0x200C}, {"rang", 0x232A}, {"diams", 0x2666},
        {"quot", 0x22}, {"Omega", 0x3A9}, {"image", 0x2111}, {"or", 0x2228},
    };
    // Yuml and yuml differ only in case but stand for different characters, so a lookup that
    // ignores case fails here.
    for (const auto& sample : samples) {
        const QString reference = QStringLiteral("&%1;").arg(QLatin1String(sample.name));
        const CharacterReference found = referenceAt(reference, 0);
        QVERIFY2(found.valid(), sample.name);
        // The length covers the ampersand and the semicolon, so a caller can step over the whole
        // reference.
        QCOMPARE(found.length, reference.size());
        // Both sides are cast to one type, which QCOMPARE needs, and a failure then prints
        // numbers.
        QCOMPARE(quint32(found.character), quint32(sample.c));
        // Goes the other way through the number: 0xC6 is written as a numeric reference and must
        // unescape to the same character.
        QCOMPARE(::unescapeReferences(numericReference(sample.c)), QString::fromUcs4(&sample.c, 1));
    }
    QCOMPARE(numericReference(0x1F600), QStringLiteral("&#128512;"));
}

void TextConversionsTest::markupStays_data()
{
    QTest::addColumn<QString>("text");  // [ and ] mark the range; none: the whole text
    QTest::addColumn<int>("reach");
    QTest::addColumn<QString>("expected");
    // The reach travels through the rows as an int, since no metatype is declared for the
    // enumeration; the test casts it back.
    const int text = int(ConversionReach::Text);
    const int content = int(ConversionReach::TextAndContent);
    const int values = int(ConversionReach::TextAndValues);
    // The conversion makes letters upper case, so every change shows.
    QTest::newRow("tags stay") << "<p class=x>ab</p>cd" << content << "<p class=x>AB</p>CD";
    // The text inside the range changes on both sides of the link, but the tags and the href value
    // between them stay.
    QTest::newRow("range covering tags") << "a[b<a href=\"x\">c</a>d]e" << content << "aB<a href=\"x\">C</a>De";
    // The range begins in the middle of a tag. The rest of that tag is skipped and conversion
    // starts with the text after it.
    QTest::newRow("range starting in a tag") << "<a hr[ef=x>b]c" << content << "<a href=x>Bc";
    // A range that lies wholly within one attribute value converts it, even with the narrowest
    // reach. When it spans two values, nothing in the tag changes.
    QTest::newRow("inside one value") << "<img alt=\"[ab]c\">" << text << "<img alt=\"ABc\">";
    QTest::newRow("one whole value") << "<img alt='[ab]'>" << text << "<img alt='AB'>";
    QTest::newRow("across two values") << "<img alt=\"[a\" title=\"b]\">" << content << "<img alt=\"a\" title=\"b\">";
    QTest::newRow("in a tag, no value") << "<i[mg s]rc=x>" << content << "<img src=x>";
    // With the content reach, comments, scripts and styles are converted too; the row after it
    // uses the text reach and leaves them.
    QTest::newRow("comment and script: widths") << "a<!--b--><script>c</script><style>d</style>"
                                                << content << "A<!--B--><script>C</script><style>D</style>";
    QTest::newRow("comment and script: markup") << "a<!--b--><script>c</script>" << text << "A<!--b--><script>c</script>";
    QTest::newRow("unclosed comment") << "a<!--b" << content << "A<!--B";
    QTest::newRow("declaration stays") << "<!doctype html><?xml x?>a" << content << "<!doctype html><?xml x?>A";
    // With the values reach, attribute values change whether quoted or not, while names such as
    // ismap stay. An end tag is left alone even with this reach.
    QTest::newRow("values reached") << "a<img alt=b src='c' ismap>d" << values << "A<img alt=B src='C' ismap>D";
    QTest::newRow("end tag stays") << "</p x=y>a" << values << "</p x=y>A";
    QTest::newRow("line breaks between attributes") << "<a\nhref=x\ntitle=y>z" << text << "<a\nhref=x\ntitle=y>Z";
}

void TextConversionsTest::markupStays()
{
    QFETCH(QString, text);
    QFETCH(int, reach);
    QFETCH(QString, expected);
    qsizetype from = text.indexOf(u'[');
    qsizetype to = text.size();
    // The opening bracket is removed before the closing one is sought, so both positions are valid
    // in the cleaned text. In the row covering tags, from is 1 and to is 20. A row with one
    // bracket must have the other.
    if (from >= 0) {
        text.remove(from, 1);
        to = text.indexOf(u']');
        text.remove(to, 1);
    } else {
        from = 0;
    }
    const QString converted = convertRange(text, from, to, ConversionReach(reach),
                                           [](QStringView part) { return part.toString().toUpper(); });
    // convertRange returns only the converted range, so the untouched text on both sides is put
    // back before comparing.
    QCOMPARE(text.first(from) + converted + text.sliced(to), expected);
}

// No application object is created; these functions work on strings alone and need no event loop.
QTEST_APPLESS_MAIN(TextConversionsTest)
#include "tst_text_conversions.moc"
