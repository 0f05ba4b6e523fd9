#pragma once
#include "common/bench_timing.h"

#include <QObject>

class QPlainTextEdit;

// What the typing benchmarks share.

// Counts the paint events of the widget it filters: a key has been drawn
// once its editor's viewport was painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A burst of typing, each key drawn before the next, as a fast typist's keys
// arrive; whatever else the event loop does meanwhile (timers, layout)
// happens too. After every `pauseEvery`th key (0: never) it waits `pauseMs`
// longer, as a typist stops to think.
void typeBurst(QPlainTextEdit* editor, int keys = 40, int pauseEvery = 0, int pauseMs = 0);

// The caret at the start of line 5001 (of the large document's 10000), in view.
void caretToMiddle(QPlainTextEdit* editor);
