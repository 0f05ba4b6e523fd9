// Finding and replacing in the largest document, and searching a folder of
// 1000 Shift_JIS pages, side by side with bare Qt doing the same work.
//   QT_QPA_PLATFORM=offscreen ./bench_find
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/encoded_text.h"
#include "common/bench_timing.h"
#include "common/large_document.h"
#include "editor/document_editor.h"
#include "find/find_bar.h"
#include "find/search_files_pane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>


namespace {

constexpr int Rounds = 9;

void report(const char* what, const QList<double>& ours, const QList<double>& bare, const char* bareName)
{
    const double o = median(ours), b = median(bare);
    qInfo("%s, median of %d: pelto %.1f ms, %s %.1f ms, ratio %.2f", what, int(ours.size()), o, bareName, b, o / b);
}

// The large document with a word found once, near its end.
QString documentWithLastWord()
{
    QString text = largeDocument();
    text.replace(text.size() - 10, 3, QStringLiteral("終わり"));
    return text;
}

FindBar* findBar()
{
    return Form1->findChild<FindBar*>();
}

void typeInto(QLineEdit* field, const QString& text)
{
    field->setText(text.chopped(1));
    QInputMethodEvent event;
    event.setCommitString(text.right(1));
    QApplication::sendEvent(field, &event);
}

// About 37 KB of Shift_JIS: a page of Japanese text with the word to find.
QByteArray page(int number)
{
    QString text = QStringLiteral("<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                  "charset=Shift_JIS\">\r\n<TITLE>ページ %1</TITLE>\r\n</HEAD>\r\n<BODY>\r\n")
                       .arg(number);
    while (text.size() < 18400)
        text += QStringLiteral("<P>日本語の文章です。今日は晴れ、明日は雨でしょう。カタカナとひらがな。</P>\r\n");
    text += QStringLiteral("<P>検索語</P>\r\n</BODY>\r\n</HTML>\r\n");
    return encoded(TextEncoding::ShiftJis, text);
}

} // namespace

