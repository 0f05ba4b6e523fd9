// The preview's cost, side by side with bare Qt widgets doing the same work:
// typing into the 10000-line document with the pane shown and hidden, and one
// refresh of the 524288-character document's preview.
//   QT_QPA_PLATFORM=offscreen ./bench_preview
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "preview/preview_browser.h"
#include "preview/preview_pane.h"
#include "common/large_document.h"
#include "common/processor_time.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

constexpr int Rounds = 9;

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A burst of typing in the middle of the document, each key drawn before the
// next, as a fast typist's keys arrive; whatever else the event loop does
// meanwhile (timers, layout) counts too.
void type(QPlainTextEdit* editor)
{
    PaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    QTimer wake;  // ends a wait even when nothing is drawn
    wake.start(50);
    for (int i = 0; i < 40; ++i) {
        const int before = counter.paints;
        QTest::keyClick(editor, Qt::Key_A);
        QElapsedTimer waited;
        waited.start();
        while (counter.paints == before && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    }
}

void caretToMiddle(QPlainTextEdit* editor)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(5000));
    editor->setTextCursor(cursor);
    editor->centerCursor();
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
            QCoreApplication::processEvents();
            shown << timed([] { type(Form1->editor()); });
            // Hiding also drops the update still waiting.
            pane->setShown(false);
            caretToMiddle(Form1->editor());
            QCoreApplication::processEvents();
            hidden << timed([] { type(Form1->editor()); });
            bare.activateWindow();
            caretToMiddle(&bare);
            QCoreApplication::processEvents();
            plain << timed([&bare] { type(&bare); });
        }
        const double s = median(shown), h = median(hidden), b = median(plain);
        qInfo("typing 40 keys, processor time, median of %d: pane shown %.1f ms, hidden "
              "%.1f ms, bare QPlainTextEdit %.1f ms; shown/hidden %.2f, hidden/bare %.2f",
              Rounds, s, h, b, s / h, h / b);
        QVERIFY2(s < 1.5 * h, "typing with the pane shown is more than 1.5 times slower");
    }

    void refresh()
    {
        const QString text = largeDocument();
        Form1->resize(1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->editor()->setPlainText(text);
        auto* pane = Form1->findChild<PreviewPane*>();
        pane->setShown(true);
        QCoreApplication::processEvents();

        QTextBrowser bare;
        bare.resize(pane->view()->size());
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));

        QList<double> ours, plain;
        for (int round = 0; round < 5; ++round) {
            ours << timed([pane] { pane->refresh(); });
            plain << timed([&bare, &text] {
                bare.setHtml(text);
                bare.document()->size();
            });
            QCoreApplication::processEvents();
        }
        const double o = median(ours), b = median(plain);
        qInfo("one refresh of the %d-character page, processor time, median of 5: preview "
              "%.0f ms, bare "
              "QTextBrowser setHtml and layout %.0f ms; ratio %.2f",
              int(text.size()), o, b, o / b);
    }
};

QTEST_MAIN(PreviewBenchmark)
#include "bench_preview.moc"
