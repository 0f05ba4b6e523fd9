/*
 * Checks that HtmlTokenizer splits a text into adjoining tokens from the start offset to the last
 * character, and that htmlAttributes finds the names and values within a tag token. For small
 * inputs the token stream is written out as one line of text, which lets a row state kind, extent,
 * name and flags together. Attributes are rebuilt from their offsets in the same spirit. Large
 * inputs are compared by token count, end position and attribute count instead.
 */
#include <QtTest>

#include "common/large_document.h"
#include "rules/html_tokens.h"

// The document read as tags, comments and text.
class HtmlTokensTest : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void fromOffset();
    void attributes_data();
    void attributes();
    void largeInputs_data();
    void largeInputs();
};

namespace {

// One line per token: its kind, its text in brackets, the name of a tag
// after ":", "!" when unclosed and "/" when self-closing.
QString describe(const QString& text, qsizetype from = 0)
{
    QStringList lines;
    HtmlTokenizer tokenizer(text, from);
    HtmlToken token;
    // The first token must begin exactly at the offset asked for, and each later one where the
    // previous token ended.
    int expectedStart = int(from);
    while (tokenizer.next(&token)) {
        // Tokens are never empty and leave no gaps.
        if (token.start != expectedStart || token.length <= 0)
            return QStringLiteral("gap or empty token at %1").arg(token.start);
        expectedStart = token.end();
        // Indexed by the numeric value of the kind, so the letters must keep the order of the
        // HtmlTokenKind enumerators: text, start tag, end tag, comment, declaration, raw text. A
        // kind added there needs a letter here, or the index runs past the array.
        static const char* const kinds[] = {"T", "S", "E", "C", "D", "R"};
        QString line = QLatin1String(kinds[int(token.kind)]) + QLatin1Char('[')
                       + text.mid(token.start, token.length) + QLatin1Char(']');
        // A negative nameStart marks a token that has no tag name, such as text or a comment.
        if (token.nameStart >= 0)
            line += QLatin1Char(':') + htmlTagName(text, token).toString();
        if (!token.closed)
            line += QLatin1Char('!');
        if (token.selfClosing)
            line += QLatin1Char('/');
        lines << line;
    }
    // Catches a tokenizer that gives up early: the tokens seen so far would adjoin, but the last
    // one would not reach the end of the text.
    if (expectedStart != text.size())
        return QStringLiteral("stopped at %1").arg(expectedStart);
    return lines.join(QLatin1Char(' '));
}

} // namespace

