// The check pane's cost beside libtidy alone in the same run: a check of
// the 524288-character document, of a 20000-character page and of a page
// with two findings on each of its 10000 lines, and typing
// into the large document with the pane shown and hidden.
//   QT_QPA_PLATFORM=offscreen ./bench_check
#include "app/Unit1.h"
#include "app/forms.h"
#include "check/check_pane.h"
#include "check/html_check.h"
#include "common/large_document.h"
#include "editor/document_editor.h"
#include "support/typing_burst.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

#include <tidy.h>
#include <tidybuffio.h>

namespace {

constexpr int Rounds = 9;

// Processor time of this thread only: the check's own thread is not what
// a typist waits for.
double threadTime(const std::function<void()>& work)
{
    timespec start {}, end {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1000.0 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

Bool TIDY_CALL quiet(TidyMessage)
{
    return no;
}

// libtidy alone, with the same options and passes, its messages dropped.
void tidyAlone(const QByteArray& utf8)
{
    TidyDoc doc = tidyCreate();
    tidySetMessageCallback(doc, quiet);
    tidySetCharEncoding(doc, "utf8");
    tidyOptSetInt(doc, TidyShowErrors, INT_MAX);
    tidyOptSetInt(doc, TidyTabSize, 1);
    tidyOptSetBool(doc, TidyQuiet, yes);
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    tidyParseString(doc, utf8.constData());
    tidyCleanAndRepair(doc);
    tidyRunDiagnostics(doc);
    tidyBufFree(&errors);
    tidyRelease(doc);
}

} // namespace

class CheckBenchmark : public QObject
{
    Q_OBJECT
private:
    void compare(const QString& text)
    {
        PageToCheck page;
        page.text = text;
        const QByteArray utf8 = text.toUtf8();
        QList<double> ours, alone;
        int findings = 0;
        for (int round = 0; round < Rounds; ++round) {
            ours << threadTime([&] { findings = int(checkHtml(page).size()); });
            alone << threadTime([&utf8] { tidyAlone(utf8); });
        }
        const double o = median(ours), a = median(alone);
        qInfo("check of %d characters (%d findings), processor time, median of %d: check %.1f ms, "
              "libtidy alone %.1f ms; ratio %.2f",
              int(text.size()), findings, Rounds, o, a, o / a);
    }

private Q_SLOTS:
    void initTestCase() { createForms(QString()); }
    void cleanupTestCase() { destroyForms(); }

    void largeDocument() { compare(::largeDocument()); }

    void page()
    {
        const QString large = ::largeDocument();
        compare(large.left(large.lastIndexOf(QLatin1Char('\n'), 20000) + 1));
    }

    // A finding on every line: the messages' share of the cost.
    void manyFindings() { compare(QStringLiteral("<P><IMG src=\"a.gif\">\u3000\uFF1CB\uFF1E\n").repeated(10000)); }

    // What the UI thread spends on one check: taking the text, and filling
    // the list with the findings.
    void uiThreadShare()
    {
        auto* pane = Form1->findChild<CheckPane*>();
        const QString pages[] = {::largeDocument(),
                                 QStringLiteral("<P><IMG src=\"a.gif\">\u3000\uFF1CB\uFF1E\n").repeated(10000)};
        for (const QString& text : pages) {
            Form1->editor()->setPlainText(text);
            QList<double> spent;
            for (int round = 0; round < Rounds; ++round) {
                pane->setShown(false);
                Form1->editor()->insertPlainText(QStringLiteral("a"));  // a new text to check
                QSignalSpy shown(pane, &CheckPane::findingsShown);
                spent << threadTime([&] {
                    pane->setShown(true);
                    QVERIFY(shown.wait(10000));
                });
            }
            qInfo("UI thread's share of a check of %d characters, median of %d: %.1f ms", int(text.size()), Rounds,
                  median(spent));
        }
    }

    void typing()
    {
        const QString text = ::largeDocument().chopped(2000);  // room for the keys typed
        Form1->resize(1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->editor()->setPlainText(text);
        auto* pane = Form1->findChild<CheckPane*>();

        QList<double> shown, hidden;
        for (int round = 0; round < Rounds; ++round) {
            pane->setShown(true);
            caretToMiddle(Form1->editor());
            QCoreApplication::processEvents();
            shown << threadTime([] { typeBurst(Form1->editor(), 40, 10, CheckPane::CheckDelayMs + 100); });
            pane->setShown(false);
            caretToMiddle(Form1->editor());
            QCoreApplication::processEvents();
            hidden << threadTime([] { typeBurst(Form1->editor(), 40, 10, CheckPane::CheckDelayMs + 100); });
        }
        const double s = median(shown), h = median(hidden);
        qInfo("typing 40 keys with pauses, processor time of the UI thread, median of %d: pane shown %.1f ms, "
              "hidden %.1f ms; shown/hidden %.2f",
              Rounds, s, h, s / h);
    }
};

QTEST_MAIN(CheckBenchmark)
#include "bench_check.moc"
