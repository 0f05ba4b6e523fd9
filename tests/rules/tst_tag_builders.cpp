/*
 * Compares the tags for links, images, body, headings, paragraphs and rules with the exact text
 * expected from their builders. The rows hold the arguments, and the test slots turn them into a
 * call and compare the returned string. Optional attributes run through all the tests: no value
 * leaves the attribute out, while an empty value still writes it. The element name is passed in by
 * the caller, and the selected text is placed between the tags unchanged.
 */
#include <QtTest>

#include "rules/body_tag.h"
#include "rules/link_tags.h"
#include "rules/structure_tags.h"

#include <optional>

using Option = std::optional<QString>;
// Makes the optional usable as a column type. Rows must stream an Option, such as Option(), and
// not a bare std::nullopt, because the type of the streamed value has to match the column.
Q_DECLARE_METATYPE(Option)

// The tags of the link, body and structure tabs, built from what the controls hold.
class TagBuildersTest : public QObject
{
    Q_OBJECT
private slots:
    void linkTag_data();
    void linkTag();
    void imageTag_data();
    void imageTag();
    void bodyTag_data();
    void bodyTag();

    void headingTag_data();
    void headingTag();
    void paragraphTag_data();
    void paragraphTag();
    void ruleTag_data();
    void ruleTag();
};

void TagBuildersTest::linkTag_data()
{
    // Whether a target is given is a column of its own, because the string alone cannot tell an
    // absent target from an empty one.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withTarget");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("expected");

    // With an empty selection the path serves as the visible link text, so the link does not come
    // out without anything to click on.
    QTest::newRow("nothing selected: the path is the link text")
        << "news.html" << true << "_blank" << ""
        << "<A href=\"news.html\" target=\"_blank\">news.html</A>";
    QTest::newRow("selection wrapped") << "a.html" << false << "" << "here"
                                       << "<A href=\"a.html\">here</A>";
    // The CR LF inside the selection must come through as it is; the builder neither joins the
    // lines nor adds breaks around them.
    QTest::newRow("selection over lines kept") << "a.html" << false << "" << "one\r\ntwo"
                                               << "<A href=\"a.html\">one\r\ntwo</A>";
    // The target is present but empty, so the attribute appears as target="". The row before has
    // no target and no attribute.
    QTest::newRow("empty target") << "a.html" << true << "" << "x"
                                  << "<A href=\"a.html\" target=\"\">x</A>";
    QTest::newRow("quote in the path: link text ends before it")
        << "a\"b.html" << true << "_top" << ""
        << "<A href=\"a\"b.html\" target=\"_top\">a</A>";
    // Selection and path are both empty, so the fallback has nothing to offer and the element
    // stays empty. The href attribute is written even then.
    QTest::newRow("empty path") << "" << false << "" << "" << "<A href=\"\"></A>";
}

void TagBuildersTest::linkTag()
{
    QFETCH(QString, path);
    QFETCH(bool, withTarget);
    QFETCH(QString, target);
    QFETCH(QString, selection);
    QFETCH(QString, expected);
    // Joins the two columns into the optional that the builder takes. When withTarget is false the
    // target text of the row is ignored.
    const std::optional<QString> given = withTarget ? std::optional<QString>(target) : std::nullopt;
    QCOMPARE(::linkTag(QStringLiteral("A"), path, given, selection), expected);
}

void TagBuildersTest::imageTag_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withAlt");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("expected");

    // Without an alternative text there is no alt attribute, whereas the later row with an empty
    // one expects alt="". IMG has no closing tag, so nothing follows the bracket.
    QTest::newRow("path only") << "img/a.gif" << false << "" << "<IMG src=\"img/a.gif\">";
    QTest::newRow("alternative text") << "img/a.gif" << true << "ロゴ \"社\""
                                      << "<IMG src=\"img/a.gif\" alt=\"ロゴ \"社\"\">";
    QTest::newRow("empty alternative text") << "a.gif" << true << "" << "<IMG src=\"a.gif\" alt=\"\">";
    QTest::newRow("empty path") << "" << false << "" << "<IMG src=\"\">";
}

void TagBuildersTest::imageTag()
{
    QFETCH(QString, path);
    QFETCH(bool, withAlt);
    QFETCH(QString, alt);
    QFETCH(QString, expected);
    // The flag decides and not the emptiness of the text; testing alt.isEmpty() here would make
    // the row with an empty alternative text fail.
    const std::optional<QString> given = withAlt ? std::optional<QString>(alt) : std::nullopt;
    QCOMPARE(::imageTag(QStringLiteral("IMG"), path, given), expected);
}