class FindBenchmark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        createForms(QString());
        Form1->resize(1000, 700);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }
    void cleanupTestCase() { destroyForms(); }

    // F3 from the top to a word near the end, just after an edit, so that
    // nothing found before counts; beside QPlainTextEdit::find.
    void findNext()
    {
        const QString text = documentWithLastWord();
        Form1->editor()->setPlainText(text);
        QPlainTextEdit bare;
        bare.setPlainText(text);
        auto* field = Form1->findChild<QLineEdit*>(QStringLiteral("FindText"));
        field->setText(QStringLiteral("終わり"));
        QList<double> ours, plain;
        for (int round = 0; round < Rounds; ++round) {
            QTextCursor top(Form1->editor()->document());
            top.insertText(QStringLiteral("x"));
            Form1->editor()->setTextCursor(top);
            ours << timed([] { findBar()->findNext(); });
            QCOMPARE(Form1->editor()->textCursor().selectedText(), QStringLiteral("終わり"));
            bare.moveCursor(QTextCursor::Start);
            plain << timed([&bare] { bare.find(QStringLiteral("終わり")); });
            QCOMPARE(bare.textCursor().selectedText(), QStringLiteral("終わり"));
        }
        report("find next in 524288 characters", ours, plain, "QPlainTextEdit::find");
    }

    // The last key of a common word in the open bar: every match counted
    // and those in view marked; beside QString::count on the same text.
    void countAndMark()
    {
        const QString text = largeDocument();
        Form1->editor()->setPlainText(text);
        findBar()->open(false);
        auto* field = Form1->findChild<QLineEdit*>(QStringLiteral("FindText"));
        QList<double> ours, plain;
        qsizetype counted = 0;
        for (int round = 0; round < Rounds; ++round) {
            // An edit first, so that nothing counted before is kept.
            QTextCursor top(Form1->editor()->document());
            top.insertText(QStringLiteral("x"));
            field->clear();
            Form1->editor()->moveCursor(QTextCursor::Start);
            ours << timed([field] { typeInto(field, QStringLiteral("<P>")); });
            QCOMPARE(Form1->findChild<QLabel*>(QStringLiteral("FindCount"))->text(), QStringLiteral("%1 件").arg(findBar()->matches().size()));
            plain << timed([&] { counted = Form1->editor()->document()->toRawText().count(QStringLiteral("<P>")); });
        }
        QCOMPARE(findBar()->matches().size(), counted);
        QVERIFY(!Form1->editor()->extraSelections().isEmpty());
        report(qPrintable(QStringLiteral("counting and marking %1 matches").arg(counted)), ours, plain,
               "QString::count");
        findBar()->close();
    }

    // Replace-all of 10000 matches as one undo step; beside QString::replace
    // and QPlainTextEdit::setPlainText.
    void replaceAll()
    {
        // "カタカナ" stands twice in every line; once, after this.
        const QString text = largeDocument().replace(QStringLiteral("カタカナ日本語"), QStringLiteral("カタカタ日本語"));
        QPlainTextEdit bare;
        findBar()->open(true);
        Form1->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("カタカナ"));
        Form1->findChild<QLineEdit*>(QStringLiteral("ReplaceText"))->setText(QStringLiteral("かたかな"));
        QList<double> ours, plain;
        for (int round = 0; round < Rounds; ++round) {
            Form1->editor()->setPlainText(text);
            ours << timed([] { findBar()->replaceAll(); });
            QCOMPARE(Form1->editor()->document()->toRawText().count(QStringLiteral("かたかな")), 10000);
            plain << timed([&] {
                QString replaced = text;
                replaced.replace(QStringLiteral("カタカナ"), QStringLiteral("かたかな"));
                bare.setPlainText(replaced);
            });
        }
        Form1->editor()->undoChange();
        QCOMPARE(Form1->editor()->document()->toRawText().count(QStringLiteral("カタカナ")), 10000);
        report("replace-all of 10000 matches", ours, plain, "QString::replace + setPlainText");
        findBar()->close();
    }

    // The pane's search of 1000 pages (about 37 MB) in wall time, and the
    // longest the window's event loop waited meanwhile; beside reading,
    // decoding and searching the same files in a bare loop, on one thread
    // and on as many threads as the pane reads with (two).
    void folderSearch()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qint64 bytes = 0;
        QStringList paths;
        for (int i = 0; i < 1000; ++i) {
            const QByteArray content = page(i);
            bytes += content.size();
            paths << dir.filePath(QStringLiteral("page%1.html").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(paths.constLast());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        auto* pane = Form1->findChild<SearchFilesPane*>();
        pane->open();
        Form1->findChild<QLineEdit*>(QStringLiteral("SearchFilesFolder"))->setText(dir.path());
        Form1->findChild<QLineEdit*>(QStringLiteral("SearchFilesText"))->setText(QStringLiteral("検索語"));
        QList<double> ours, plain, plainTwo, waits, idleWaits;
        for (int round = 0; round < Rounds; ++round) {
            QElapsedTimer clock;
            qint64 longest = 0;
            qint64 last = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] {
                longest = qMax(longest, clock.elapsed() - last);
                last = clock.elapsed();
            });
            // The same wait with nothing to do: what the machine adds.
            tick.start(5);
            clock.start();
            while (clock.elapsed() < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            idleWaits << double(longest);
            longest = last = 0;
            clock.restart();
            pane->start();
            while (pane->isRunning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ours << double(clock.elapsed());
            waits << double(longest);
            tick.stop();
            QVERIFY(Form1->findChild<QLabel*>(QStringLiteral("SearchFilesStatus"))->text()
                        == QStringLiteral("1000 個のファイルに 1000 件"));

            for (const int threads : {1, ReadingThreads}) {
                clock.restart();
                QCOMPARE(bareSearch(paths, threads), 1000);
                (threads == 1 ? plain : plainTwo) << double(clock.elapsed());
            }
        }
        qInfo("folder of 1000 pages, %.1f MB, %d cores for this process", double(bytes) / 1e6,
              QThread::idealThreadCount());
        report("folder search (2 reading threads), wall time", ours, plain, "bare read, decode and count, 1 thread");
        report("folder search (2 reading threads), wall time", ours, plainTwo, "the same bare loop on 2 threads");
        qInfo("longest wait of the event loop during the search, median of %d: %.0f ms (%.0f ms idle)",
              int(waits.size()), median(waits), median(idleWaits));
    }

private:
    // The threads the pane reads with.
    static constexpr int ReadingThreads = 2;

    // Reads, decodes and counts the word in each file, files taken in turn by
    // `threads` threads; the matches found.
    static int bareSearch(const QStringList& paths, int threads)
    {
        std::atomic_int next { 0 };
        std::atomic_int found { 0 };
        const auto work = [&] {
            for (int i = next++; i < paths.size(); i = next++) {
                QFile file(paths.at(i));
                if (!file.open(QIODevice::ReadOnly))
                    return;
                QStringDecoder decoder("Shift_JIS");
                const QString text = decoder(file.readAll());
                found += int(text.count(QStringLiteral("検索語")));
            }
        };
        QList<QThread*> helpers;
        for (int i = 1; i < threads; ++i) {
            helpers << QThread::create(work);
            helpers.constLast()->start();
        }
        work();
        for (QThread* helper : std::as_const(helpers)) {
            helper->wait();
            delete helper;
        }
        return found;
    }
};

QTEST_MAIN(FindBenchmark)
#include "bench_find.moc"
