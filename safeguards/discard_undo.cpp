/*
 * Holds on to a document whose changes were discarded and offers it back in a notice bar. The
 * discard signal stores the state, and the offer appears once the replacing text is in place.
 * Between aboutToReplace and textReplaced, replacing_ keeps the replacement's own change signals
 * from ending the offer; outside that span such a signal drops it.
 */
#include "safeguards/discard_undo.h"

#include "editor/editor_area.h"
#include "editor/notice_bar.h"

#include <QTextDocument>

DiscardUndo::DiscardUndo(EditorArea* area)
    : QObject(area)
    , area_(area)
    , bar_(area->addNoticeBar(QStringLiteral("DiscardBar")))
{
    setObjectName(QStringLiteral("DiscardUndo"));
    Document* document = area->document();
    connect(area, &EditorArea::changesDiscarded, this, [this](const DocumentState& state, EditorArea::Leaving why) {
        if (why != EditorArea::Leaving::Replace)
            return;
        // Takes down an earlier offer first, since its button would now restore the newly stored
        // state.
        bar_->dismiss();
        discarded_ = state;
        waiting_ = true;
    });
    connect(document, &Document::aboutToReplace, this, [this] { replacing_ = true; });
    connect(document, &Document::textReplaced, this, [this] {
        replacing_ = false;
        // A replacement with no discard before it also withdraws an offer still standing.
        if (!waiting_)
            return drop();
        waiting_ = false;
        bar_->showNotice(QStringLiteral("変更を破棄しました。"),
                         {{QStringLiteral("UndoDiscardButton"), QStringLiteral("元に戻す"), [this] { undo(); }},
                          {QStringLiteral("CloseButton"), QStringLiteral("閉じる"), [this] { drop(); }}});
    });
    // Whatever the user does next to this document ends the offer, also
    // after a command that stopped once the changes were given up (Open
    // with its dialog cancelled).
    const auto unlessReplacing = [this] {
        if (!replacing_)
            drop();
    };
    connect(document->textDocument(), &QTextDocument::contentsChanged, this, unlessReplacing);
    connect(document, &Document::formatChanged, this, unlessReplacing);
    connect(document, &Document::pathChanged, this, unlessReplacing);
    connect(document, &Document::saved, this, unlessReplacing);
}

void DiscardUndo::drop()
{
    waiting_ = false;
    discarded_.reset();
    bar_->dismiss();
}

void DiscardUndo::undo()
{
    if (!discarded_)
        return;
    // Copied first, because drop() empties discarded_.
    const DocumentState state = *discarded_;
    drop();
    area_->restore(state);
}
