// The preview's cost, side by side with bare Qt widgets doing the same work:
// typing into the 10000-line document with the pane shown and hidden, steady
// typing with pauses into the 524288-character document (how late each key
// is handled, and how soon the preview shows the text after the last key),
// and one refresh of that document's preview.
//   QT_QPA_PLATFORM=offscreen ./bench_preview [steadyTyping]
// PELTO_BENCH_SECONDS sets how long each steady run types (10 unless given).
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "preview/preview_browser.h"
#include "preview/preview_pane.h"
#include "common/bench_timing.h"
#include "common/large_document.h"
#include "support/typing_burst.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int Rounds = 9;

// How late each key of a steady typist was handled, in milliseconds.
struct SteadyRun {
    QList<double> late;
    double longest() const { return *std::max_element(late.cbegin(), late.cend()); }
    double medianKey() const { return median(late); }
};

// A typist's rhythm, driven by a timer: a key every 30 to 50 ms, and after
// every 12th key a pause a little longer than the preview's quiet time, so a
// refresh starts and the next keys come while it runs. A key is as late as the time
// from when it was due to when the editor has handled it; a busy event loop
// delays every key due meanwhile, as it does a real keyboard's.
SteadyRun typeSteadily(QPlainTextEdit* editor, int seconds, QString* typed)
{
    SteadyRun run;
    QEventLoop loop;
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    double due = 0;
    for (int i = 0; due < seconds * 1000.0; ++i) {
        const qint64 wait = qint64(due) - clock.elapsed();
        if (wait > 0) {
            wake.start(int(wait));
            loop.exec();
        }
        const char letter = char('a' + i % 26);
        QTest::keyClick(editor, letter);
        typed->append(QLatin1Char(letter));
        run.late << double(clock.nsecsElapsed()) / 1e6 - due;
        due += 30 + (i * 7) % 21;
        if (i % 12 == 11)
            due += 310 + (i % 3) * 40;
    }
    return run;
}

// Milliseconds from now until `done` holds, looking every 10 ms; -1 after 10 s.
double untilTrue(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return -1;
        QTest::qWait(10);
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

int steadySeconds()
{
    const int seconds = qEnvironmentVariableIntValue("PELTO_BENCH_SECONDS");
    return seconds > 0 ? seconds : 10;
}

} // namespace

