/*
 * Runs tables of HTML snippets through endTagToComplete, htmlElementPairs and htmlExtent and
 * compares what they report with values worked out by hand. A slot ending in _data fills the
 * table, and the slot of the same name without that ending runs once per row, fetching the columns
 * by name, so names and types must agree in both. Completion takes a text and an offset, and may
 * also take an HtmlReadingPoint that carries state from one call to the next. The slots share no
 * members, so they can run in any order or alone.
 */
#include <QtTest>

#include "common/large_document.h"
#include "rules/html_elements.h"

// Which element "</" closes, and which tags pair up.
class HtmlElementsTest : public QObject
{
    Q_OBJECT

private slots:
    void endTag_data();
    void endTag();
    void resumed_data();
    void resumed();
    void pairs_data();
    void pairs();
    void largeDocument();
    void deepPages_data();
    void deepPages();
};

void HtmlElementsTest::endTag_data()
{
    QTest::addColumn<QString>("before");  // the text before the typed "</"
    QTest::addColumn<QString>("after");   // the text after it
    QTest::addColumn<QString>("name");    // what is completed; empty: nothing
    QTest::newRow("one element") << "<B>bold" << "" << "B";
    QTest::newRow("nested") << "<B><I>x" << "" << "I";
    QTest::newRow("nested, inner closed") << "<B><I>x</I>y" << "" << "B";
    // Names are compared without regard to case, but the completed name keeps the spelling of the
    // start tag: </TD> and </Tr> close td and tr, which leaves "Table", not "TABLE".
    QTest::newRow("case as written") << "<Table><tr><td>x</TD></Tr>" << "" << "Table";
    QTest::newRow("end tag in other case") << "<b><i>x</I>" << "" << "b";
    QTest::newRow("attributes") << "<A HREF=\"a>b\" NAME=x>link" << "" << "A";
    QTest::newRow("end tag drops what is open inside")
        << "<DIV><B><I>x</DIV><SPAN>" << "" << "SPAN";
    QTest::newRow("stray end tag ignored") << "<B>x</I>" << "" << "B";
    // What follows the caret has no say: B is offered although a </B> already stands further on.
    QTest::newRow("text after the caret") << "<B>x" << "y</B>" << "B";
    // BR and IMG never count as open, and HR ends the P besides being void itself, so nothing is
    // left to complete.
    QTest::newRow("void elements") << "<P>a<BR><IMG SRC=x><HR>" << "" << "";
    QTest::newRow("void elements inside") << "<B>a<BR><img src=x><INPUT><WBR>" << "" << "B";
    QTest::newRow("self-closing") << "<B>a<SPAN/>" << "" << "B";
    QTest::newRow("nothing open") << "text" << "" << "";
    QTest::newRow("empty document") << "" << "" << "";
    QTest::newRow("all closed") << "<B>x</B>" << "" << "";
    QTest::newRow("second LI closes the first") << "<UL><LI>a<LI>b" << "" << "LI";
    QTest::newRow("LI then end of list") << "<UL><LI>a<LI>b</UL>" << "" << "";
    // The inner UL shields the outer LI from the LI tags inside it. </UL> then ends the inner list
    // with its last LI, and the outer LI is innermost again.
    QTest::newRow("nested list keeps outer LI")
        << "<UL><LI>a<UL><LI>b<LI>c</UL>" << "" << "LI";
    QTest::newRow("nested list, inner LI") << "<OL><LI>a<OL><LI>b<LI>c" << "" << "LI";
    // An implied end goes through inline elements: the second LI ends the B as well as the first
    // LI, leaving UL and the new LI.
    QTest::newRow("LI closes B left open") << "<UL><LI><B>a<LI>b" << "" << "LI";
    QTest::newRow("P closed by P") << "<DIV><P>a<P>b" << "" << "P";
    QTest::newRow("P closed by a list") << "<DIV><P>a<UL>" << "" << "UL";
    // Two rules meet here: HR ends the P, and being void it does not open, so the answer falls
    // back to DIV.
    QTest::newRow("P closed by HR") << "<DIV><P>a<HR>" << "" << "DIV";
    QTest::newRow("P closed by TABLE") << "<P>a<TABLE>" << "" << "TABLE";
    QTest::newRow("P not closed by B") << "<P>a<B>b</B>" << "" << "P";
    QTest::newRow("P closed through inline") << "<BODY><P><B>a<DIV>" << "" << "DIV";
    // TABLE ends the outer P, and the inner P goes with its cell when the second TD arrives, so
    // that new TD is innermost.
    QTest::newRow("P in a cell stays") << "<P>a<TABLE><TR><TD><P>b<TD>" << "" << "TD";
    QTest::newRow("DT and DD") << "<DL><DT>a<DD>b" << "" << "DD";
    QTest::newRow("DD then end of DL") << "<DL><DT>a<DD>b</DL>" << "" << "";
    QTest::newRow("TD closes TD") << "<TABLE><TR><TD>a<TD>b" << "" << "TD";
    QTest::newRow("TH closes TD") << "<TABLE><TR><TD>a<TH>b" << "" << "TH";
    QTest::newRow("TR closes cell and row") << "<TABLE><TR><TD>a<TR>" << "" << "TR";
    QTest::newRow("end of table") << "<TABLE><TR><TD>a</TABLE>" << "" << "";
    QTest::newRow("TBODY closes THEAD") << "<TABLE><THEAD><TR><TD>a<TBODY>" << "" << "TBODY";
    QTest::newRow("TR closes COLGROUP") << "<TABLE><COLGROUP><COL><TR>" << "" << "TR";
    // The inner </TABLE> ends the inner row and cell but stops at its own TABLE; the outer cell is
    // still open for the text "b".
    QTest::newRow("nested table") << "<TABLE><TR><TD><TABLE><TR><TD>a</TABLE>b" << "" << "TD";
    QTest::newRow("OPTION closes OPTION") << "<SELECT><OPTION>a<OPTION>b" << "" << "OPTION";
    QTest::newRow("after last OPTION") << "<SELECT><OPTION>a</SELECT>" << "" << "";
    // Inside a comment, a tag, a quoted value or a declaration "</" is no end tag, so the answer
    // is empty even though B is open. The second column closes the construct after the caret.
    QTest::newRow("in a comment") << "<B><!-- x " << "-->" << "";
    QTest::newRow("after a comment") << "<B><!-- <I> -->" << "" << "B";
    QTest::newRow("in a tag") << "<B><A " << ">" << "";
    QTest::newRow("in an attribute value") << "<B><A HREF=\"x" << "\">" << "";
    QTest::newRow("in a single-quoted value") << "<B><A HREF='x" << "'>" << "";
    QTest::newRow("in a declaration") << "<B><!DOCTYPE " << ">" << "";
    // SCRIPT content is plain text up to its own end tag: the <I> in the string opens nothing, and
    // SCRIPT itself is what "</" closes.
    QTest::newRow("in SCRIPT") << "<B><SCRIPT>if (a) { x = '<I>" << "" << "SCRIPT";
    QTest::newRow("right after SCRIPT") << "<B><script>" << "" << "script";
    QTest::newRow("in STYLE") << "<Style>p { }" << "" << "Style";
    QTest::newRow("SCRIPT tags inside do not count") << "<B><SCRIPT></I>" << "" << "SCRIPT";
    QTest::newRow("after SCRIPT") << "<B><SCRIPT>x</SCRIPT>" << "" << "B";
    // The start tag is not finished yet, so this is still a place inside an attribute value and
    // not script content.
    QTest::newRow("in a SCRIPT start tag") << "<SCRIPT SRC=\"a" << "\">" << "";
    QTest::newRow("< before a kanji is text") << QString::fromUtf8("<日本>x") << "" << "";
}

