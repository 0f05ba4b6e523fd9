// Huge input beside a bare QPlainTextEdit in the same run: a page of one
// line of 524288 characters (minified tags) and a page of 10000 lines of 50
// characters. For each: opening it, 200 keys typed at its end and in its
// middle (the longest wait of a key too), "/" after "<" (pelto completes the
// end tag), a caret move into a tag name after an edit (the matching tag),
// find next after an edit, one refresh of the preview (bare: QTextBrowser)
// and keys typed with the check pane shown.
// Build it in a RelWithDebInfo or Release tree and run:
//   QT_QPA_PLATFORM=offscreen ./bench_huge_input [ROUNDS [KEYS]]
// (9 rounds, 200 keys at each place in a round, unless given).
#include "app/Unit1.h"
#include "app/forms.h"
#include "check/check_pane.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "preview/preview_pane.h"
#include "rules/document_file.h"
#include "support/typing_burst.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double longest(const QList<double>& times)
{
    return times.isEmpty() ? 0 : *std::max_element(times.cbegin(), times.cend());
}

// Wall milliseconds from a key until the editor has drawn it, whatever else
// the event loop does meanwhile.
double keyWait(QPlainTextEdit* editor, Qt::Key key)
{
    PaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    QElapsedTimer waited;
    waited.start();
    QTest::keyClick(editor, key, Qt::NoModifier);
    while (counter.paints == 0 && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    const double ms = waited.nsecsElapsed() / 1e6;
    editor->viewport()->removeEventFilter(&counter);
    return ms;
}

// Everything queued runs; timers due within `quietMs` fire too.
void settle(int quietMs = 0)
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (clock.elapsed() < quietMs);
}

void caretTo(QPlainTextEdit* editor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->ensureCursorVisible();
}

struct Result {
    QList<double> pelto, bare;
};

void report(const char* what, const Result& r)
{
    const double p = median(r.pelto), b = median(r.bare);
    std::printf("  %-44s pelto %8.2f ms   bare %8.2f ms   ratio %6.2f\n", what, p, b, b > 0 ? p / b : 0.0);
}

void reportKeys(const char* what, const Result& r)
{
    report(what, r);
    std::printf("  %-44s pelto %8.2f ms   bare %8.2f ms\n", "  longest key of all rounds", longest(r.pelto),
                longest(r.bare));
}

// Keys typed at a place in each round.
int keysPerRound = 200;

// Keys at `position`; each key's wait.
void typeAt(QPlainTextEdit* editor, int position, QList<double>* waits)
{
    caretTo(editor, position);
    settle();
    for (int i = 0; i < keysPerRound; ++i)
        *waits << keyWait(editor, Qt::Key_A);
}

class Page
{
public:
    QString name;
    QString text;  // ends inside "<B>x" with room for the keys typed
    int middle = 0;      // a text position in the middle
    int tagInMiddle = 0; // just after a tag name's end there: Left goes into it
    QString word;        // what find next looks for
};

Page oneLine()
{
    Page page;
    page.name = QStringLiteral("one line of 524288 characters");
    const QString unit = QStringLiteral("<div class=\"c\"><span>日本語のテキスト</span><a href=\"x.html\">リンク</a></div>");
    QString text;
    while (text.size() + unit.size() < MaxDocumentLength - 600)
        text += unit;
    page.text = QStringLiteral("<html><body>") + text + QStringLiteral("<B>x");
    page.middle = int(page.text.size() / 2);
    page.tagInMiddle = int(page.text.indexOf(QLatin1String("<span>"), page.middle) + 5);
    page.word = QStringLiteral("span");
    return page;
}

Page manyLines()
{
    Page page;
    page.name = QStringLiteral("10000 lines of 50 characters");
    const QString line = QStringLiteral("<p>Some text of the page <b>here</b> and there.</p>\n");
    QString text = QStringLiteral("<html><body>\n");
    for (int i = 0; i < 10000; ++i)
        text += line.left(49) + QLatin1Char('\n');  // 50 with the break
    page.text = text + QStringLiteral("<B>x");
    page.middle = int(page.text.indexOf(QLatin1Char('\n'), page.text.size() / 2) + 1);
    page.tagInMiddle = page.middle + 2;  // "<p|>" Left goes to "<|p>"
    page.word = QStringLiteral("here");
    return page;
}