void HtmlTokensTest::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tokens");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("text only") << "abc" << "T[abc]";
    QTest::newRow("element") << "<B>x</B>" << "S[<B>]:B T[x] E[</B>]:B";
    QTest::newRow("lower case, nested")
        << "<p><i>a</i></p>" << "S[<p>]:p S[<i>]:i T[a] E[</i>]:i E[</p>]:p";
    QTest::newRow("attributes") << "<A HREF=\"x\" NAME=y>" << "S[<A HREF=\"x\" NAME=y>]:A";
    QTest::newRow("quoted value holds >")
        << "<A TITLE=\"a>b\" X='c>d'>t" << "S[<A TITLE=\"a>b\" X='c>d'>]:A T[t]";
    QTest::newRow("value over lines") << "<A T=\"a\nb\">" << "S[<A T=\"a\nb\">]:A";
    QTest::newRow("name over a line break") << "<BR\n>" << "S[<BR\n>]:BR";
    QTest::newRow("self-closing") << "<BR/>" << "S[<BR/>]:BR/";
    QTest::newRow("self-closing after value") << "<IMG SRC=\"a\" />" << "S[<IMG SRC=\"a\" />]:IMG/";
    // The slash belongs to the unquoted value "x/", so the tag is not self-closing. In the row
    // before, the quote has already ended the value.
    QTest::newRow("slash in unquoted value") << "<A HREF=x/>" << "S[<A HREF=x/>]:A";
    QTest::newRow("slash not last") << "<A / B>" << "S[<A / B>]:A";
    // The full-width space does not separate a name from its attributes, so the name runs on up to
    // the ">".
    QTest::newRow("full-width space in name")
        << QString::fromUtf8("<IMG　SRC=x>") << QString::fromUtf8("S[<IMG　SRC=x>]:IMG　SRC=x");
    // A "<" or "</" opens a tag when a letter follows. Otherwise it stays text and merges with its
    // neighbours into one token.
    QTest::newRow("< before space is text") << "a < b" << "T[a < b]";
    QTest::newRow("< before digit is text") << "1<2<B>" << "T[1<2] S[<B>]:B";
    QTest::newRow("< at the end") << "a<" << "T[a<]";
    QTest::newRow("</ without letter") << "</ b></>x" << "T[</ b></>x]";
    // The open quote swallows the rest, and the tag is reported up to the end of the text with the
    // unclosed mark.
    QTest::newRow("unclosed start tag") << "a<B C=\"d" << "T[a] S[<B C=\"d]:B!";
    QTest::newRow("unclosed end tag") << "</B" << "E[</B]:B!";
    QTest::newRow("comment") << "a<!-- <B> -->b" << "T[a] C[<!-- <B> -->] T[b]";
    // Both short forms count as complete comments, although their opening and closing dashes
    // overlap.
    QTest::newRow("empty comments") << "<!--><!--->x" << "C[<!-->] C[<!--->] T[x]";
    // Two dashes alone do not end a comment; the ">" has to follow them directly.
    QTest::newRow("comment with dashes") << "<!-- a -- b --->" << "C[<!-- a -- b --->]";
    QTest::newRow("unclosed comment") << "<!-- <B>" << "C[<!-- <B>]!";
    QTest::newRow("doctype") << "<!DOCTYPE HTML PUBLIC \"x\">\n"
                             << "D[<!DOCTYPE HTML PUBLIC \"x\">] T[\n]";
    QTest::newRow("processing instruction") << "<?xml version=\"1.0\"?><B>"
                                            << "D[<?xml version=\"1.0\"?>] S[<B>]:B";
    QTest::newRow("short declaration") << "<!>" << "D[<!>]";
    QTest::newRow("unclosed declaration") << "<!DOCTYPE" << "D[<!DOCTYPE]!";
    // After SCRIPT everything up to its own end tag is one raw token, so neither the "<b" of the
    // comparison nor the quoted end tag of B is read as markup.
    QTest::newRow("script") << "<SCRIPT>if (a<b) x = \"</B>\";</SCRIPT>"
                            << "S[<SCRIPT>]:SCRIPT R[if (a<b) x = \"</B>\";] E[</SCRIPT>]:SCRIPT";
    QTest::newRow("style, end in other case")
        << "<Style type=\"text/css\"><!-- p {} --></sTyLe >"
        << "S[<Style type=\"text/css\">]:Style R[<!-- p {} -->] E[</sTyLe >]:sTyLe";
    // The name in the end tag must be followed by something other than more name: "</scripts>"
    // stays script text.
    QTest::newRow("script end needs a delimiter")
        << "<script></scripts></script>" << "S[<script>]:script R[</scripts>] E[</script>]:script";
    // No raw token appears between the tags, since tokens may not be empty.
    QTest::newRow("empty script") << "<script></script>"
                                  << "S[<script>]:script E[</script>]:script";
    QTest::newRow("unclosed script") << "<script>a<b>" << "S[<script>]:script R[a<b>]!";
    // The end of the text also counts as a delimiter after the name, so this is an unclosed end
    // tag and not script text.
    QTest::newRow("script end at the end") << "<script>a</script"
                                           << "S[<script>]:script R[a] E[</script]:script!";
    // The whole name has to match; "scripts" is an ordinary element whose content is read as
    // markup.
    QTest::newRow("script named longer") << "<scripts>a<b>" << "S[<scripts>]:scripts T[a] S[<b>]:b";
    QTest::newRow("Japanese text") << QString::fromUtf8("日本<B>語</B>")
                                   << QString::fromUtf8("T[日本] S[<B>]:B T[語] E[</B>]:B");
}

void HtmlTokensTest::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, tokens);
    QCOMPARE(describe(text), tokens);
}

// Reading from the end of an earlier token gives the same tokens from there.
void HtmlTokensTest::fromOffset()
{
    const QString text = QStringLiteral("<P>a<!-- b --><I>c</I>");
    // Offset 4 is just past "<P>a", where the comment begins.
    QCOMPARE(describe(text, 4), QStringLiteral("C[<!-- b -->] S[<I>]:I T[c] E[</I>]:I"));
    // Starting at the end of the text is allowed and yields no tokens.
    QCOMPARE(describe(text, text.size()), QString());
}