void TagBuildersTest::bodyTag_data()
{
    QTest::addColumn<bool>("withBackground");
    QTest::addColumn<QString>("background");
    // Names and values are two parallel lists, matched by position. A row must give both the same
    // length, because the test indexes the values by the position of the name.
    QTest::addColumn<QStringList>("colourNames");
    QTest::addColumn<QStringList>("colours");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bare tag") << false << "" << QStringList() << QStringList() << false << "<BODY>";
    // Fixes the order of the attributes: background first, then the colours, and
    // bgproperties=fixed last. Only the background value is quoted.
    QTest::newRow("background, white, fixed")
        << true << "img/back.gif" << QStringList{"bgcolor"} << QStringList{"FFFFFF"} << true
        << "<BODY background=\"img/back.gif\" bgcolor=FFFFFF bgproperties=fixed>";
    QTest::newRow("empty background value") << true << "" << QStringList() << QStringList() << false
                                            << "<BODY background=\"\">";
    QTest::newRow("one colour")
        << false << "" << QStringList{"text"} << QStringList{"010203"} << false
        << "<BODY text=010203>";
    // Five colours in the order they were given show that the builder follows the list and does
    // not sort it. The blank in the file name is covered by the quotes.
    QTest::newRow("everything")
        << true << "a b.gif" << QStringList{"bgcolor", "text", "link", "vlink", "alink"}
        << QStringList{"12AB05", "000000", "FF0000", "0000FF", "A0B0C0"}
        << true
        << "<BODY background=\"a b.gif\" bgcolor=12AB05 text=000000 link=FF0000 vlink=0000FF "
           "alink=A0B0C0 bgproperties=fixed>";
}

void TagBuildersTest::bodyTag()
{
    QFETCH(bool, withBackground);
    QFETCH(QString, background);
    QFETCH(QStringList, colourNames);
    QFETCH(QStringList, colours);
    QFETCH(bool, fixed);
    QFETCH(QString, expected);
    QList<NamedColour> named;
    // Builds the pairs that bodyTag expects. The loop runs over the names, so a row with fewer
    // values than names would read past the end of colours.
    for (int i = 0; i < colourNames.size(); ++i)
        named.append({colourNames[i], colours[i]});
    // An empty background string with the flag set must still give background="", so the flag and
    // not the text chooses between a value and none.
    const std::optional<QString> given = withBackground ? std::optional<QString>(background) : std::nullopt;
    QCOMPARE(::bodyTag(QStringLiteral("BODY"), QStringLiteral("background"), given, named, fixed), expected);
}

void TagBuildersTest::headingTag_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<Option>("align");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    // The level is joined to the element name, so H and 2 give H2 in the opening and in the
    // closing tag. The alignment is written without quotes.
    QTest::newRow("aligned") << "2" << Option("center") << "Title" << "<H2 align=center>Title</H2>";
    QTest::newRow("plain") << "1" << Option() << "Title" << "<H1>Title</H1>";
    // An empty selection gives an empty element. Unlike a link, a heading has no other text to
    // fall back on.
    QTest::newRow("nothing selected") << "6" << Option() << "" << "<H6></H6>";
    // Markup inside the selection is copied and not escaped, so a selection that already holds
    // tags keeps them working.
    QTest::newRow("lines and tags kept") << "3" << Option("left") << "a\r\n<B>b</B>"
                                         << "<H3 align=left>a\r\n<B>b</B></H3>";
}

void TagBuildersTest::headingTag()
{
    QFETCH(QString, level);
    QFETCH(Option, align);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    // The level is passed as text and not as a number, and align goes through as the optional from
    // the row, without a flag column as in the link test.
    QCOMPARE(::headingTag(QStringLiteral("H"), level, align, selection), text);
}

void TagBuildersTest::paragraphTag_data()
{
    QTest::addColumn<Option>("align");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    // No alignment and no selection together give the shortest result, with no stray blank after
    // the element name.
    QTest::newRow("plain") << Option() << "" << "<P></P>";
    // A selection over two lines stays inside one paragraph; the line break is kept and no second
    // P is added.
    QTest::newRow("aligned") << Option("right") << "a\r\nb" << "<P align=right>a\r\nb</P>";
}

void TagBuildersTest::paragraphTag()
{
    QFETCH(Option, align);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QCOMPARE(::paragraphTag(QStringLiteral("P"), align, selection), text);
}

void TagBuildersTest::ruleTag_data()
{
    // Three optional columns suffice here without flags, since Option() and Option("") already
    // tell an absent value from an empty one.
    QTest::addColumn<Option>("align");
    QTest::addColumn<Option>("size");
    QTest::addColumn<Option>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << Option() << Option() << Option() << "<HR>";
    // The order is align, size, width, whichever of them are present. Leaving out the middle one,
    // as in the next row, must not leave a double blank.
    QTest::newRow("all, in order") << Option("left") << Option("1") << Option("100%")
                                   << "<HR align=left size=1 width=100%>";
    QTest::newRow("align and width") << Option("center") << Option() << Option("50%")
                                     << "<HR align=center width=50%>";
    QTest::newRow("size alone") << Option() << Option("5") << Option() << "<HR size=5>";
    QTest::newRow("width alone") << Option() << Option() << Option("80") << "<HR width=80>";
    // An empty size is a value, so its name and equals sign are written with nothing after them,
    // giving size= before the bracket.
    QTest::newRow("empty size") << Option() << Option("") << Option() << "<HR size=>";
    // Blanks are neither trimmed nor quoted: " x" and "5 0" appear in the tag exactly as they were
    // typed.
    QTest::newRow("typed text copied") << Option() << Option(" x") << Option("5 0") << "<HR size= x width=5 0>";
}

void TagBuildersTest::ruleTag()
{
    QFETCH(Option, align);
    QFETCH(Option, size);
    QFETCH(Option, width);
    QFETCH(QString, text);
    QCOMPARE(::ruleTag(QStringLiteral("HR"), align, size, width), text);
}

QTEST_GUILESS_MAIN(TagBuildersTest)
#include "tst_tag_builders.moc"