void bench(const Page& page, int rounds, QPlainTextEdit* bare, QTextBrowser* browser, const QString& folder)
{
    std::printf("%s (%d rounds)\n", qPrintable(page.name), rounds);
    const QString path = QDir(folder).filePath(QStringLiteral("page.html"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(page.text.toUtf8());
    }
    QPlainTextEdit* pelto = Form1->editor();
    const int end = int(page.text.size());
    Result open, atEnd, inMiddle, completion, matching, findNext, preview, previewWait, checkShown;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        Form1->document()->load(path);
        pelto->viewport()->repaint();
        settle();
        open.pelto << clock.nsecsElapsed() / 1e6;
        clock.start();
        {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bare->setPlainText(QString::fromUtf8(file.readAll()));
        }
        bare->viewport()->repaint();
        settle();
        open.bare << clock.nsecsElapsed() / 1e6;

        typeAt(pelto, end, &atEnd.pelto);
        typeAt(bare, end, &atEnd.bare);
        typeAt(pelto, page.middle, &inMiddle.pelto);
        typeAt(bare, page.middle, &inMiddle.bare);

        // "</" at the end: pelto completes "</B>".
        for (QPlainTextEdit* editor : { pelto, bare }) {
            caretTo(editor, int(editor->document()->characterCount() - 1));
            keyWait(editor, Qt::Key_Less);
            (editor == pelto ? completion.pelto : completion.bare) << keyWait(editor, Qt::Key_Slash);
        }
        if (!pelto->toPlainText().endsWith(QLatin1String("</B>")))
            std::printf("  the end tag was not completed\n");

        // A caret move into a tag name right after an edit.
        for (QPlainTextEdit* editor : { pelto, bare }) {
            caretTo(editor, page.tagInMiddle);
            QTextCursor cursor = editor->textCursor();
            cursor.insertText(QStringLiteral("y"));
            cursor.deletePreviousChar();
            editor->setTextCursor(cursor);
            (editor == pelto ? matching.pelto : matching.bare) << keyWait(editor, Qt::Key_Left);
        }

        // Find next right after an edit: pelto's bar reads the text again.
        QTest::keyClick(pelto, Qt::Key_F, Qt::ControlModifier);
        auto* findText = Form1->findChild<QLineEdit*>(QStringLiteral("FindText"));
        findText->setText(page.word);
        caretTo(pelto, page.middle);
        pelto->textCursor().insertText(QStringLiteral("z"));
        clock.start();
        QTest::keyClick(findText, Qt::Key_Return);  // find next, as F3
        findNext.pelto << clock.nsecsElapsed() / 1e6;
        if (pelto->textCursor().selectedText() != page.word)
            std::printf("  find next found nothing\n");
        QTest::keyClick(findText, Qt::Key_Escape);
        caretTo(bare, page.middle);
        bare->textCursor().insertText(QStringLiteral("z"));
        clock.start();
        bare->find(page.word);
        findNext.bare << clock.nsecsElapsed() / 1e6;

        // One refresh of the preview: until its page is laid out, and the
        // longest the event loop waited meanwhile (the page is made on a
        // thread of its own, laid out here a slice at a time).
        auto* previewPane = Form1->findChild<PreviewPane*>();
        previewPane->setShown(true);
        if (!QTest::qWaitFor([previewPane] { return previewPane->isCurrent(); }, 20000))
            std::printf("  the preview did not catch up\n");
        {
            QSignalSpy shown(previewPane, &PreviewPane::pageShown);
            double lastTurn = 0, longestTurn = 0;
            QTimer turns;
            turns.setTimerType(Qt::PreciseTimer);
            turns.setInterval(1);
            QObject::connect(&turns, &QTimer::timeout, [&] {
                const double now = clock.nsecsElapsed() / 1e6;
                longestTurn = qMax(longestTurn, now - lastTurn);
                lastTurn = now;
            });
            clock.start();
            turns.start();
            previewPane->refresh();
            if (!shown.wait(20000))
                std::printf("  the preview showed no page\n");
            preview.pelto << clock.nsecsElapsed() / 1e6;
            previewWait.pelto << longestTurn;
        }
        previewPane->setShown(false);
        settle();
        clock.start();
        browser->setHtml(bare->toPlainText());
        browser->document()->size();
        preview.bare << clock.nsecsElapsed() / 1e6;
        previewWait.bare << preview.bare.last();

        // Keys typed with the check pane shown, the check running meanwhile.
        auto* pane = Form1->findChild<CheckPane*>();
        pane->setShown(true);
        caretTo(pelto, page.middle);
        for (int i = 0; i < 20; ++i) {
            checkShown.pelto << keyWait(pelto, Qt::Key_A);
            settle(i % 5 == 4 ? 600 : 0);  // a pause now and then lets a check start
        }
        pane->setShown(false);
        caretTo(bare, page.middle);
        for (int i = 0; i < 20; ++i) {
            checkShown.bare << keyWait(bare, Qt::Key_A);
            settle(i % 5 == 4 ? 600 : 0);
        }
    }
    report("open", open);
    std::printf("  (keys: %d a round at each place, their waits pooled)\n", keysPerRound);
    reportKeys("a key at the end", atEnd);
    reportKeys("a key in the middle", inMiddle);
    reportKeys("\"/\" after \"<\" at the end", completion);
    reportKeys("caret into a tag name after an edit", matching);
    report("find next after an edit", findNext);
    report("one refresh of the preview (bare QTextBrowser)", preview);
    report("  longest wait of the event loop meanwhile", previewWait);
    reportKeys("a key with the check pane shown", checkShown);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 9;
    if (argc > 2)
        keysPerRound = QString::fromLocal8Bit(argv[2]).toInt();
    QTemporaryDir folder;
    createForms(QString());
    Form1->resize(1000, 700);
    Form1->show();
    QPlainTextEdit bare;
    bare.setLineWrapMode(Form1->editor()->lineWrapMode());
    bare.setFont(Form1->editor()->font());
    bare.resize(Form1->editor()->size());
    bare.show();
    QTextBrowser browser;
    browser.resize(500, 700);
    browser.show();
    bench(oneLine(), rounds, &bare, &browser, folder.path());
    bench(manyLines(), rounds, &bare, &browser, folder.path());
    Form1->document()->setModified(false);
    destroyForms();
    return 0;
}
