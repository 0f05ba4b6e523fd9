// HTML colouring of the editor: which characters get which colour, how a
// comment's colour follows typing, and that colouring never touches the
// document itself.
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "colouring/html_highlighter.h"
#include "rules/html_scanner.h"
#include "rules/text_shaping.h"
#include "support/app_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

// One letter per kind; '.' for text with no colour of its own.
constexpr char KindLetters[HtmlKindCount + 1] = "tnvcdr";

// The enum value is the index, so the letters must stand in the order of HtmlKind. If
// HtmlKindCount grew, the array would still compile, with a NUL in the new place, so a new kind
// needs its letter added as well.
char letterOf(HtmlKind kind)
{
    return KindLetters[int(kind)];
}

// The colours a document shows, one letter per character and a '\n' between
// lines, read from the runs the lines are drawn with.
QString shownKinds(const QTextDocument* document)
{
    QString shown;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            shown += QLatin1Char('\n');
        QString line(block.length() - 1, QLatin1Char('.'));
        for (const HtmlRun& run : HtmlHighlighter::shownRuns(block)) {
            for (int i = run.start; i < run.start + run.length; ++i)
                line[i] = QLatin1Char(letterOf(run.kind));
        }
        shown += line;
    }
    return shown;
}

// The colours a fresh scan of the whole text gives, in the same letters.
QString scannedKinds(const QString& text)
{
    QStringList shown;
    // The scan starts as plain text and each line's end state goes into the scan of the next,
    // which is how comments, tags and scripts carry on over a line break. split keeps empty parts,
    // so a text ending in a newline has an empty last line here, as it has in the document.
    int state = HtmlTextState;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const HtmlLineScan scan = scanHtmlLine(line, state);
        QString lineKinds(line.size(), QLatin1Char('.'));
        for (const HtmlRun& run : scan.runs)
            lineKinds.replace(run.start, run.length, QString(run.length, QLatin1Char(letterOf(run.kind))));
        shown << lineKinds;
        state = scan.state;
    }
    return shown.join(QLatin1Char('\n'));
}

// Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by its
// share in the brightness seen. The weights add up to 1, so black gives 0 and white 1.
double luminance(const QColor& colour)
{
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The brighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 21 for black on white, which is 1.05 / 0.05.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
    palette.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    return palette;
}

// An editor without colours set to draw one line of `text` as `highlighter`
// should: in the colour of `kind` (if not -1), and unshaped where such a
// line is laid out so.
void drawLike(DocumentEditor* plain, const HtmlHighlighter& highlighter, int kind, const QString& text)
{
    QPalette palette = plain->palette();
    if (kind >= 0)
        palette.setColor(QPalette::Text, highlighter.kindFormat(HtmlKind(kind)).foreground().color());
    plain->setPalette(palette);
    if (text.size() >= HtmlHighlighter::UnshapedLineLength && drawsRightUnshaped(text)) {
        QFont unshaped = plain->font();
        unshaped.setStyleStrategy(QFont::PreferNoShaping);
        plain->setFont(unshaped);
    }
}

HtmlHighlighter* highlighterOf(const QPlainTextEdit* editor)
{
    return editor->document()->findChild<HtmlHighlighter*>(QStringLiteral("HtmlHighlighter"));
}

} // namespace

class HtmlHighlighterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two columns are equally long: each character of the text has its letter at the same
    // place, and line breaks stand at the same places too. constructs_scanner uses these rows as
    // well, so a row tests both the scanner and the editor.
    void constructs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kinds");

        // A < opens a tag when a letter follows, or a slash and then a letter. Before a space, a
        // digit or a > it stays text, and so does an & whose name has no semicolon after it.
        QTest::newRow("text, a lone < and &")
            << QStringLiteral("a < b & c <1 &x </ <>")
            << QStringLiteral(".....................");
        QTest::newRow("quoted values")
            << QStringLiteral("<A href=\"x.html\" target='_top'>")
            << QStringLiteral("tt.nnnn.vvvvvvvv.nnnnnn.vvvvvvt");
        QTest::newRow("any letter case, unquoted values")
            << QStringLiteral("<TaBlE BORDER=1 width=50%>")
            << QStringLiteral("tttttt.nnnnnn.v.nnnnn.vvvt");
        QTest::newRow("end tag, self-closing tags, / inside an unquoted value")
            << QStringLiteral("</A><BR/><img src=a/b.png />")
            << QStringLiteral("ttttttttttttt.nnn.vvvvvvv.tt");
        QTest::newRow("name without value, spaces around =")
            << QStringLiteral("<input checked name = \"q\">")
            << QStringLiteral("tttttt.nnnnnnn.nnnn...vvvt");
        QTest::newRow("character references, complete ones only")
            << QStringLiteral("&amp; &#12354; &#x3042; &#X3a; &amp &#; &#x; &1; &#12")
            << QStringLiteral("rrrrr.rrrrrrrr.rrrrrrrr.rrrrrr") + QString(23, u'.');
        QTest::newRow("references inside values")
            << QStringLiteral("<a href=\"?a=1&amp;b=2\" title=&lt;x>")
            << QStringLiteral("tt.nnnn.vvvvvrrrrrvvvv.nnnnn.rrrrvt");
        QTest::newRow("Japanese text between tags")
            << QStringLiteral("<P>日本語&amp;テキスト</P>")
            << QStringLiteral("ttt...rrrrr....tttt");
        QTest::newRow("comment")
            << QStringLiteral("x<!-- a <b> &amp; -->y")
            << QStringLiteral(".cccccccccccccccccccc.");
        // The dashes of the opening may serve the closing too: the first comment ends after 5
        // characters and the second after 6, so x and y are text again.
        QTest::newRow("empty comments")
            << QStringLiteral("<!-->x<!--->y<!---->z")
            << QStringLiteral("ccccc.cccccc.ccccccc.");
        QTest::newRow("doctype")
            << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">x")
            << QString(50, u'd') + QLatin1Char('.');
        QTest::newRow("processing instruction")
            << QStringLiteral("<?xml version=\"1.0\"?><b>")
            << QStringLiteral("dddddddddddddddddddddttt");
        QTest::newRow("comment across lines")
            << QStringLiteral("a<!-- one\ntwo <b>\nthree -->b<b>")
            << QStringLiteral(".cccccccc\nccccccc\nccccccccc.ttt");
        QTest::newRow("comment opened alone on its line")
            << QStringLiteral("<!--\nx -->y")
            << QStringLiteral("cccc\nccccc.");
        QTest::newRow("comment opened after text at the line's end")
            << QStringLiteral("x <!--\n<b>-->")
            << QStringLiteral("..cccc\ncccccc");
        // decodeDocument has to leave one newline for each CR LF. A CR left at a line's end would
        // make the line one character longer than its letters here.
        QTest::newRow("comment opened at a CR LF break, as read from a file")
            << decodeDocument(QByteArrayLiteral("<P><!--\r\n<b>\r\n-->x\r\n")).text
            << QStringLiteral("tttcccc\nccc\nccc.\n");
        QTest::newRow("declaration opened at the line's end")
            << QStringLiteral("x<!\nDOCTYPE>y")
            << QStringLiteral(".dd\ndddddddd.");
        // The third line ends inside a quoted value, so the state passed on must say that a value
        // is open as well as a tag: on the last line b and the quote are still value, and the >
        // after them ends the tag.
        QTest::newRow("tag and value across lines")
            << QStringLiteral("<TABLE\n border=1\n summary=\"a\nb\">x&lt;")
            << QStringLiteral("tttttt\n.nnnnnn.v\n.nnnnnnn.vv\nvvt.rrrr");
        QTest::newRow("doctype across lines")
            << QStringLiteral("<!DOCTYPE html\n PUBLIC>x")
            << QStringLiteral("dddddddddddddd\ndddddddd.");
        QTest::newRow("script: no tags inside")
            << QStringLiteral("<SCRIPT>if (a<b && c>d) s='<B>&amp;';</script>y<B>")
            << QStringLiteral("tttttttt") + QString(29, u'.') + QStringLiteral("ttttttttt.ttt");
        // Neither string on the second line ends the script: the first has a longer name, the
        // second a quote right after the name. The real end tag may have a space before its > and
        // may be in another letter case.
        QTest::newRow("script across lines, only its own end tag ends it")
            << QStringLiteral("<script type=\"text/javascript\">\nx = '</scripts>' + '</script';\n</SCRIPT >z<i>")
            << QStringLiteral("ttttttt.nnnn.vvvvvvvvvvvvvvvvvt\n") + QString(30, u'.') + QStringLiteral("\ntttttttt.t.ttt");
        QTest::newRow("script start tag across lines")
            << QStringLiteral("<script\n>a<b>\n</script>")
            << QStringLiteral("ttttttt\nt....\nttttttttt");
        QTest::newRow("style")
            << QStringLiteral("<style>p<b{}</STYLE><b>")
            << QStringLiteral("ttttttt.....ttttttttttt");
        QTest::newRow("a longer name is no script")
            << QStringLiteral("<scripts>a<b>")
            << QStringLiteral("ttttttttt.ttt");

        // Three characters of tag and the rest x make exactly MaxHighlightedLineLength, so a line
        // at the limit is still coloured. With one more x the whole line turns plain, its tag
        // included, and not just the part past the limit.
        const QString longest = QStringLiteral("<b>") + QString(MaxHighlightedLineLength - 3, u'x');
        QTest::newRow("longest coloured line")
            << longest << QStringLiteral("ttt") + QString(MaxHighlightedLineLength - 3, u'.');
        QTest::newRow("a longer line stays plain")
            << longest + QLatin1Char('x') << QString(MaxHighlightedLineLength + 1, u'.');
    }

    // The scanner alone: the runs give the same colours, and come in order,
    // each as long as it can be (one format per run, not per character).
    void constructs_scanner_data() { constructs_data(); }
    void constructs_scanner()
    {
        QFETCH(QString, text);
        QFETCH(QString, kinds);
        QCOMPARE(scannedKinds(text), kinds);
        int state = HtmlTextState;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const HtmlLineScan scan = scanHtmlLine(line, state);
            int end = 0;
            for (int i = 0; i < scan.runs.size(); ++i) {
                const HtmlRun& run = scan.runs[i];
                QVERIFY2(run.start >= end && run.length > 0 && run.start + run.length <= line.size(),
                         qPrintable(QStringLiteral("run %1 of \"%2\"").arg(i).arg(line)));
                // Touching runs of one kind should have been a single run. With a gap between them
                // the same kind may come twice in a row.
                if (i > 0 && run.start == end)
                    QVERIFY2(run.kind != scan.runs[i - 1].kind, "neighbours of one kind not merged");
                end = run.start + run.length;
            }
            state = scan.state;
        }
    }

    // Through a real editor: the formats the lines will be drawn with.
    void constructs()
    {
        QFETCH(QString, text);
        QFETCH(QString, kinds);
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        editor.setPlainText(text);
        QCOMPARE(shownKinds(editor.document()), kinds);
    }

    // Opening "<!--" colours every line below until something closes it;
    // typing "-->" gives the lines after it their colours back.
    void commentFollowsTyping()
    {
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        editor.setPlainText(QStringLiteral("<p>one</p>\n<p>two</p>\n<p>three</p>\n<p>four</p>"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("ttt...tttt\nttt...tttt\nttt.....tttt\nttt....tttt"));

        editor.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&editor, QStringLiteral("<!--"));
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("cccccccccccccc\ncccccccccc\ncccccccccccc\nccccccccccc"));

        editor.moveCursor(QTextCursor::Down);
        editor.moveCursor(QTextCursor::EndOfLine);
        QTest::keyClicks(&editor, QStringLiteral("-->"));
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("cccccccccccccc\nccccccccccccc\nttt.....tttt\nttt....tttt"));

        // Taking a character of "-->" away opens the comment again.
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("cccccccccccccc\ncccccccccccc\ncccccccccccc\nccccccccccc"));
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.toPlainText().section(QLatin1Char('\n'), 1, 1), QStringLiteral("<p>two</p>-->"));
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("cccccccccccccc\nccccccccccccc\nttt.....tttt\nttt....tttt"));

        // Without its opening, "-->" is text and every line has its colours.
        editor.moveCursor(QTextCursor::Start);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&editor, Qt::Key_Delete);
        QCOMPARE(shownKinds(editor.document()),
                 QStringLiteral("ttt...tttt\nttt...tttt...\nttt.....tttt\nttt....tttt"));
    }

    // An edit of two places in one step, such as tags put around lines and
    // its undo, lays out every line it changed, the one where it ended too:
    // a line left with its old layout would have the caret read lines that
    // are not there (Shift+Home crashed).
    void editOfTwoPlacesLaidOut_data()
    {
        QTest::addColumn<QString>("lastLine");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<bool>("undone");
        for (const bool wrapped : {false, true}) {
            for (const bool undone : {false, true}) {
                const char* how = wrapped ? (undone ? "wrapped, undone" : "wrapped") : (undone ? "undone" : "done");
                QTest::addRow("%s", how) << QStringLiteral("last words") << wrapped << undone;
                QTest::addRow("empty last line, %s", how) << QString() << wrapped << undone;
            }
        }
    }

    void editOfTwoPlacesLaidOut()
    {
        QFETCH(QString, lastLine);
        QFETCH(bool, wrapped);
        QFETCH(bool, undone);
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        editor.resize(400, 200);
        if (wrapped)
            editor.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        editor.setPlainText(QStringLiteral("first line\nsecond\nthird\n") + lastLine);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // As the palette puts tags around all the text: at its end, then its start.
        QTextCursor wrap(editor.document());
        wrap.beginEditBlock();
        wrap.movePosition(QTextCursor::End);
        wrap.insertText(QStringLiteral("</DIV>"));
        wrap.setPosition(0);
        wrap.insertText(QStringLiteral("<DIV align=left>"));
        wrap.endEditBlock();
        if (undone)
            editor.undoChange();
        for (QTextBlock line = editor.document()->begin(); line.isValid(); line = line.next()) {
            const QTextLayout* layout = line.layout();
            if (layout->lineCount() == 0)
                continue;  // laid out when first needed
            const QTextLine row = layout->lineAt(layout->lineCount() - 1);
            QCOMPARE(row.textStart() + row.textLength(), line.length() - 1);
        }
        editor.moveCursor(QTextCursor::End);
        QTest::keyClick(&editor, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(editor.textCursor().selectedText(), undone ? lastLine : lastLine + QStringLiteral("</DIV>"));
    }

    // A key is laid out once, not once for the old height and once more;
    // what is drawn after each key is the line as it now stands.
    void typedLineLaidOutAnew()
    {
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        editor.setPlainText(QStringLiteral("<p>one</p>\n<p>日本語</p>\nthree"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.moveCursor(QTextCursor::Down);
        editor.moveCursor(QTextCursor::EndOfLine);
        const QTextBlock line = editor.textCursor().block();
        QTRY_VERIFY(line.layout()->lineCount() == 1);
        const qreal before = line.layout()->lineAt(0).naturalTextWidth();
        for (const char typed : {'<', 'b', '>', 'x'}) {
            QTest::keyClick(&editor, typed);
            QCOMPARE(line.layout()->lineCount(), 1);
            QCOMPARE(line.layout()->lineAt(0).textLength(), line.length() - 1);
        }
        QVERIFY(line.layout()->lineAt(0).naturalTextWidth() > before);
        QCOMPARE(editor.cursorRect().left(), qRound(line.layout()->lineAt(0).cursorToX(line.length() - 1))
                     - editor.horizontalScrollBar()->value());
    }

    // A line past the length where shaping would be most of a key's cost is
    // laid out unshaped, over all its length as it grows and while it is
    // typed in; shorter lines keep Qt's shaping. Crossing the length either
    // way, by a key, takes the line over or gives it back.
    void longLinesUnshaped_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("filler");
        QTest::addColumn<bool>("unshaped");
        const int limit = HtmlHighlighter::UnshapedLineLength;
        QTest::newRow("just short of it") << limit - 1 << "x" << false;
        QTest::newRow("at it") << limit << "x" << true;
        QTest::newRow("past the coloured length") << MaxHighlightedLineLength + 1 << "x" << true;
        QTest::newRow("Japanese") << limit << "日本語" << true;
        // Joined letters and stacked marks need shaping to read at all.
        QTest::newRow("Arabic") << limit << "مرحبا" << false;
        QTest::newRow("combining marks") << limit << "e\u0301" << false;
    }

    void longLinesUnshaped()
    {
        QFETCH(int, length);
        QFETCH(QString, filler);
        QFETCH(bool, unshaped);
        const bool fillerUnshaped = filler == QLatin1String("x") || filler == QStringLiteral("日本語");
        auto unshapedAll = [](const QTextBlock& line) {
            const QList<QTextLayout::FormatRange> given = line.layout()->formats();
            return given.size() == 1 && given.constFirst().start == 0
                && given.constFirst().length == line.length() - 1
                && given.constFirst().format.fontStyleStrategy() == QFont::PreferNoShaping;
        };
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        const QString line = QStringLiteral("<b>") + filler.repeated(length).left(length - 3);
        editor.setPlainText(QStringLiteral("<p>short</p>\n") + line + QStringLiteral("\nend"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QTextBlock shortLine = editor.document()->begin();
        const QTextBlock longLine = shortLine.next();
        QVERIFY(shortLine.layout()->formats().isEmpty());
        QCOMPARE(unshapedAll(longLine), unshaped);
        QVERIFY(longLine.layout()->formats().isEmpty() || unshaped);

        QTextCursor caret(longLine);
        caret.movePosition(QTextCursor::EndOfBlock);
        editor.setTextCursor(caret);
        QTest::keyClick(&editor, Qt::Key_A);  // one character longer
        QCOMPARE(unshapedAll(longLine), fillerUnshaped);
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QTest::keyClick(&editor, Qt::Key_Backspace);  // one shorter than at first
        QCOMPARE(unshapedAll(longLine), fillerUnshaped && length - 1 >= HtmlHighlighter::UnshapedLineLength);
        QCOMPARE(longLine.text(), line.left(length - 1));
        QVERIFY(shortLine.layout()->formats().isEmpty());
    }

    // A change of more lines than one pass colours the lines at the change at
    // once and the rest when idle; edits made before that is done, above,
    // inside and below the lines still to colour, end in the same colours as
    // a fresh scan of the final text.
    void largeChangesColouredInPasses()
    {
        DocumentEditor editor;
        new HtmlHighlighter(&editor);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const int lines = 3 * HtmlHighlighter::LinesPerPass + 10;
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("<td class=\"c%1\">&amp;%1</td>").arg(i);
        editor.setPlainText(text.join(QLatin1Char('\n')));
        const QTextDocument* document = editor.document();
        auto shownLine = [&](int line) {
            return shownKinds(document).section(QLatin1Char('\n'), line, line);
        };
        auto scannedLine = [&](int line) {
            return scannedKinds(editor.toPlainText()).section(QLatin1Char('\n'), line, line);
        };
        QCOMPARE(shownLine(0), scannedLine(0));
        QCOMPARE(shownLine(HtmlHighlighter::LinesPerPass - 1), scannedLine(HtmlHighlighter::LinesPerPass - 1));
        QTRY_COMPARE(shownKinds(document), scannedKinds(editor.toPlainText()));

        // A comment opened at the top: the lines near it turn at once.
        editor.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&editor, QStringLiteral("<!--"));
        QCOMPARE(shownLine(1), QString(scannedLine(1).size(), QLatin1Char('c')));
        // Closed again lower down and opened at the bottom, before the
        // colours of the first edit have reached there.
        QTextCursor middle(editor.document()->findBlockByNumber(lines / 2));
        middle.insertText(QStringLiteral("-->"));
        QTextCursor end(editor.document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("\n<!-- <b>\n<i>"));
        // And a large insertion in the middle of it all.
        QTextCursor inside(editor.document()->findBlockByNumber(lines / 4));
        inside.insertText(text.mid(0, 2 * HtmlHighlighter::LinesPerPass).join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QTRY_COMPARE(shownKinds(document), scannedKinds(editor.toPlainText()));
    }

    // Every colour reads on the editor's background, light or dark, and a
    // change of palette recolours what is shown.
    void coloursFollowPalette_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void coloursFollowPalette()
    {
        QFETCH(bool, dark);
        DocumentEditor editor;
        auto* highlighter = new HtmlHighlighter(&editor);
        editor.setPlainText(QStringLiteral("<a href=x>"));
        const QColor before = highlighter->kindFormat(HtmlKind::Tag).foreground().color();
        QPalette palette = dark ? darkPalette() : QPalette(Qt::white);
        palette.setColor(QPalette::Base, dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
        editor.setPalette(palette);
        const QColor base = editor.palette().color(QPalette::Base);
        for (int kind = 0; kind < HtmlKindCount; ++kind) {
            const QColor colour = highlighter->kindFormat(HtmlKind(kind)).foreground().color();
            QVERIFY2(contrast(colour, base) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(colour.name(), base.name())
                                    .arg(contrast(colour, base))));
        }
        // What is drawn: "<a" in the tag colour of the new palette.
        DocumentEditor plain;
        plain.setPlainText(QStringLiteral("<a"));
        palette.setColor(QPalette::Text, highlighter->kindFormat(HtmlKind::Tag).foreground().color());
        plain.setPalette(palette);
        editor.resize(400, 80);
        plain.resize(editor.size());
        const QImage shown = editor.viewport()->grab().toImage();
        const QImage tag = plain.viewport()->grab().toImage();
        const int tagWidth = qCeil(editor.document()->begin().layout()->lineAt(0).cursorToX(2));
        QCOMPARE(shown.copy(0, 0, tagWidth + 4, shown.height()), tag.copy(0, 0, tagWidth + 4, tag.height()));
        QCOMPARE(before != highlighter->kindFormat(HtmlKind::Tag).foreground().color(), dark);
    }

    // A line is drawn from its plain layout: a line of one kind shows the
    // same pixels as plain text in that kind's colour, with a selection too,
    // and a line of several kinds the same shapes as plain text.
    void drawnAsPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");  // -1: several kinds
        QTest::addColumn<bool>("selected");
        QTest::newRow("tag") << QStringLiteral("<br>") << int(HtmlKind::Tag) << false;
        QTest::newRow("comment with Japanese") << QStringLiteral("<!-- 日本語のメモ -->") << int(HtmlKind::Comment)
                                             << false;
        QTest::newRow("selected declaration") << QStringLiteral("<!DOCTYPE html>") << int(HtmlKind::Declaration)
                                              << true;
        QTest::newRow("several kinds")
            << QStringLiteral("<A href=\"a.html\">リンク</A>&amp;x") << -1 << false;
        QTest::newRow("several kinds, selected")
            << QStringLiteral("<A href=\"a.html\">リンク</A>&amp;x") << -1 << true;
        // Kerned pairs in a line laid out unshaped: drawn as unshaped text.
        const QString longTag = QLatin1Char('<') + QStringLiteral("AV").repeated(HtmlHighlighter::UnshapedLineLength) + QLatin1Char('>');
        QTest::newRow("long line") << longTag << int(HtmlKind::Tag) << false;
        QTest::newRow("long line, selected") << longTag << int(HtmlKind::Tag) << true;
    }

    void drawnAsPlainText()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, selected);
        DocumentEditor coloured;
        auto* highlighter = new HtmlHighlighter(&coloured);
        DocumentEditor plain;
        drawLike(&plain, *highlighter, kind, text);
        for (DocumentEditor* editor : {&coloured, &plain}) {
            editor->resize(400, 80);
            editor->setPlainText(text);
            if (selected)
                editor->selectAll();
        }
        const QImage shown = coloured.viewport()->grab().toImage();
        const QImage expected = plain.viewport()->grab().toImage();
        if (kind >= 0 || selected) {
            QCOMPARE(shown, expected);
            return;
        }
        // Ink where plain text has ink, and several colours of it.
        const QRgb background = expected.pixel(expected.width() - 1, expected.height() - 1);
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                QCOMPARE(shown.pixel(x, y) == background, expected.pixel(x, y) == background);
                colours.insert(shown.pixel(x, y));
            }
        }
        for (HtmlKind inked : {HtmlKind::Tag, HtmlKind::AttributeName, HtmlKind::AttributeValue,
                               HtmlKind::CharacterReference}) {
            const QColor colour = highlighter->kindFormat(inked).foreground().color();
            QVERIFY2(std::any_of(colours.begin(), colours.end(), [&](QRgb pixel) {
                         return qAbs(qRed(pixel) - colour.red()) + qAbs(qGreen(pixel) - colour.green())
                             + qAbs(qBlue(pixel) - colour.blue()) < 40;
                     }),
                     qPrintable(colour.name()));
        }
    }

    // A long line scrolled to its middle shows there what the editor would
    // show of it, though only the part in view is drawn; coloured or not,
    // with Japanese, wrapped into rows, and with right-to-left text, which
    // is drawn whole.
    void longLineDrawnInView_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");  // -1: no colours, -2: several
        QTest::addColumn<bool>("wrapped");
        const int coloured = HtmlHighlighter::UnshapedLineLength;
        const int uncoloured = MaxHighlightedLineLength / 4 + 1;
        const QString tag = QLatin1Char('<') + QStringLiteral("AVTo").repeated(coloured / 4) + QLatin1Char('>');
        const QString japanese = QStringLiteral("AV 日本語").repeated(uncoloured);
        QTest::newRow("coloured") << tag << int(HtmlKind::Tag) << false;
        QTest::newRow("too long for colours, Japanese") << japanese << -1 << false;
        QTest::newRow("coloured, wrapped") << QStringLiteral("<b>AV To</b> ").repeated(coloured / 10) << -2 << true;
        QTest::newRow("too long for colours, wrapped") << japanese << -1 << true;
        QTest::newRow("right-to-left text")
            << QStringLiteral("AV ") + QStringLiteral("שלום עולם ").repeated(uncoloured) << -1 << false;
    }

    void longLineDrawnInView()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, wrapped);
        DocumentEditor coloured;
        auto* highlighter = new HtmlHighlighter(&coloured);
        DocumentEditor plain;
        drawLike(&plain, *highlighter, kind, text);
        for (DocumentEditor* editor : {&coloured, &plain}) {
            editor->resize(400, 80);
            if (wrapped)
                editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            editor->setPlainText(text);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            QTextCursor middle(editor->document());
            middle.setPosition(int(text.size() / 2));
            editor->setTextCursor(middle);
            editor->ensureCursorVisible();
        }
        QVERIFY(coloured.viewport()->rect().contains(coloured.cursorRect()));
        QCOMPARE(coloured.cursorRect(), plain.cursorRect());
        QVERIFY(wrapped ? coloured.cursorRect().top() >= 0 : coloured.horizontalScrollBar()->value() > 1000);
        for (DocumentEditor* editor : {&coloured, &plain})
            editor->setCursorWidth(0);  // no caret, blinking or not, in the pictures
        if (kind == -2) {
            // Several colours: the same glyphs in the same places, not the same ink.
            const QImage shown = coloured.viewport()->grab().toImage();
            const QImage expected = plain.viewport()->grab().toImage();
            const QRgb background = expected.pixel(expected.width() - 1, expected.height() - 1);
            int inked = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    QCOMPARE(shown.pixel(x, y) == background, expected.pixel(x, y) == background);
                    inked += shown.pixel(x, y) != background;
                }
            }
            QVERIFY(inked > 100);
            return;
        }
        const QImage shown = coloured.viewport()->grab().toImage();
        const QImage expected = plain.viewport()->grab().toImage();
        QCOMPARE(shown, expected);
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        }
        QVERIFY(colours.size() > 2);  // text is drawn, not only the background
    }

    // Lines whose colours change without their text, below a comment opened
    // above them, are drawn anew on the screen.
    void recolouredLinesRedrawn()
    {
        DocumentEditor editor;
        auto* highlighter = new HtmlHighlighter(&editor);
        editor.resize(400, 120);
        editor.setPlainText(QStringLiteral("x\n<p>one</p>\n<b>two</b>"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        DocumentEditor plain;
        QPalette palette = plain.palette();
        palette.setColor(QPalette::Text, highlighter->kindFormat(HtmlKind::Comment).foreground().color());
        plain.setPalette(palette);
        plain.resize(editor.size());
        plain.setPlainText(QStringLiteral("<!--x\n<p>one</p>\n<b>two</b>"));
        const QImage comment = plain.viewport()->grab().toImage();
        const QRect lines = editor.cursorRect(QTextCursor(editor.document()->lastBlock()))
                                .united(editor.cursorRect(QTextCursor(editor.document()->begin().next())));
        const QRect band(0, lines.top(), editor.viewport()->width(), lines.height());
        auto onScreen = [&] {
            const QImage window = editor.screen()->grabWindow(editor.winId()).toImage();
            return window.copy(band.translated(editor.viewport()->mapTo(&editor, QPoint(0, 0))));
        };
        QVERIFY(onScreen() != comment.copy(band));
        editor.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&editor, QStringLiteral("<!--"));
        QTRY_COMPARE(onScreen(), comment.copy(band));
    }

    // Colouring is display only: loading, inserting from the palette, a
    // change of palette, saving and undoing give the same modified flag,
    // undo history, text and saved bytes with the highlighter as without it.
    void documentAsWithout()
    {
        QTemporaryDir dir;
        const QString start = QStringLiteral(
            "<!DOCTYPE html>\n<HTML>\n<!-- 開いた\nコメント -->\n<BODY bgcolor=\"#FFFFFF\">\n"
            "<SCRIPT>if (a<b) x();</SCRIPT>\n日本語&amp;テキスト\n</BODY>\n</HTML>\n");
        const EncodeResult encoded = encodeDocument(start, FileFormat());
        QVERIFY(encoded.ok);
        const QString first = dir.filePath(QStringLiteral("first.html"));
        const QString second = dir.filePath(QStringLiteral("second.html"));

        auto observe = [](const char* step) {
            return QStringLiteral("%1: modified %2, undo %3, redo %4, text %5")
                .arg(QLatin1String(step))
                .arg(Form1->Modified())
                .arg(Form1->editor()->document()->isUndoAvailable())
                .arg(Form1->editor()->document()->isRedoAvailable())
                .arg(editorText());
        };
        auto run = [&](bool highlighted) {
            QStringList seen;
            for (const QString& path : {first, second}) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size())
                    seen << QStringLiteral("cannot write ") + path;
            }
            createForms(first);
            DocumentEditor* editor = Form1->editor();
            HtmlHighlighter* highlighter = highlighterOf(editor);
            if (!highlighted)
                delete highlighter;
            Form1->show();
            if (!QTest::qWaitForWindowExposed(Form1))
                seen << QStringLiteral("not shown");
            QCoreApplication::processEvents();
            seen << observe("start");
            if (highlighted)
                seen << shownKinds(editor->document()).section(QLatin1Char('\n'), 0, 3);

            Form1->openDocument(second);
            QCoreApplication::processEvents();
            seen << observe("open");

            selectRange(int(start.indexOf(QStringLiteral("日本語"))), int(start.indexOf(QStringLiteral("&amp;"))));
            click(Form1, "ToolButtonChar1");
            QCoreApplication::processEvents();
            seen << observe("insert");

            editor->setPalette(darkPalette());
            QCoreApplication::processEvents();
            seen << observe("palette");

            Form1->Save2Click(nullptr);
            seen << observe("save");
            QFile saved(second);
            saved.open(QIODevice::ReadOnly);
            seen << QString::fromLatin1(saved.readAll().toHex());

            Form1->Undo1Click(nullptr);
            QCoreApplication::processEvents();
            seen << observe("undo");
            destroyForms();
            return seen;
        };

        const QStringList without = run(false);
        const QStringList with = run(true);
        // The colours were there, so the comparison is not an empty one.
        QCOMPARE(with.at(1), QStringLiteral("ddddddddddddddd\ntttttt\ncccccccc\ncccccccc"));
        QStringList withoutColours = with;
        withoutColours.removeAt(1);
        QCOMPARE(withoutColours, without);

        QCOMPARE(without.at(0).left(39), QStringLiteral("start: modified 0, undo 0, redo 0, text"));
        QCOMPARE(without.at(1).left(38), QStringLiteral("open: modified 0, undo 0, redo 0, text"));
        QCOMPARE(without.at(2).left(40), QStringLiteral("insert: modified 1, undo 1, redo 0, text"));
        QCOMPARE(without.at(3).left(41), QStringLiteral("palette: modified 1, undo 1, redo 0, text"));
        QCOMPARE(without.at(4).left(38), QStringLiteral("save: modified 0, undo 1, redo 0, text"));
        QString inserted = start;
        inserted.replace(QStringLiteral("日本語"), QStringLiteral("<B>日本語</B>"));
        QCOMPARE(without.at(5), QString::fromLatin1(encodeDocument(inserted, FileFormat()).bytes.toHex()));
        QCOMPARE(without.at(6).left(38), QStringLiteral("undo: modified 1, undo 0, redo 1, text"));
    }
};

QTEST_MAIN(HtmlHighlighterTest)
#include "tst_html_highlighter.moc"
