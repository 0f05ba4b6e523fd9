// How long the largest table takes to go in: the real builder and editor,
// 200 rows by 200 columns into the start document, side by side with a bare
// QPlainTextEdit of the same size and font taking the same text. Reports the
// medians and their ratio, never fails on time.
//   QT_QPA_PLATFORM=offscreen ./bench_table_insertion
#include <QtTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/start_document.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"

#include <algorithm>

namespace {

// Puts the caret right behind "<BODY>" of the start document.
void startDocument(QPlainTextEdit* editor)
{
    editor->setPlainText(DefaultDocument());
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(editor->toPlainText().indexOf(QStringLiteral("<BODY>\n")) + 7));
    editor->setTextCursor(cursor);
    QCoreApplication::processEvents();
}

qint64 median(QList<qint64> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

class TableBenchmark : public QObject
{
    Q_OBJECT

private slots:
    void largestTable()
    {
        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->findChild<QLineEdit*>(QStringLiteral("EditTable1"))->setText(QStringLiteral("200"));
        Form1->findChild<QLineEdit*>(QStringLiteral("EditTable1_1"))->setText(QStringLiteral("200"));
        auto* button = Form1->findChild<QToolButton*>(QStringLiteral("ToolButtonTable1"));
        DocumentEditor* editor = Form1->editor();

        QPlainTextEdit bare;
        bare.setFont(editor->font());
        bare.resize(editor->size());
        bare.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bare));

        QList<qint64> times;
        QList<qint64> bareTimes;
        for (int run = 0; run < 7; ++run) {
            startDocument(editor);
            const int before = int(editor->toPlainText().size());
            const int at = editor->textCursor().position();

            QElapsedTimer timer;
            timer.start();
            button->click();
            QCoreApplication::processEvents();  // layout and painting belong to it
            times << timer.elapsed();

            QCOMPARE(editor->length(),
                     documentLength(DefaultDocument()) + 19 + 200 * (13 + 12 * 200) + 8);

            // The same text into the bare widget, in one undo step as well.
            const QString table = editor->toPlainText().mid(at, editor->toPlainText().size() - before);
            startDocument(&bare);
            timer.start();
            QTextCursor cursor = bare.textCursor();
            cursor.beginEditBlock();
            cursor.insertText(table);
            cursor.endEditBlock();
            bare.setTextCursor(cursor);
            QCoreApplication::processEvents();
            bareTimes << timer.elapsed();
            QCOMPARE(bare.toPlainText(), editor->toPlainText());
        }
        const qint64 ours = median(times);
        const qint64 theirs = median(bareTimes);
        qInfo("200 x 200 table, median of %lld runs: %lld ms, bare QPlainTextEdit %lld ms, ratio %.2f",
              qint64(times.size()), ours, theirs, double(ours) / double(std::max<qint64>(theirs, 1)));
        destroyForms();
    }
};

QTEST_MAIN(TableBenchmark)
#include "bench_table_insertion.moc"
