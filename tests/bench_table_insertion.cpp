// How long the largest table takes to go in: the real builder and editor,
// 200 rows by 200 columns into the start document. Reports, never fails on time.
#include <QtTest>
#include <QLineEdit>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/document.h"
#include "app/document_editor.h"
#include "app/document_file.h"
#include "app/forms.h"

#include <algorithm>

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

        QList<qint64> times;
        for (int run = 0; run < 7; ++run) {
            editor->setPlainText(DefaultDocument());
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(int(editor->toPlainText().indexOf(QStringLiteral("<BODY>\n")) + 7));
            editor->setTextCursor(cursor);
            QCoreApplication::processEvents();

            QElapsedTimer timer;
            timer.start();
            button->click();
            QCoreApplication::processEvents();  // layout and painting belong to it
            times << timer.elapsed();

            QCOMPARE(editor->length(),
                     documentLength(DefaultDocument()) + 19 + 200 * (13 + 12 * 200) + 8);
        }
        std::sort(times.begin(), times.end());
        qInfo("200 x 200 table: median %lld ms (fastest %lld, slowest %lld)", times[times.size() / 2],
              times.first(), times.last());
        destroyForms();
    }
};

QTEST_MAIN(TableBenchmark)
#include "bench_table_insertion.moc"