void HtmlElementsTest::endTag()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, name);
    const QString text = before + QStringLiteral("</") + after;
    // The offset passed is that of the "<" in the inserted "</", so everything in `before` has
    // been read and the inserted characters have not.
    QCOMPARE(endTagToComplete(text, int(before.size())), name);
}

// Taken up again from an earlier call's point: at every position of a
// text, going forward and back, and after an edit behind the point, the same
// names as a reading from the start.
void HtmlElementsTest::resumed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("lists, tables, implied ends")
        << "<HTML>\n<BODY>\n<UL><LI>a\n<LI>b<B>x</B>\n</UL><P>c\n<TABLE><TR><TD>d<TD>e\n</TABLE>\n<DIV><P>f";
    QTest::newRow("comments, declarations, values across lines")
        << "<!DOCTYPE html>\n<B><!-- <I>\n --></B>\n<A HREF=\"x\ny\">z\n</A><I>\n<!x>\n<?p?>w";
    QTest::newRow("SCRIPT and STYLE")
        << "<B>\n<SCRIPT>\nif (a<b) { '</B>' }\n</SCRIPT>\n<I><style>\np{}\n</STYLE>\nx</I>\n<script>";
    QTest::newRow("unclosed at the end") << "<DIV>\n<B>x\n<A HREF=\"y";
}

void HtmlElementsTest::resumed()
{
    QFETCH(QString, text);
    HtmlReadingPoint point;
    QStringList fresh, taken;
    // The loop includes text.size(), the place behind the last character, so fresh gets one entry
    // per offset and fresh[at] is valid in the backward loop.
    for (int at = 0; at <= text.size(); ++at) {
        fresh << endTagToComplete(text, at);
        taken << endTagToComplete(text, at, &point);
        // A point beyond the position asked about would already have counted tags that stand after
        // it.
        QVERIFY(point.position() <= at);
    }
    QCOMPARE(taken, fresh);
    // The point starts out at or near the end of the text here, and is asked about ever earlier
    // offsets without a forget() in between.
    for (int at = int(text.size()); at >= 0; --at)
        QCOMPARE(endTagToComplete(text, at, &point), fresh[at]);
    // An edit behind the point: forgotten, then read anew.
    QString edited = text;
    edited.insert(0, QStringLiteral("<EM>\n"));
    // The insertion shifts every offset by five and wraps the page in an EM, so state gathered
    // from the old text no longer fits. Without forget() the point would be used against a text it
    // was not built from.
    point.forget();
    for (int at = 0; at <= edited.size(); ++at)
        QCOMPARE(endTagToComplete(edited, at, &point), endTagToComplete(edited, at));
}