// The rows state attributes as they are cut from the source, which fixes where names and values
// begin and end.
void HtmlTokensTest::attributes_data()
{
    QTest::addColumn<QString>("tag");
    // name=value with the quote as written; "name" alone for no value.
    QTest::addColumn<QStringList>("attributes");
    QTest::newRow("none") << "<B>" << QStringList();
    QTest::newRow("quotes and none")
        << "<A HREF=\"a b\" NAME='c' TARGET=_top NOWRAP>"
        << QStringList{"HREF=\"a b\"", "NAME='c'", "TARGET=_top", "NOWRAP"};
    // Spaces and line breaks on either side of "=" belong to neither the name nor the value.
    QTest::newRow("spaces around =") << "<A HREF = \"x\" B\n=\ny>"
                                     << QStringList{"HREF=\"x\"", "B=y"};
    QTest::newRow("> in a value") << "<A T=\"a>b\">" << QStringList{"T=\"a>b\""};
    QTest::newRow("empty values") << "<A B=\"\" C=''>" << QStringList{"B=\"\"", "C=''"};
    // With nothing before the ">" the attribute has no value at all, unlike the empty quoted
    // values above, which do have one of length 0.
    QTest::newRow("= then >") << "<A B=>" << QStringList{"B"};
    QTest::newRow("unquoted holds /") << "<A HREF=a/b/>" << QStringList{"HREF=a/b/"};
    QTest::newRow("self-closing") << "<BR CLEAR=all/ >" << QStringList{"CLEAR=all/"};
    // The slash after the tag name separates like a space, while the later one is part of the
    // value.
    QTest::newRow("after slash") << "<IMG/SRC=x/>" << QStringList{"SRC=x/"};
    // A "=" where a name should start is taken as the first character of that name.
    QTest::newRow("name starting with =") << "<A =B>" << QStringList{"=B"};
    QTest::newRow("unclosed value") << "<A B=\"c>d" << QStringList{"B=\"c>d"};
    QTest::newRow("unclosed tag") << "<A B=c D" << QStringList{"B=c", "D"};
    QTest::newRow("end tag") << "</A B=c>" << QStringList{"B=c"};
}

void HtmlTokensTest::attributes()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, attributes);
    // Text after a tag belongs to other tokens, not to its attributes.
    const QString text = tag.endsWith(QLatin1Char('>')) ? tag + QStringLiteral("X=\"y\"") : tag;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    QVERIFY(tokenizer.next(&token));
    QVERIFY(token.kind == HtmlTokenKind::StartTag || token.kind == HtmlTokenKind::EndTag);
    QStringList found;
    for (const HtmlAttribute& a : htmlAttributes(text, token)) {
        QString item = text.mid(a.nameStart, a.nameLength);
        // A negative valueStart means that the attribute has no value.
        if (a.valueStart >= 0) {
            const QString quote = a.quote ? QString(QChar(a.quote)) : QString();
            // A closing quote lies after the value but within the token. A value that reaches the
            // very end of an unclosed token therefore has none, and none is added to the rebuilt
            // text.
            const bool unclosed = a.valueStart + a.valueLength == token.end() && !token.closed;
            item += QLatin1Char('=') + quote + text.mid(a.valueStart, a.valueLength)
                    + (unclosed ? QString() : quote);
        }
        found << item;
    }
    QCOMPARE(found, attributes);
}

// Inputs that would take far too long, or run out of stack, if reading them
// were not linear and flat; counts show nothing was skipped.
void HtmlTokensTest::largeInputs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tokens");
    QTest::addColumn<int>("attributes");  // of the first token
    QString nested;
    for (int i = 0; i < 10000; ++i)
        nested += QStringLiteral("<DIV>");
    QTest::newRow("10000 nested tags") << nested << 10000 << 0;
    QString manyAttributes = QStringLiteral("<P");
    for (int i = 0; i < 100000; ++i)
        manyAttributes += QStringLiteral(" a=\"1\"");
    QTest::newRow("100000 attributes") << manyAttributes + QLatin1Char('>') << 1 << 100000;
    // The same text without its ">" must still be a single token with all its attributes.
    QTest::newRow("100000 attributes, unclosed") << manyAttributes << 1 << 100000;
    QTest::newRow("50000 comments") << QStringLiteral("<!-- c -->").repeated(50000) << 50000 << 0;
    // No "-->" ever comes, so the first comment takes everything. Searching anew from each "<!--"
    // would make the time grow with the square of the length.
    QTest::newRow("unclosed comments") << QStringLiteral("<!--<!--").repeated(50000) << 1 << 0;
    // Two tokens: the start tag and one raw text holding all 100000 end tags.
    QTest::newRow("script of end tags")
        << QStringLiteral("<SCRIPT>") + QStringLiteral("</B>").repeated(100000) << 2 << 0;
    // None of the 400000 characters is followed by a letter, so they form one text token.
    QTest::newRow("lone <") << QStringLiteral("<<").repeated(200000) << 1 << 0;
    QTest::newRow("largest document") << largeDocument() << 40001 << 0;
}

void HtmlTokensTest::largeInputs()
{
    QFETCH(QString, text);
    QFETCH(int, tokens);
    QFETCH(int, attributes);
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    HtmlToken first;
    int count = 0;
    int end = 0;
    while (tokenizer.next(&token)) {
        // The first token is kept for the attribute count. In some rows it is a comment or text,
        // for which htmlAttributes has to return an empty list.
        if (count++ == 0)
            first = token;
        end = token.end();
    }
    QCOMPARE(count, tokens);
    QCOMPARE(end, text.size());
    QCOMPARE(htmlAttributes(text, first).size(), attributes);
}

QTEST_GUILESS_MAIN(HtmlTokensTest)
#include "tst_html_tokens.moc"
