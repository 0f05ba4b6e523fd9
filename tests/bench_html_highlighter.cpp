// What colouring the HTML costs, each case side by side with a bare
// QPlainTextEdit doing the same work in the same run (same font, no wrap,
// same size), and with pelto's editor with its colours switched off. Build it
// in a Release tree and run:
//   QT_QPA_PLATFORM=offscreen ./bench_html_highlighter -median 9
// The last lines give the medians and ratios: until the change is on screen,
// and ("settled") until the colouring left for idle time is done as well.
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/start_document.h"
#include "app/forms.h"
#include "colouring/html_highlighter.h"
#include "rules/table_tag.h"
#include "common/large_document.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

enum class Side { Bare, Uncoloured, Coloured };
const char* const SideNames[] = {"bare QPlainTextEdit", "pelto, colours off", "pelto"};
const char* const BurstPages[] = {"burst, 7000 tagged lines", "burst, 10000 short lines", "burst, a real page"};

// Wall time suffers from whatever else the machine runs; this thread's own
// processor time much less.
class Stopwatch
{
public:
    Stopwatch()
    {
        wall_.start();
        cpuStart_ = cpuNow();
    }
    qint64 wallNanos() const { return wall_.nsecsElapsed(); }
    qint64 cpuNanos() const { return cpuNow() - cpuStart_; }

private:
    static qint64 cpuNow()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QElapsedTimer wall_;
    qint64 cpuStart_ = 0;
};

// A page as people write them: a head, headings, paragraphs of mixed
// length in Japanese and English, lists, a table and links, 40 times over.
QString realisticPage()
{
    const QString part = QStringLiteral(
        "<H2>第%1章 はじめに</H2>\n"
        "<P>このページでは、<B>HTML</B>の基本的な書き方を説明します。タグは<CODE>&lt;P&gt;</CODE>のように書きます。\n"
        "A short English sentence with a <A href=\"next%1.html\">link</A>.\n"
        "<UL>\n<LI>項目その一\n<LI>項目その二、少し長めの説明文をここに書いておきます。\n</UL>\n"
        "<TABLE border=\"1\" summary=\"表\">\n<TR><TH>名前</TH><TD>値</TD></TR>\n"
        "<TR><TD colspan=\"2\"><IMG src=\"images/pic%1.png\" alt=\"図\" width=\"120\" height=\"80\"></TD></TR>\n</TABLE>\n"
        "<!-- メモ: 後で直す -->\n<P>\n"
        "<FONT color=\"#FF0000\" size=\"+1\">注意</FONT>してください。&amp;記号や&copy;も使えます。\n\n");
    QString page = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                                  "<HTML>\n<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\n"
                                  "<TITLE>見本</TITLE>\n</HEAD>\n<BODY bgcolor=\"#FFFFFF\">\n");
    for (int i = 1; i <= 40; ++i)
        page += part.arg(i);
    return page + QStringLiteral("</BODY>\n</HTML>\n");
}

double medianMs(QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return nanos.isEmpty() ? -1 : nanos[nanos.size() / 2] / 1e6;
}

} // namespace

