/*
 * Types keys into an editor one at a time, each waiting for the viewport to paint, and puts the
 * caret in the middle of a long document.
 */
#include "support/typing_burst.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

void typeBurst(QPlainTextEdit* editor, int keys, int pauseEvery, int pauseMs)
{
    PaintCounter counter;
    editor->viewport()->installEventFilter(&counter);
    QTimer wake;  // ends a wait even when nothing is drawn
    wake.start(50);
    for (int i = 0; i < keys; ++i) {
        const int before = counter.paints;
        QTest::keyClick(editor, Qt::Key_A);
        QElapsedTimer waited;
        waited.start();
        // With pauseEvery 5, the keys at i = 4, 9 and 14 get the pause; 0 stops before the modulo.
        const int pause = pauseEvery > 0 && i % pauseEvery == pauseEvery - 1 ? pauseMs : 0;
        // A key that paints nothing is given up after 500 ms.
        while ((counter.paints == before && waited.elapsed() < 500) || waited.elapsed() < pause)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void caretToMiddle(QPlainTextEdit* editor)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(5000));
    editor->setTextCursor(cursor);
    editor->centerCursor();
}