void HtmlElementsTest::pairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pairs");  // start tag + end tag, by start
    QTest::newRow("nested") << "<B><I>x</I></B>" << QStringList{"<B></B>", "<I></I>"};
    QTest::newRow("case") << "<b>x</B>" << QStringList{"<b></B>"};
    // The first LI is ended by the second one and has no end tag of its own, so it is missing from
    // the list; the second pairs with </LI>.
    QTest::newRow("implied end has no partner")
        << "<UL><LI>a<LI>b</LI></UL>" << QStringList{"<UL></UL>", "<LI></LI>"};
    QTest::newRow("left open inside") << "<DIV><B>x</DIV>" << QStringList{"<DIV></DIV>"};
    QTest::newRow("unmatched end") << "<B>x</I></B>" << QStringList{"<B></B>"};
    QTest::newRow("void") << "<BR></BR>" << QStringList();
    QTest::newRow("comment hides tags") << "<B><!-- </B> --></B>" << QStringList{"<B></B>"};
    QTest::newRow("script") << "<SCRIPT><B></SCRIPT>" << QStringList{"<SCRIPT></SCRIPT>"};
    // An end tag counts once its ">" is there; "</B" at the end of the text pairs with nothing.
    QTest::newRow("unclosed end tag") << "<B>x</B" << QStringList();
}

void HtmlElementsTest::pairs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pairs);
    QStringList found;
    // Both spans are cut out of the text and joined, which checks offsets and lengths together.
    // The order is compared too: the outer pair comes first although the inner one is closed
    // first.
    for (const HtmlElementPair& pair : htmlElementPairs(text))
        found << text.mid(pair.startTag.start, pair.startTag.length)
                     + text.mid(pair.endTag.start, pair.endTag.length);
    QCOMPARE(found, pairs);
}

// 10000 nested elements and the largest document, read without recursion.
void HtmlElementsTest::largeDocument()
{
    const QString nested = QStringLiteral("<DIV>").repeated(10000) + QStringLiteral("</DIV>").repeated(10000);
    QCOMPARE(htmlElementPairs(nested).size(), 10000);
    // <DIV> is five characters long, so this offset is just behind the last start tag, where 10000
    // elements are open.
    QCOMPARE(endTagToComplete(nested, 5 * 10000), QStringLiteral("DIV"));
    // The leading :: is needed, since the plain name would find this slot and not the function
    // that builds the document.
    const QString text = ::largeDocument();
    QCOMPARE(endTagToComplete(text, int(text.size())), QStringLiteral("P"));
}

void HtmlElementsTest::deepPages_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<int>("pairs");
    // The greatest number of elements open at once. In the first row each P ends the one before
    // it, so 100000 B and one P make 100001.
    QTest::addColumn<int>("depth");
    // Each P once walked down every open B to look for an open P.
    QTest::newRow("paragraphs inside 100000 B") << QStringLiteral("<B>").repeated(100000) + QStringLiteral("<P>x").repeated(50000)
                                                << "P" << 0 << 100001;
    // Each end tag of nothing open once walked down every open DIV.
    QTest::newRow("stray end tags inside 50000 DIV") << QStringLiteral("<DIV>").repeated(50000) + QStringLiteral("</B>").repeated(60000)
                                                     << "DIV" << 0 << 50000;
    // One UL, 50000 B and a single LI make 50002: each LI ends the previous one, and the B
    // elements outside it stay open.
    QTest::newRow("items inside 50000 B in a list")
        << QStringLiteral("<UL>") + QStringLiteral("<B>").repeated(50000) + QStringLiteral("<LI>x").repeated(50000)
        << "LI" << 0 << 50002;
    // The inner SELECT keeps the last OPTION from ending the outer one, so all seven start tags
    // are open together.
    QTest::newRow("a SELECT stops an OPTION's implied end past plain inline elements")
        << QStringLiteral("<SELECT><OPTION><B><SELECT><B><I><OPTION>x") << "OPTION" << 0 << 7;
    // After the last </B> only DIV is open, yet the depth is 2, since it is the peak and not what
    // remains at the end.
    QTest::newRow("50000 closed B inside DIV") << QStringLiteral("<DIV>") + QStringLiteral("<b>x</B>").repeated(50000)
                                               << "DIV" << 50000 << 2;
}

// Pages that nest tens of thousands deep are read in time that grows with
// their length only, with the same elements open as in any page.
void HtmlElementsTest::deepPages()
{
    QFETCH(QString, text);
    QFETCH(QString, completed);
    QFETCH(int, pairs);
    QFETCH(int, depth);
    // The clock covers all three readings of the text, so the bound below is for their sum.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(endTagToComplete(text, int(text.size())), completed);
    QCOMPARE(htmlElementPairs(text).size(), pairs);
    QCOMPARE(htmlExtent(text).depth, depth);
    // A sanity bound only (walking the open elements took seconds here).
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(HtmlElementsTest)
#include "tst_html_elements.moc"