class HighlighterBenchmark : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<QPlainTextEdit> bare;
    HtmlHighlighter* highlighter = nullptr;
    QMap<QByteArray, QList<qint64>> wallNanos;  // per case and side
    QMap<QByteArray, QList<qint64>> cpuNanos;

    QPlainTextEdit* editorFor(Side side) const
    {
        return side == Side::Bare ? bare.get() : static_cast<QPlainTextEdit*>(Form1->editor());
    }

    // Colours on for pelto, off for the row that measures pelto without them.
    void prepare(Side side)
    {
        DocumentEditor* editor = Form1->editor();
        if (side == Side::Uncoloured && highlighter) {
            delete highlighter;
            highlighter = nullptr;
        }
        if (side == Side::Coloured && !highlighter)
            highlighter = new HtmlHighlighter(editor);
        settle();
    }

    // Lets colouring left for idle time finish: not part of what is measured.
    static void settle()
    {
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
    }

    static QByteArray key(const char* name, Side side)
    {
        return QByteArray(name) + '\t' + SideNames[int(side)];
    }

    // `settled`: once colouring left for idle time has finished too.
    void record(Side side, const Stopwatch& watch, bool settled = false, const char* name = nullptr)
    {
        const QByteArray here = key(name ? name : QTest::currentTestFunction(), side) + (settled ? " settled" : "");
        wallNanos[here] << watch.wallNanos();
        cpuNanos[here] << watch.cpuNanos();
    }

    void open(Side side)
    {
        if (side == Side::Bare) {
            const ReadResult read = readDocumentFile(path);
            bare->setPlainText(read.text);
        } else {
            Form1->openDocument(path);
        }
    }

    // The document loaded and the caret at `position`, scrolled into view.
    void loadAt(Side side, int position)
    {
        open(side);
        QPlainTextEdit* editor = editorFor(side);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
        editor->ensureCursorVisible();
        settle();
    }

    static void sides()
    {
        QTest::addColumn<int>("row");
        for (Side side : {Side::Bare, Side::Uncoloured, Side::Coloured})
            QTest::newRow(SideNames[int(side)]) << int(side);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const EncodeResult encoded = encodeDocument(largeDocument(), FileFormat());
        QVERIFY(encoded.ok);
        path = dir.filePath(QStringLiteral("big.html"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(encoded.bytes);
        file.close();

        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        highlighter = Form1->editor()->document()->findChild<HtmlHighlighter*>(
            QStringLiteral("HtmlHighlighter"));
        QVERIFY(highlighter);

        bare = std::make_unique<QPlainTextEdit>();
        bare->setFont(Form1->editor()->font());
        bare->setLineWrapMode(QPlainTextEdit::NoWrap);
        bare->resize(Form1->editor()->size());
        bare->show();
        QVERIFY(QTest::qWaitForWindowExposed(bare.get()));
    }

    void cleanupTestCase()
    {
        bare.reset();
        destroyForms();
        for (const char* name : {"openLargest", "typeInMiddle", BurstPages[0], BurstPages[1], BurstPages[2],
                                 "openCommentAtTop", "largestTable"}) {
            for (const char* when : {"", " settled"}) {
                for (const auto* times : {&wallNanos, &cpuNanos}) {
                    auto median = [&](Side side) { return medianMs(times->value(key(name, side) + when)); };
                    const double bareMs = median(Side::Bare);
                    const double offMs = median(Side::Uncoloured);
                    const double onMs = median(Side::Coloured);
                    if (bareMs <= 0 || onMs <= 0)
                        continue;
                    qInfo("%-26s%-8s %s median ms: bare %.3f, colours off %.3f, pelto %.3f; "
                          "pelto/bare %.2f, pelto/colours off %.2f",
                          name, when, times == &wallNanos ? "wall" : "cpu ", bareMs, offMs, onMs,
                          onMs / bareMs, offMs > 0 ? onMs / offMs : 0.0);
                }
            }
        }
    }

    // Opening the largest document, colouring, layout and painting included.
    void openLargest_data() { sides(); }
    void openLargest()
    {
        QFETCH(int, row);
        const Side side = Side(row);
        prepare(side);
        QBENCHMARK {
            const Stopwatch watch;
            open(side);
            QCoreApplication::processEvents();
            record(side, watch);
            settle();
            record(side, watch, true);
        }
        QCOMPARE(documentLength(editorFor(side)->document()->toRawText()), MaxDocumentLength);
    }

    // One key in the middle of the largest document: the "P" of a tag typed
    // over itself, so the document stays the same from one round to the next.
    void typeInMiddle_data() { sides(); }
    void typeInMiddle()
    {
        QFETCH(int, row);
        const Side side = Side(row);
        prepare(side);
        const int line = 5000;
        const int position = line * (MaxDocumentLength / 10000) + 37;
        loadAt(side, position);
        QPlainTextEdit* editor = editorFor(side);
        QCOMPARE(editor->document()->characterAt(position), QLatin1Char('P'));
        QBENCHMARK {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
            const Stopwatch watch;
            QTest::keyClick(editor, 'P');
            QCoreApplication::processEvents();
            record(side, watch);
        }
        QCOMPARE(editor->document()->characterAt(position), QLatin1Char('P'));
    }

    // 200 keys typed one at a time into the middle of a page of Japanese
    // text with tags, each key's posted events handled before the next, as
    // a typist's keys come: the cost per key that one key alone hides.
    void typeBurst_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QString>("page");
        const QString tagged = QStringLiteral(
            "<P>日本語の文章とtagを含む行です。<B>太字</B>と<A href=\"a.html\">リンク</A>。\n");
        const QString real = realisticPage();
        for (Side side : {Side::Bare, Side::Uncoloured, Side::Coloured}) {
            const QString pages[] = {tagged.repeated(7000), (tagged.left(40) + QLatin1Char('\n')).repeated(10000), real};
            for (int i = 0; i < 3; ++i)
                QTest::addRow("%s, %s", BurstPages[i], SideNames[int(side)]) << int(side) << i << pages[i];
        }
    }
    void typeBurst()
    {
        QFETCH(int, row);
        QFETCH(int, pageIndex);
        QFETCH(QString, page);
        const Side side = Side(row);
        prepare(side);
        QPlainTextEdit* editor = editorFor(side);
        editor->setPlainText(page);
        QTextCursor middle(editor->document()->findBlockByNumber(editor->document()->blockCount() / 2));
        editor->setTextCursor(middle);
        editor->ensureCursorVisible();
        settle();
        const QString typed = QStringLiteral("<B>typing speed</B> ").repeated(10);
        QBENCHMARK {
            const Stopwatch watch;
            for (const QChar c : typed) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(editor, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(editor, &release);
                QCoreApplication::processEvents();
            }
            record(side, watch, false, BurstPages[pageIndex]);
            // The same page for the next round.
            QTextCursor typedText = editor->textCursor();
            typedText.setPosition(typedText.position() - int(typed.size()), QTextCursor::KeepAnchor);
            typedText.removeSelectedText();
            settle();
        }
        QCOMPARE(editor->document()->blockCount(), page.count(QLatin1Char('\n')) + 1);
    }

    // "<!--" typed at the top: its last key turns every following line into
    // comment. The document is four characters short of full to take them.
    void openCommentAtTop_data() { sides(); }
    void openCommentAtTop()
    {
        QFETCH(int, row);
        const Side side = Side(row);
        prepare(side);
        loadAt(side, 0);
        QPlainTextEdit* editor = editorFor(side);
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        end.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
        end.removeSelectedText();
        settle();
        QBENCHMARK_ONCE {
            const Stopwatch watch;
            QTest::keyClicks(editor, QStringLiteral("<!--"));
            QCoreApplication::processEvents();
            record(side, watch);
            settle();
            record(side, watch, true);
        }
        QVERIFY(editor->document()->begin().text().startsWith(QStringLiteral("<!--")));
    }

    // The largest table from the palette into the start document.
    void largestTable_data() { sides(); }
    void largestTable()
    {
        QFETCH(int, row);
        const Side side = Side(row);
        prepare(side);
        Form1->findChild<QLineEdit*>(QStringLiteral("EditTable1"))->setText(QStringLiteral("200"));
        Form1->findChild<QLineEdit*>(QStringLiteral("EditTable1_1"))->setText(QStringLiteral("200"));
        auto* button = Form1->findChild<QToolButton*>(QStringLiteral("ToolButtonTable1"));
        QPlainTextEdit* editor = editorFor(side);
        editor->setPlainText(DefaultDocument());
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(int(DefaultDocument().indexOf(QStringLiteral("<BODY>\n")) + 7));
        editor->setTextCursor(cursor);
        settle();
        QBENCHMARK_ONCE {
            const Stopwatch watch;
            if (side == Side::Bare) {
                TableAttributes attributes;
                attributes.border = QStringLiteral("1");
                const BuiltText table = tableTag(QStringLiteral("200"), QStringLiteral("200"), attributes);
                QTextCursor insertion = editor->textCursor();
                insertion.beginEditBlock();
                insertion.insertText(table.text);
                insertion.endEditBlock();
                editor->setTextCursor(insertion);
                editor->ensureCursorVisible();
            } else {
                button->click();
            }
            QCoreApplication::processEvents();
            record(side, watch);
            settle();
            record(side, watch, true);
        }
        QCOMPARE(documentLength(editor->document()->toRawText()),
                 documentLength(DefaultDocument()) + 19 + 200 * (13 + 12 * 200) + 8);
    }
};

QTEST_MAIN(HighlighterBenchmark)
#include "bench_html_highlighter.moc"
