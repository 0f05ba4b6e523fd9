// What the check pane finds in a page: libtidy's findings in Japanese
// without the noise every HTML 4 or palette-made page gets, and pelto's own
// checks for the faults Japanese typing makes.
#include "check/check_runner.h"
#include "check/html_check.h"
#include "common/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QSignalSpy>

namespace {

// Builds small HTML pages in code, runs them through the checker and compares the findings,
// flattened to text rows, with exact expected lists. The page builders fix how many lines stand
// before the body, so each expected position can be counted by hand from the row's own text. Most
// tests call checkHtml directly and compare the whole list, order included; the oversized pages go
// through CheckRunner and wait for its finished signal, and there only chosen rows are compared. A
// temporary folder, filled once before the first test, stands in for the page's own folder where
// links to local files are checked.
const QString Doctype = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n");

// A clean HTML 4.01 Transitional page around `body`, which starts on line 6.
QString page(const QString& body)
{
    return Doctype + QStringLiteral("<HTML>\n<HEAD>\n<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n") + body
        + QStringLiteral("\n</BODY>\n</HTML>\n");
}

// The page this program starts with, typed into with the palette: no
// DOCTYPE, so tidy judges it by HTML5.
QString palettePage(const QString& bodyTag, const QString& body)
{
    return QStringLiteral(
               "<HTML>\n<HEAD>\n<META name=\"GENERATOR\" content=\"pelto\">\n"
               "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
               "<TITLE></TITLE>\n</HEAD>\n")
        + bodyTag + QLatin1Char('\n') + body + QStringLiteral("\n</BODY>\n</HTML>\n");
}

// Turns findings into rows such as "7:9 E message", keeping their order, so that a failed
// comparison shows readable text and a change of order also fails.
QStringList lines(const QList<CheckFinding>& findings)
{
    QStringList lines;
    for (const CheckFinding& f : findings) {
        // Whatever kind is not Error is written as W.
        const QString kind = f.kind == FindingKind::Error ? QStringLiteral("E") : QStringLiteral("W");
        // The numbers go in first and the message last, in the same pass as the kind. A percent
        // sign in a message, as a file name like "a%20b.gif" could bring, is therefore not taken
        // for a placeholder.
        lines << QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(kind, f.message);
    }
    return lines;
}

} // namespace

class HtmlCheckTest : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object and is shared by all rows; after initTestCase the tests
    // only read it. QTemporaryDir removes the folder when the object is destroyed.
    QTemporaryDir site;