class PreviewBenchmark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { createForms(QString()); }
    void cleanupTestCase() { destroyForms(); }

    void typing()
    {
        // Room for every key typed; at the limit typing stops.
        const QString text = largeDocument().chopped(2000);
        Form1->resize(1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->editor()->setPlainText(text);
        auto* pane = Form1->findChild<PreviewPane*>();
        pane->setShown(true);
        QCoreApplication::processEvents();

        // The bare editor has the editor's size with the pane shown.
        QPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.setFont(Form1->editor()->font());
        bare.resize(Form1->editor()->size());
        bare.setPlainText(text);
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));

        QList<double> shown, hidden, plain;
        for (int round = 0; round < Rounds; ++round) {
            Form1->activateWindow();
            pane->setShown(true);
            caretToMiddle(Form1->editor());
            // The page catches up first: the processor time counts every
            // thread, the page's own too.
            QVERIFY(untilTrue([pane] { return pane->isCurrent(); }) >= 0);
            shown << timed([] { typeBurst(Form1->editor()); });
            // Hiding also drops the update still waiting.
            pane->setShown(false);
            caretToMiddle(Form1->editor());
            QCoreApplication::processEvents();
            hidden << timed([] { typeBurst(Form1->editor()); });
            bare.activateWindow();
            caretToMiddle(&bare);
            QCoreApplication::processEvents();
            plain << timed([&bare] { typeBurst(&bare); });
        }
        const double s = median(shown), h = median(hidden), b = median(plain);
        qInfo("typing 40 keys, processor time, median of %d: pane shown %.1f ms, hidden "
              "%.1f ms, bare QPlainTextEdit %.1f ms; shown/hidden %.2f, hidden/bare %.2f",
              Rounds, s, h, b, s / h, h / b);
        QVERIFY2(s < 1.5 * h, "typing with the pane shown is more than 1.5 times slower");
    }

    // Steady typing with pauses into the largest document, the caret in the
    // middle: with the preview shown, hidden, and in a bare QPlainTextEdit.
    void steadyTyping()
    {
        // Room for the keys of one run; each run starts from this text.
        const QString text = largeDocument().chopped(1000);
        const int seconds = steadySeconds();
        Form1->resize(1000, 700);
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        auto* pane = Form1->findChild<PreviewPane*>();

        QPlainTextEdit bare;
        bare.setLineWrapMode(QPlainTextEdit::NoWrap);
        bare.setFont(Form1->editor()->font());
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));

        QList<double> shownLongest, shownMedian, hiddenLongest, hiddenMedian, bareLongest, bareMedian,
            caughtUp;
        int keys = 0;
        for (int round = 0; round < Rounds; ++round) {
            Form1->activateWindow();
            Form1->editor()->setPlainText(text);
            pane->setShown(true);
            caretToMiddle(Form1->editor());
            // The first page of this text is in place, laid out, before typing starts.
            const QString start = Form1->editor()->textCursor().block().text().left(11);
            QVERIFY(untilTrue([pane] { return pane->isCurrent(); }) >= 0);
            QString typed;
            const SteadyRun shown = typeSteadily(Form1->editor(), seconds, &typed);
            // The preview shows the text as typed to the end.
            const QString last = typed.right(16) + start;
            caughtUp << untilTrue([pane] { return pane->isCurrent(); });
            QVERIFY(pane->view()->toPlainText().contains(last));
            shownLongest << shown.longest();
            shownMedian << shown.medianKey();
            keys = int(shown.late.size());

            pane->setShown(false);
            Form1->editor()->setPlainText(text);
            caretToMiddle(Form1->editor());
            QCoreApplication::processEvents();
            typed.clear();
            const SteadyRun hidden = typeSteadily(Form1->editor(), seconds, &typed);
            hiddenLongest << hidden.longest();
            hiddenMedian << hidden.medianKey();

            bare.activateWindow();
            bare.resize(Form1->editor()->size());
            bare.setPlainText(text);
            caretToMiddle(&bare);
            QCoreApplication::processEvents();
            typed.clear();
            const SteadyRun plain = typeSteadily(&bare, seconds, &typed);
            bareLongest << plain.longest();
            bareMedian << plain.medianKey();
            qInfo("round %d: longest wait shown %.1f, hidden %.1f, bare %.1f ms; median key shown "
                  "%.2f, hidden %.2f, bare %.2f ms; preview current %.0f ms after the last key",
                  round + 1, shown.longest(), hidden.longest(), plain.longest(), shown.medianKey(),
                  hidden.medianKey(), plain.medianKey(), caughtUp.constLast());
        }
        const double sl = median(shownLongest), hl = median(hiddenLongest), bl = median(bareLongest);
        const double sm = median(shownMedian), hm = median(hiddenMedian), bm = median(bareMedian);
        qInfo("steady typing, %d s (%d keys) into the %d-character document, wall time, median of "
              "%d rounds: longest wait for a key: preview shown %.1f ms, hidden %.1f ms, bare "
              "QPlainTextEdit %.1f ms (shown/bare %.2f); median key: shown %.2f ms, hidden %.2f ms, "
              "bare %.2f ms (shown/bare %.2f, hidden/bare %.2f); preview current %.0f ms after the "
              "last key",
              seconds, keys, int(text.size()), Rounds, sl, hl, bl, sl / bl, sm, hm, bm, sm / bm,
              hm / bm, median(caughtUp));
    }

    // One refresh of the largest document's preview, from its start to the
    // page laid out in the view, and the longest the event loop waited
    // meanwhile, beside a bare QTextBrowser's setHtml and layout.
    void refresh()
    {
        const QString text = largeDocument();
        Form1->resize(1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->editor()->setPlainText(text);
        auto* pane = Form1->findChild<PreviewPane*>();
        pane->setShown(true);
        QVERIFY(untilTrue([pane] { return pane->isCurrent(); }) >= 0);

        QTextBrowser bare;
        bare.resize(pane->view()->size());
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));

        // The longest gap between two turns of the event loop.
        QElapsedTimer clock;
        double lastTurn = 0, longestWait = 0;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.setInterval(1);
        connect(&turns, &QTimer::timeout, this, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            longestWait = qMax(longestWait, now - lastTurn);
            lastTurn = now;
        });
        QList<double> ours, waits, plain;
        for (int round = 0; round < Rounds; ++round) {
            QSignalSpy shown(pane, &PreviewPane::pageShown);
            clock.start();
            lastTurn = longestWait = 0;
            turns.start();
            pane->refresh();
            QVERIFY(shown.wait(10000));
            ours << double(clock.nsecsElapsed()) / 1e6;
            turns.stop();
            waits << longestWait;
            clock.start();
            bare.setHtml(text);
            bare.document()->size();
            plain << double(clock.nsecsElapsed()) / 1e6;
            QCoreApplication::processEvents();
        }
        const double o = median(ours), w = median(waits), b = median(plain);
        qInfo("one refresh of the %d-character page, wall time, median of %d: preview %.0f ms until "
              "laid out, the event loop waiting %.1f ms at most meanwhile; bare QTextBrowser setHtml "
              "and layout %.0f ms, all of it waiting; refresh/bare %.2f, longest wait/bare %.3f",
              int(text.size()), Rounds, o, w, b, o / b, w / b);
    }
};

QTEST_MAIN(PreviewBenchmark)
#include "bench_preview.moc"
