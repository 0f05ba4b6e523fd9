// What the check pane finds in a page: libtidy's findings in Japanese
// without the noise every HTML 4 or palette-made page gets, and pelto's own
// checks for the faults Japanese typing makes.
#include "check/html_check.h"
#include "common/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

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

QString text(const QList<CheckFinding>& findings)
{
    QStringList lines;
    for (const CheckFinding& f : findings)
        lines << QStringLiteral("%1:%2 %3 %4").arg(f.line).arg(f.column).arg(f.kind == FindingKind::Error ? "E" : "W", f.message);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class HtmlCheckTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir site;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(site.isValid());
        QVERIFY(QDir(site.path()).mkpath(QStringLiteral("img")));
        writeBytes(site.filePath(QStringLiteral("img/Photo.gif")), "GIF89a");
        writeBytes(site.filePath(QStringLiteral("next.html")), "<P>x");
    }

    // One fault per page: exactly one finding, at the fault's first character.
    void oneFault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inSite");  // the document is a file in `site`
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");

        // pelto's own checks
        QTest::newRow("full-width space after the tag name")
            << page("<P>a<IMG\u3000SRC=\"a.gif\" ALT=\"a\"></P>") << false << 6 << 9 << true
            << "タグの中に全角スペースがあります";
        QTest::newRow("full-width space between attributes")
            << page("<P><IMG SRC=\"a.gif\"\u3000ALT=\"a\"></P>") << false << 6 << 20 << true
            << "タグの中に全角スペースがあります";
        QTest::newRow("full-width brackets as a tag")
            << page("<P>a\uFF1CB\uFF1Ebold</P>") << false << 6 << 5 << true << "全角の括弧はタグになりません: \uFF1CB\uFF1E";
        QTest::newRow("full-width brackets as an end tag, full-width letters")
            << page("<P>a\uFF1C/\uFF22\uFF1E</P>") << false << 6 << 5 << true
            << "全角の括弧はタグになりません: \uFF1C/\uFF22\uFF1E";
        QTest::newRow("typographic quotes around a value")
            << page("<P><A HREF=\u201Dnext.html\u201D>x</A></P>") << false << 6 << 12 << true
            << "属性値の引用符が全角です: \u201D";
        QTest::newRow("missing local image")
            << page("<P><IMG src=\"img/none.gif\" alt=\"\"></P>") << true << 6 << 14 << true
            << "ファイルがありません: img/none.gif";
        QTest::newRow("local link in another letter case")
            << page("<P><IMG src=\"IMG/photo.gif\" alt=\"\"></P>") << true << 6 << 14 << false
            << "大文字小文字が違います: IMG/photo.gif (実際は img/Photo.gif)";
        QTest::newRow("comment never closed")
            << page("<P>a</P>\n<!-- note\n<P>b</P>") << false << 7 << 1 << true << "コメントが閉じられていません";

        // libtidy, in Japanese
        QTest::newRow("unclosed element")
            << page("<P><B>bold</P>") << false << 6 << 4 << false << "</b> がありません";
        QTest::newRow("mismatched end tags")
            << page("<P><B><I>x</B></I></P>") << false << 6 << 11 << false << "終了タグが合いません: b を </b> として読みます";
        QTest::newRow("unknown tag")
            << page("<P><BOLD>x</BOLD></P>") << false << 6 << 4 << true << "<bold> は知られていないタグです";
        QTest::newRow("unknown attribute")
            << page("<P ZORK=\"1\">x</P>") << false << 6 << 1 << false << "<p> の属性 \"zork\" は HTML にありません";
        QTest::newRow("repeated attribute")
            << page("<P><A href=\"a.html\" href=\"b.html\">x</A></P>") << false << 6 << 4 << false
            << "<a> の属性 \"href\" が重複しています (値 \"a.html\" は使われません)";
        QTest::newRow("& that is no entity")
            << page("<P>Q&A</P>") << false << 6 << 5 << false << "& が文字参照になっていません: &A (& は &amp; と書きます)";
        QTest::newRow("missing alt")
            << page("<P><IMG src=\"a.gif\"></P>") << false << 6 << 4 << false << "<img> に \"alt\" 属性がありません";
        QTest::newRow("missing title")
            << QString(Doctype + "<HTML>\n<HEAD>\n</HEAD>\n<BODY>\n<P>x</P>\n</BODY>\n</HTML>\n") << false << 3 << 1 << false
            << "<TITLE> がありません";
        QTest::newRow("end tag with nothing to close")
            << page("<P>x</P></DIV>") << false << 6 << 9 << false << "ここにあるはずのない </div> を無視します";
        QTest::newRow("entity without semicolon")
            << page("<P>&copy 2026</P>") << false << 6 << 4 << false << "文字参照 &copy が ; で終わっていません";
    }

    void oneFault()
    {
        QFETCH(QString, text);
        QFETCH(bool, inSite);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, error);
        QFETCH(QString, message);
        PageToCheck checked;
        checked.text = text;
        if (inSite)
            checked.folder = site.path();
        const QList<CheckFinding> findings = checkHtml(checked);
        const CheckFinding expected{line, column, error ? FindingKind::Error : FindingKind::Warning, message};
        QVERIFY2(findings == QList<CheckFinding>{expected}, qPrintable(::text(findings)));
    }

    // Pages with nothing wrong: what tidy says about them anyway is noise.
    void noFindings_data()
    {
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
        const QList<CheckFinding> findings = checkHtml(checked);
        QVERIFY2(findings.isEmpty(), qPrintable(::text(findings)));
    }
};

QTEST_GUILESS_MAIN(HtmlCheckTest)
#include "tst_html_check.moc"