private Q_SLOTS:
    // Qt Test runs this once before the other tests, and a failed QVERIFY here stops them from
    // running. The capital P in Photo.gif matters: the letter-case row links to IMG/photo.gif and
    // expects the spelling on disk in the message.
    void initTestCase()
    {
        QVERIFY(site.isValid());
        QVERIFY(QDir(site.path()).mkpath(QStringLiteral("img")));
        writeBytes(site.filePath(QStringLiteral("img/Photo.gif")), "GIF89a");
        writeBytes(site.filePath(QStringLiteral("next.html")), "<P>x");
    }

    // One fault per page: its findings ("line:column E|W message"), the
    // first at the fault's first character. Where tidy too sees a fault of
    // pelto's own checks, its rows stand beside.
    void oneFault_data()
    {
        // Names and types of these columns must match the QFETCH calls in oneFault, and each row
        // must stream its values in this order.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inSite");  // the document is a file in `site`
        QTest::addColumn<QStringList>("expected");

        // pelto's own checks
        QTest::newRow("full-width space after the tag name")
            << page("<P>a<IMG\u3000SRC=\"a.gif\" ALT=\"a\"></P>") << false
            << QStringList{"7:9 E タグの中に全角スペースがあります"};
        // The full-width space is at column 20: <P> takes 1 to 3, <IMG and a space 4 to 8, SRC= 9
        // to 12 and the quoted value 13 to 19. Tidy reads that space as part of the attribute
        // name, so it also misses the ALT; its two rows stand at the tag's start, 7:4, ahead of
        // pelto's row.
        QTest::newRow("full-width space between attributes")
            << page("<P><IMG SRC=\"a.gif\"\u3000ALT=\"a\"></P>") << false
            << QStringList{"7:4 W <img> の属性名 \"\u3000alt\" は使えません",
                           "7:4 W <img> に \"alt\" 属性がありません", "7:20 E タグの中に全角スペースがあります"};
        QTest::newRow("full-width brackets as a tag")
            << page("<P>a\uFF1CB\uFF1Ebold</P>") << false << QStringList{"7:5 E 全角の括弧はタグになりません: \uFF1CB\uFF1E"};
        // The slash stays half-width while brackets and letter are full-width, so the mixed form
        // has to be recognised too.
        QTest::newRow("full-width brackets as an end tag, full-width letters")
            << page("<P>a\uFF1C/\uFF22\uFF1E</P>") << false
            << QStringList{"7:5 E 全角の括弧はタグになりません: \uFF1C/\uFF22\uFF1E"};
        QTest::newRow("typographic quotes around a value")
            << page("<P><A HREF=\u201Dnext.html\u201D>x</A></P>") << false
            << QStringList{"7:12 E 属性値の引用符が全角です: \u201D"};
        // Column 14 is the first character of the value, just after the opening quote at 13. The
        // empty ALT is accepted and adds no row.
        QTest::newRow("missing local image")
            << page("<P><IMG src=\"img/none.gif\" alt=\"\"></P>") << true
            << QStringList{"7:14 E ファイルがありません: img/none.gif"};
        // One row for two links: the fragment #top is left out when the file is looked up but kept
        // in the message, and ./next.html must resolve to the existing file without a finding.
        QTest::newRow("local link in another letter case")
            << page("<P><A href=\"IMG/photo.gif#top\">x</A> <A href=\"./next.html\">y</A></P>") << true
            << QStringList{"7:13 W 大文字小文字が違います: IMG/photo.gif#top (実際は img/Photo.gif)"};
        QTest::newRow("comment never closed")
            << page("<P>a</P>\n<!-- note\n<P>b</P>") << false << QStringList{"8:1 E コメントが閉じられていません"};

        // libtidy, in Japanese
        QTest::newRow("unclosed element") << page("<P><B>bold</P>") << false
                                          << QStringList{"7:4 W </p> の前に </b> がありません"};
        // One slip gives two rows. The first stands at <I>, column 7, the element still open when
        // </B> arrives; the second at </I>, column 15, where tidy opens <i> again.
        QTest::newRow("end tags in the wrong order")
            << page("<P><B><I>x</B></I></P>") << false
            << QStringList{"7:7 W 終了タグ </b> が開始タグと合いません", "7:15 W <i> を補って読みます"};
        QTest::newRow("unknown tag") << page("<P><BOLD>x</BOLD></P>") << false
                                     << QStringList{"7:4 E <bold> は知られていないタグです"};
        QTest::newRow("unknown attribute") << page("<P ZORK=\"1\">x</P>") << false
                                           << QStringList{"7:1 W <p> の属性 \"zork\" は HTML にありません"};
        QTest::newRow("repeated attribute")
            << page("<P><A href=\"a.html\" href=\"b.html\">x</A></P>") << false
            << QStringList{"7:4 W <a> の属性 \"href\" が重複しています (値 \"a.html\" は使われません)"};
        QTest::newRow("& that is no entity")
            << page("<P>Q&A</P>") << false << QStringList{"7:5 W & が文字参照になっていません: &A (& は &amp; と書きます)"};
        QTest::newRow("missing alt") << page("<P><IMG src=\"a.gif\"></P>") << false
                                     << QStringList{"7:4 W <img> に \"alt\" 属性がありません"};
        QTest::newRow("missing title")
            << QString(Doctype + "<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n<P>x</P>\n</BODY>\n</HTML>\n") << false
            << QStringList{"3:1 W <TITLE> がありません"};
        QTest::newRow("end tag with nothing to close") << page("<P>x</P></DIV>") << false
                                                       << QStringList{"7:9 W ここにあるはずのない </div> を無視します"};
        QTest::newRow("entity without semicolon") << page("<P>&copy 2026</P>") << false
                                                  << QStringList{"7:4 W 文字参照 &copy が ; で終わっていません"};
    }

    // Compares the complete list, so an extra finding fails a row just as a missing one does.
    void oneFault()
    {
        QFETCH(QString, text);
        QFETCH(bool, inSite);
        QFETCH(QStringList, expected);
        PageToCheck checked;
        checked.text = text;
        // Without a folder, names of local files are not looked up. That is why rows with inSite
        // false can use a.gif, which does not exist, and expect no row about it.
        if (inSite)
            checked.folder = site.path();
        QCOMPARE(lines(checkHtml(checked)), expected);
    }

    // The declaration's row stands where the page names its charset.
    void declarationOtherThanSaved()
    {
        PageToCheck checked;
        checked.text = QStringLiteral("<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\">\n"
                                      "<TITLE>t</TITLE>\n</HEAD>\n<BODY>\n<P>x</P>\n</BODY>\n</HTML>\n");
        checked.declaration = QStringLiteral("EUC-JP");
        checked.declarationNote = QStringLiteral("宣言と保存が違います");
        QCOMPARE(lines(checkHtml(checked)), QStringList{"3:53 W 宣言と保存が違います"});
    }

    // Pages with nothing wrong: what tidy says about them anyway is noise.
    void noFindings_data()
    {
        // Two whole pages mix many habits at once, and the rows after them hold one each, so a
        // failure there points at the message that is no longer filtered.
        QTest::addColumn<QString>("text");
        QTest::newRow("HTML 4.01 Transitional page")
            << page("<CENTER><H1 align=center>見出し</H1></CENTER>\n<P>a<P>b\n<UL><LI>a<LI>b</UL>\n"
                    "<TABLE border=1 width=\"100%\"><TR><TD nowrap>x<TD>y</TABLE>\n"
                    "<FONT size=\"3\" color=\"#FF0000\" face=\"ＭＳ ゴシック\">赤</FONT>\n"
                    "<P><A href=\"日本語.html\">リンク</A> <IMG src=\"a.gif\" alt=\"\"></P>");
        QTest::newRow("page made with the palette")
            << palettePage("<BODY bgcolor=FFFFFF text=000000 link=0000FF vlink=800080 alink=FF0000>",
                           "<CENTER><H2 align=center>見出し</H2></CENTER>\n"
                           "<FONT size=4 color=FF0000 face=\"ＭＳ ゴシック\">Note</FONT>\n<HR align=center size=1 width=50%>\n"
                           "<TABLE border=1 cellspacing=0 cellpadding=2 width=100%>\n<TR>\n<TD nowrap bgcolor=CCCCCC>a</TD>\n"
                           "<TD>b</TD>\n</TR>\n</TABLE>\n<UL type=disc>\n<LI>a\n<LI>b\n</UL>\n<P align=right>a<BR>\nb</P>\n"
                           "<A href=\"日本語.html\" target=_blank>x</A> <IMG src=\"p.gif\" width=10 height=10 border=0 alt=\"\">\n"
                           "<FORM name=\"f\" action=\"x.cgi\" method=post>\n<INPUT type=\"text\" name=\"q\" size=20>\n"
                           "<SELECT name=\"s\"><OPTION value=\"1\">a\n<OPTION>b\n</SELECT>\n</FORM>\n<DIV align=left>d</DIV>");
        // One kind of noise each.
        QTest::newRow("optional end tags") << page("<P>a\n<P>b\n<OL><LI>a\n<LI>b</OL>\n<DL><DT>t<DD>d</DL>");
        QTest::newRow("unquoted values") << page("<P align=center>x</P>\n<HR size=2 width=50%>");
        QTest::newRow("table without summary") << page("<TABLE><TR><TD>x</TD></TR></TABLE>");
        // The same elements pass under the Transitional DOCTYPE in the first row; without one tidy
        // applies HTML5, where they are obsolete, so this is a separate message to keep out.
        QTest::newRow("FONT and CENTER without DOCTYPE") << palettePage("<BODY>", "<CENTER><FONT size=5>x</FONT></CENTER>");
        QTest::newRow("BGCOLOR and ALIGN without DOCTYPE") << palettePage("<BODY bgcolor=\"#FFFFFF\">", "<P align=right>x</P>");
        QTest::newRow("colours written without #") << page("<FONT color=FF0000>x</FONT>");
        QTest::newRow("Japanese file name in a link") << page("<P><A href=\"資料/一覧.html\">一覧</A></P>");
        QTest::newRow("empty element from the palette") << page("<P>a<B></B></P>");
        QTest::newRow("STYLE in the body") << page("<STYLE type=\"text/css\">P { color: red }</STYLE>\n<P>x</P>");
    }

    void noFindings()
    {
        QFETCH(QString, text);
        PageToCheck checked;
        checked.text = text;
        QCOMPARE(lines(checkHtml(checked)), QStringList());
    }

    void hostilePages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");  // why libtidy was left out; empty: it ran
        const QString head = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<TITLE>t</TITLE>\n");
        // The note stands at the deepest element: here the paragraph after them.
        const QString deep = QStringLiteral("4:1 W 要素の入れ子が 16384 段を超えるため、libtidy の検査を省きました");
        QTest::newRow("10000 nested DIV")
            << head + QStringLiteral("<DIV>").repeated(10000) + QStringLiteral("x") + QStringLiteral("</DIV>").repeated(10000)
            << QString();
        QTest::newRow("10000 nested DIV, none closed") << head + QStringLiteral("<DIV>").repeated(10000) << QString();
        // These are 20000 start tags, more than 16384, yet no note is expected: a new <P> ends the
        // open one, so depth must not be counted as the number of tags lacking an end tag.
        QTest::newRow("10000 nested B in P, none closed") << head + QStringLiteral("<P><B>").repeated(10000) << QString();
        QTest::newRow("deepest DIV") << head + QStringLiteral("<DIV>").repeated(104000) << deep;
        QTest::newRow("deepest B") << head + QStringLiteral("<B>").repeated(174000) << deep;
        // Exactly 2000 attributes is still within the limit, as the note speaks of more than 2000.
        // The row with 100000 gets the note at 3:1, the tag itself.
        QTest::newRow("2000 attributes")
            << head + QStringLiteral("<P") + QStringLiteral(" a=\"1\"").repeated(2000) + QStringLiteral(">x</P>") << QString();
        QTest::newRow("100000 attributes")
            << head + QStringLiteral("<P") + QStringLiteral(" a=\"1\"").repeated(100000) + QStringLiteral(">x</P>")
            << QStringLiteral("3:1 W 1 つのタグの属性が 2000 個を超えるため、libtidy の検査を省きました");
        QTest::newRow("50000 comments") << head + QStringLiteral("<P>x<!-- c --></P>\n").repeated(50000) << QString();
    }

    // Deep nesting, a tag of many attributes and many comments are checked to
    // the end on the check's own thread; where libtidy would take seconds or
    // outgrow its stack, a note at the place says it was left out, and
    // pelto's own checks still run.
    void hostilePages()
    {
        QFETCH(QString, text);
        QFETCH(QString, note);
        PageToCheck checked;
        // The added paragraph holds a full-width space right after the tag name, a fault for
        // pelto's own checks to find behind all the nesting. In the deep rows it is also the
        // innermost element, which puts the note at 4:1.
        checked.text = text + QStringLiteral("\n<P\u3000class=\"x\">y</P>");
        CheckRunner runner;
        // The spy must be connected before run() starts the check, or an early signal would go
        // unrecorded.
        QSignalSpy finished(&runner, &CheckRunner::finished);
        runner.run(checked, 1);
        // wait() runs the event loop, which lets a signal from the check's thread be delivered
        // here. It returns as soon as the signal arrives and fails after 60 seconds.
        QVERIFY(finished.wait(60000));
        // The findings are the signal's second argument. QVariant gives an empty list if the type
        // does not match, and the full-width count below would then fail.
        const QStringList found = lines(finished.first().at(1).value<QList<CheckFinding>>());
        // Pages like these can draw many other findings, so only rows with the phrase shared by
        // both notes are compared.
        const QStringList notes = found.filter(QStringLiteral("libtidy の検査を省きました"));
        // An empty `note` demands that no such row exists; otherwise exactly one must, with the
        // same position and text.
        QCOMPARE(notes, note.isEmpty() ? QStringList() : QStringList { note });
        QVERIFY(found.filter(QStringLiteral("全角スペース")).size() == 1);
    }
};

// Runs on QCoreApplication, so no display is needed, yet there is still the event loop that the
// wait in hostilePages depends on.
QTEST_GUILESS_MAIN(HtmlCheckTest)
#include "tst_html_check.moc"
