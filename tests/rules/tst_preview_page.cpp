/*
 * Checks how a page is prepared for display in a browser. previewPage rewrites colour attributes,
 * inserts numbered anchors after certain start tags, and reports their source positions along with
 * whether the page has a frameset. browserColour is the conversion behind the rewritten colours
 * and is tested separately. withBaseHref, tested last, places a BASE element in a page so that its
 * relative links resolve against a given folder.
 */
#include <QtTest>

#include "rules/base_href.h"
#include "rules/preview_page.h"

// What the preview's browser is given in place of the page, and the page
// handed to a browser from a temporary copy.
class PreviewPageTest : public QObject
{
    Q_OBJECT
private slots:
    // Browsers' legacy reading of a colour attribute.
    void legacyColour_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("colour");
        QTest::newRow("bare six digits") << "FF0000" << "#FF0000";
        QTest::newRow("bare lower case") << "00ff7f" << "#00FF7F";
        QTest::newRow("# six digits") << "#0000ff" << "#0000FF";
        // With "#" and three digits each digit is doubled, f80 giving FF 88 00. The next row lacks
        // the "#", so its digits are padded instead: 0F 00 00.
        QTest::newRow("# three digits") << "#f80" << "#FF8800";
        QTest::newRow("bare three digits") << "f00" << "#0F0000";
        // Known names come back trimmed and in lower case, not as numbers.
        QTest::newRow("name") << "Red" << "red";
        QTest::newRow("name with spaces") << "  navy " << "navy";
        QTest::newRow("grey spelt with e") << "darkslategrey" << "darkslategrey";
        // Characters that are not hex digits become 0, giving c00c0000000. One more 0 makes the
        // length a multiple of three, and the parts c00c, 0000 and 0000 are cut to their first two
        // digits.
        QTest::newRow("not hex") << "chucknorris" << "#C00000";
        QTest::newRow("# four digits") << "#1234" << "#123400";
        // Padded to "100" and split into 1, 0 and 0, each of which then gets a leading zero.
        QTest::newRow("one digit") << "1" << "#010000";
        // Four digits for each component: 1234, 5678 and 9abc keep 12, 56 and 9A.
        QTest::newRow("long") << "123456789abc" << "#12569A";
        QTest::newRow("longer than eight each") << "0000000001111111111222222222" << "#001122";
        // Zeros that lead all three parts are dropped before the cut. Otherwise 0001, 0002 and
        // 0003 would all become 00.
        QTest::newRow("leading zeros") << "000100020003" << "#010203";
        // A character outside the BMP counts as two zeros, so the text reads 00f. As a single zero
        // it would give #000F00.
        QTest::newRow("outside the BMP") << QString::fromUtf8("\U0001F600f") << "#00000F";
        // An empty result stands for no usable colour, which is also the answer for "transparent".
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("transparent") << "Transparent" << "";
    }
    void legacyColour()
    {
        QFETCH(QString, value);
        QFETCH(QString, colour);
        QCOMPARE(browserColour(value), colour);
    }

    // The attributes rewritten in place; anything else is left as it is.
    void colourAttributes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("html");
        // A rewritten value is put in double quotes whatever quoting it had, and the attribute
        // name keeps its letter case.
        QTest::newRow("font color unquoted") << "<FONT color=FF0000>a</FONT>"
                                            << "<FONT color=\"#FF0000\">a</FONT>";
        QTest::newRow("single quotes") << "<font COLOR='f00'>a</font>" << "<font COLOR=\"#0F0000\">a</font>";
        // The text and link colours are also written as style rules ahead of BODY, while vlink and
        // alink are just rewritten in place. The anchor after the tag is the place mark that BODY
        // receives.
        QTest::newRow("body attributes")
            << "<BODY bgcolor=\"FFFFFF\" text=000000 link=\"blue\" vlink=#800080 alink=ff0000>"
            << "<STYLE>body { color: #000000 } a:link { color: blue } </STYLE>"
               "<BODY bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"blue\" vlink=\"#800080\" alink=\"#FF0000\">"
               "<a name=\"pelto-place-0\"></a>";
        QTest::newRow("table bgcolor") << "<TABLE bgcolor=\"00FF00\">" << "<TABLE bgcolor=\"#00FF00\">";
        // The face value would pass as a colour, but the attribute is not one that holds colours.
        QTest::newRow("other attributes") << "<FONT size=3 face=\"f00\">" << "<FONT size=3 face=\"f00\">";
        QTest::newRow("end tag") << "</FONT color=f00>" << "</FONT color=f00>";
        QTest::newRow("comment") << "<!-- <FONT color=f00> -->" << "<!-- <FONT color=f00> -->";
        QTest::newRow("script") << "<SCRIPT>x='<font color=f00>'</SCRIPT>" << "<SCRIPT>x='<font color=f00>'</SCRIPT>";
        QTest::newRow("text") << "color=f00" << "color=f00";
        // Just the value is replaced, so the line break after "=" survives. In the next row the
        // break is part of the value and goes with it.
        QTest::newRow("value on the next line") << "<FONT color=\nf00>" << "<FONT color=\n\"#0F0000\">";
        QTest::newRow("line break in quotes") << "<FONT color=\"f00\n\">" << "<FONT color=\"#0F0000\">";
        // The tag is never closed, so it is passed through unchanged.
        QTest::newRow("quote left open") << "<FONT color=\"f00\n" << "<FONT color=\"f00\n";
        QTest::newRow("empty value") << "<FONT color=\"\">" << "<FONT color=\"\">";
    }
    void colourAttributes()
    {
        QFETCH(QString, source);
        QFETCH(QString, html);
        QCOMPARE(previewPage(source).html, html);
    }

    // Marks follow the start tags of blocks, at their place in the source.
    void placeMarks()
    {
        const QString source = QStringLiteral("<BODY>\n<P>one<BR>two</P>\n<TABLE><TR><TD>x</TD></TR></TABLE>\n<ul><li>y</ul>");
        const PreviewPage page = previewPage(source);
        // Marks are offsets into the source just past each tag, not into the html with its
        // anchors: the first P ends at 6 + 1 + 3 = 10. TABLE, TR and UL get no mark, but the cell
        // and the item inside them do.
        const QList<qsizetype> expected = {6, source.indexOf(u"<P>") + 3, source.indexOf(u"<BR>") + 4,
                                           source.indexOf(u"<TD>") + 4, source.indexOf(u"<li>") + 4};
        QCOMPARE(page.marks, expected);
        // The number in an anchor's name is the index of its entry in marks, which is what ties a
        // place in the browser to one in the source.
        QCOMPARE(page.html,
                 QStringLiteral("<BODY><a name=\"pelto-place-0\"></a>\n<P><a name=\"pelto-place-1\"></a>one<BR>"
                                "<a name=\"pelto-place-2\"></a>two</P>\n<TABLE><TR><TD><a name=\"pelto-place-3\"></a>"
                                "x</TD></TR></TABLE>\n<ul><li><a name=\"pelto-place-4\"></a>y</ul>"));
        QVERIFY(!page.hasFrameset);
    }

    // A long page gets marks evenly apart, no more than the limit.
    void marksOfALongPage()
    {
        QString source;
        for (int i = 0; i < 1000; ++i)
            source += QStringLiteral("<P>x");
        const PreviewPage page = previewPage(source);
        QCOMPARE(page.marks.size(), 334);  // every third of the thousand
        QCOMPARE(page.marks.at(0), 3);
        // Each "<P>x" has 4 characters, so paragraph n, counted from 0, has its mark at 3 + 4n.
        // The second mark belongs to paragraph 3, at 15.
        QCOMPARE(page.marks.at(1), 3 + 4 * 3);
        QCOMPARE(page.marks.last(), 3 + 4 * 999);
        QCOMPARE(page.html.count(QStringLiteral("<a name=")), 334);
        // Anchors are numbered by mark and not by paragraph: paragraph 999 carries number 333.
        QVERIFY(page.html.endsWith(QStringLiteral("<P><a name=\"pelto-place-333\"></a>x")));
    }

    void frameset_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("frameset");
        QTest::newRow("frameset") << "<HTML><FRAMESET cols=\"50%,*\"><FRAME src=a.html></FRAMESET>" << true;
        QTest::newRow("lower case, on two lines") << "<frameset\nrows=\"*\">" << true;
        // The tag name has to be FRAMESET itself, read from a real start tag; comments, escaped
        // text and a lone end tag do not count either.
        QTest::newRow("frames without a frameset") << "<IFRAME src=a.html></IFRAME>" << false;
        QTest::newRow("in a comment") << "<!-- <FRAMESET> -->" << false;
        QTest::newRow("as text") << "FRAMESET &lt;FRAMESET&gt;" << false;
        QTest::newRow("end tag only") << "</FRAMESET>" << false;
    }
    void frameset()
    {
        QFETCH(QString, source);
        QFETCH(bool, frameset);
        QCOMPARE(previewPage(source).hasFrameset, frameset);
    }

    void baseHref_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("<BASE href=\"file:///d/\">");
        // QTextDocument separates blocks with this character in its raw text, so a page may arrive
        // with it in place of a newline. It has to be passed through untouched.
        const QChar br = QChar::ParagraphSeparator;
        QTest::newRow("after HEAD") << QStringLiteral("<HTML>") + br + "<HEAD>" + br + "<TITLE>"
                                    << QStringLiteral("<HTML>") + br + "<HEAD>" + base + br + "<TITLE>";
        QTest::newRow("head with attributes, lower case")
            << "<html><head profile=\"x\">" << "<html><head profile=\"x\">" + base;
        QTest::newRow("no head") << "<P>a" << base + "<P>a";
        // An element ahead of the doctype would make browsers disregard it and fall back to quirks
        // mode, so BASE goes after it.
        QTest::newRow("no head, a doctype first")
            << "<!DOCTYPE html>\r\n<P>a" << "<!DOCTYPE html>" + base + "\r\n<P>a";
        // The HEAD in the comment is not a tag, so the page counts as having none and BASE goes to
        // the front.
        QTest::newRow("head in a comment") << "<!-- <HEAD> --><P>" << base + "<!-- <HEAD> --><P>";
        QTest::newRow("HEADER is not HEAD") << "<HEADER><HEAD>" << "<HEADER><HEAD>" + base;
        QTest::newRow("empty") << "" << base;
    }
    void baseHref()
    {
        QFETCH(QString, page);
        QFETCH(QString, expected);
        QCOMPARE(withBaseHref(page, QStringLiteral("file:///d/")), expected);
    }
};

// Runs without any application object, so the functions tested here must not depend on one.
QTEST_APPLESS_MAIN(PreviewPageTest)
#include "tst_preview_page.moc"
