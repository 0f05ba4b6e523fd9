/*
 * Checks the text functions behind a two-frame page: whether a ratio list is valid, how many
 * frames it asks for, and the whole document built from it. Qt Test runs each slot ending in _data
 * first and then repeats its partner once per row, handing over the columns through QFETCH. The
 * document rows hold just the part that varies, and the test wraps it in the fixed head and tail
 * before an exact comparison.
 */
#include <QtTest>

#include "rules/frameset_text.h"

// Registers the type with Qt's meta-type system so that addColumn and QFETCH can carry it. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(FrameSettings)

namespace {

// The head and tail of every frameset document, written out.
const QString Head = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<META name=\"GENERATOR\" content=\"pelto\">\r\n"
    "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
    "<TITLE></TITLE>\r\n</HEAD>\r\n");
// Closes the FRAMESET that the "frames" column of a row opens, so a row's text must begin with
// that start tag and leave it open.
const QString Tail = QStringLiteral(
    "<NOFRAMES>\r\n <BODY>\r\n  このブラウザはフレームに対応していません。\r\n"
    " </BODY>\r\n</NOFRAMES>\r\n</FRAMESET>\r\n");

} // namespace

class FramesetTextTest : public QObject
{
    Q_OBJECT

private slots:
    void ratioList_data()
    {
        QTest::addColumn<QString>("ratios");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("frames");
        QTest::newRow("default") << "150,*" << true << 2;
        QTest::newRow("percent") << "50%,50,*" << true << 3;
        QTest::newRow("one frame") << "*" << true << 1;
        // The count is the number of commas plus one, empty entries included: two commas here give
        // 3.
        QTest::newRow("empty entry counts") << "150,,*" << true << 3;
        QTest::newRow("lone comma") << "," << true << 2;
        QTest::newRow("four commas") << ",,,," << true << 5;
        // Validity looks at which characters occur, not at their arrangement.
        QTest::newRow("order not checked") << "%*1" << true << 1;
        // An invalid list still has a count. The empty one gives 1, and the full-width comma below
        // does not split, so it gives 1 as well.
        QTest::newRow("empty") << "" << false << 1;
        QTest::newRow("blank") << "150, *" << false << 2;
        QTest::newRow("letter") << "150,a" << false << 2;
        QTest::newRow("dot") << "1.5,*" << false << 2;
        QTest::newRow("full-width digit") << "１５０,*" << false << 2;
        QTest::newRow("full-width comma") << "150，*" << false << 1;
    }

    void ratioList()
    {
        QFETCH(QString, ratios);
        QFETCH(bool, valid);
        QFETCH(int, frames);
        QCOMPARE(ratioListValid(ratios), valid);
        QCOMPARE(frameCount(ratios), frames);
    }

    void framesetDocument_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<QString>("ratios");
        QTest::addColumn<FrameSettings>("first");
        QTest::addColumn<FrameSettings>("second");
        QTest::addColumn<QString>("frames");  // the text between head and tail

        // Default settings still write an empty src, while the other attributes are left out.
        const FrameSettings none;
        const FrameSettings full{QStringLiteral("a.html"), QStringLiteral("auto"), QStringLiteral("menu"),
                                 true, true};
        const FrameSettings b{QStringLiteral("b.html"), QStringLiteral("no"), QString(), false, false};
        QTest::newRow("defaults") << true << "150,*" << none << none
            << "<FRAMESET cols=\"150,*\">\r\n<FRAME src=\"\">\r\n<FRAME src=\"\">\r\n";
        QTest::newRow("rows") << false << "150,*" << none << none
            << "<FRAMESET rows=\"150,*\">\r\n<FRAME src=\"\">\r\n<FRAME src=\"\">\r\n";
        QTest::newRow("every attribute") << true << "150,*" << full << b
            << "<FRAMESET cols=\"150,*\">\r\n"
               "<FRAME src=\"a.html\" scrolling=\"auto\" name=\"menu\" noresize frameborder=\"0\">\r\n"
               "<FRAME src=\"b.html\" scrolling=\"no\">\r\n";
        QTest::newRow("one frame drops the second") << true << "100%" << none << full
            << "<FRAMESET cols=\"100%\">\r\n<FRAME src=\"\">\r\n";
        // Two settings serve the first two frames; the three beyond them become bare FRAME tags
        // without a src.
        QTest::newRow("five frames") << false << ",,,," << b << full
            << "<FRAMESET rows=\",,,,\">\r\n<FRAME src=\"b.html\" scrolling=\"no\">\r\n"
               "<FRAME src=\"a.html\" scrolling=\"auto\" name=\"menu\" noresize frameborder=\"0\">\r\n"
               "<FRAME>\r\n<FRAME>\r\n<FRAME>\r\n";
        // Values are neither trimmed nor escaped, so the quote in the name ends up inside the
        // quoted attribute as it is.
        QTest::newRow("values as typed") << true << "*" << FrameSettings{" ", {}, " \"", false, false} << none
            << "<FRAMESET cols=\"*\">\r\n<FRAME src=\" \" name=\" \"\">\r\n";
    }

    void framesetDocument()
    {
        QFETCH(bool, columns);
        QFETCH(QString, ratios);
        QFETCH(FrameSettings, first);
        QFETCH(FrameSettings, second);
        QFETCH(QString, frames);
        // The leading :: is needed because the slot of the same name hides the free function.
        QCOMPARE(::framesetDocument(columns, ratios, first, second), Head + frames + Tail);
    }
};

QTEST_GUILESS_MAIN(FramesetTextTest)
#include "tst_frameset_text.moc"
