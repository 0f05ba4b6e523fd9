#include "colouring/html_highlighter.h"

#include "editor/document_editor.h"
#include "rules/text_shaping.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace {

// After an edit only [from, from + added) of the document as it now stands
// changed (and the place just past it, for an edit of several places), so
// that is all this layout is told: the plain text layout would count the
// span's old and new lengths together, take the next line for changed as
// well, and repaint the whole view on every key.
class LineLayout : public QPlainTextDocumentLayout
{
public:
    explicit LineLayout(QTextDocument* document)
        : QPlainTextDocumentLayout(document)
        , lines_(document->blockCount())
    {
        connect(document, &QTextDocument::contentsChange, this, [this](int from) {
            afterEdit_ = true;
            // The edited line's height while its old layout still stands, so
            // that the line is laid out once, not once more for the old height.
            const QTextBlock block = this->document()->findBlock(from);
            oldHeight_ = this->document()->blockCount() == lines_ && block.isValid()
                    && block.layout()->lineCount() > 0
                ? blockBoundingRect(block).height()
                : -1;
        });
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        if (afterEdit_) {
            afterEdit_ = false;
            // An edit of several places in one step (tags put around lines,
            // or its undo) counts the text between them as taken out and put
            // in again; what it took out last may have stood just past that,
            // at the start of a line, which changed too.
            const int reach = charsRemoved > 0 && charsAdded > 0 ? 1 : 0;
            charsRemoved = 0;
            charsAdded = std::min(std::max(charsAdded, 1) + reach, document()->characterCount() - from);
            const QTextBlock block = document()->findBlock(from);
            if (oldHeight_ >= 0 && block == document()->findBlock(from + charsAdded - 1)) {
                relayOut(block);
                return;
            }
        }
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        lines_ = document()->blockCount();
    }

private:
    // One line edited, the line count unchanged: laid out once, and only that
    // line repainted while its height stays.
    void relayOut(QTextBlock block)
    {
        block.clearLayout();
        ensureBlockLayout(block);
        if (blockBoundingRect(block).height() == oldHeight_)
            emit updateBlock(block);
        else
            emit update();
    }

    int lines_ = 0;  // the document's line count as last laid out
    qreal oldHeight_ = -1;
    bool afterEdit_ = false;
};

// A line's coloured runs, kept with its block.
class LineRuns : public QTextBlockUserData
{
public:
    QList<HtmlRun> runs;
};

QTextDocument* withLineLayout(DocumentEditor* editor)
{
    QTextDocument* document = editor->document();
    document->setDocumentLayout(new LineLayout(document));
    editor->setDocument(document);  // the editor takes up the new layout
    return document;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

} // namespace

HtmlHighlighter::HtmlHighlighter(DocumentEditor* editor)
    : QSyntaxHighlighter(withLineLayout(editor))
    , editor_(editor)
{
    setObjectName(QStringLiteral("HtmlHighlighter"));
    unshaped_.setFontStyleStrategy(QFont::PreferNoShaping);
    chooseColours(isDark(editor->palette()));
    editor->installEventFilter(this);
    editor->setLinePainter(this, [this](QPainter* painter, const QTextBlock& line, const QPointF& offset,
                                  const QList<QTextLayout::FormatRange>& selections, const QRect& clip) {
        return drawLine(painter, line, offset, selections, clip);
    });
    // Qt colours every changed line before the edit returns; this one
    // decides how much of a change to colour at once.
    disconnect(document(), SIGNAL(contentsChange(int,int,int)), this,
               SLOT(_q_reformatBlocks(int,int,int)));
    connect(document(), &QTextDocument::contentsChange, this, &HtmlHighlighter::colourChange);
    idle_.setSingleShot(true);
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &HtmlHighlighter::colourPending);
    // Qt would colour the whole document once the event loop runs, and
    // leave every change alone until then; a short one is coloured now, so
    // that a document loaded next is coloured a pass at a time.
    if (document()->blockCount() <= LinesPerPass)
        rehighlight();
}

HtmlHighlighter::~HtmlHighlighter()
{
    // Qt takes the colours off the document as it lets go of it: an edit
    // this class must no longer hear of.
    if (document())
        disconnect(document(), &QTextDocument::contentsChange, this, &HtmlHighlighter::colourChange);
}

QList<HtmlRun> HtmlHighlighter::shownRuns(const QTextBlock& line)
{
    const auto* data = dynamic_cast<const LineRuns*>(line.userData());
    return data ? data->runs : QList<HtmlRun>();
}

void HtmlHighlighter::chooseColours(bool dark)
{
    // One set for each kind of background; every colour keeps a contrast of
    // at least 4.5:1 to it, as text must.
    static constexpr std::array<QRgb, HtmlKindCount> onLight = {
        0x1a4a9c,  // tag: blue
        0x8a4600,  // attribute name: brown
        0x1f7a32,  // attribute value: green
        0x5f6b76,  // comment: grey
        0x7b3fb8,  // declaration: purple
        0xb0283a,  // character reference: red
    };
    static constexpr std::array<QRgb, HtmlKindCount> onDark = {
        0x7fb4ff, 0xffb070, 0x8ee39f, 0x9aa4ae, 0xc9a4ff, 0xff8a94,
    };
    dark_ = dark;
    const auto& colours = dark ? onDark : onLight;
    for (size_t kind = 0; kind < formats_.size(); ++kind) {
        QTextCharFormat format;
        format.setForeground(QColor::fromRgb(colours[kind]));
        formats_[kind] = format;
    }
}

void HtmlHighlighter::colour(int from, int charsRemoved, int charsAdded)
{
    linesLeft_ = LinesPerPass;
    QMetaObject::invokeMethod(this, "_q_reformatBlocks", Qt::DirectConnection, Q_ARG(int, from),
                              Q_ARG(int, charsRemoved), Q_ARG(int, charsAdded));
    linesLeft_ = -1;
    if (recolouredFrom_ >= 0 && editor_) {
        // Only a change the view shows is drawn anew; the rest is drawn with
        // its new colours whenever it comes into view.
        const QRect view = editor_->viewport()->rect();
        const int shownFrom = editor_->cursorForPosition(view.topLeft()).block().position();
        const QTextBlock bottom = editor_->cursorForPosition(view.bottomLeft()).block();
        if (recolouredFrom_ < bottom.position() + bottom.length() && recolouredTo_ >= shownFrom)
            editor_->viewport()->update();
    }
    recolouredFrom_ = recolouredTo_ = -1;
}

void HtmlHighlighter::colourChange(int from, int charsRemoved, int charsAdded)
{
    if (!document())
        return;
    const QTextBlock first = document()->findBlock(from);
    if (!first.isValid())
        return;
    QTextBlock last = document()->findBlock(from + charsAdded);
    if (!last.isValid())
        last = document()->lastBlock();
    editFrom_ = from;
    editTo_ = from + charsAdded;
    if (last.blockNumber() - first.blockNumber() < LinesPerPass) {
        colour(from, charsRemoved, charsAdded);
    } else {
        const QTextBlock passLast = document()->findBlockByNumber(first.blockNumber() + LinesPerPass - 1);
        colourLater(passLast.next(), last);
        colour(first.position(), 0, passLast.position() - first.position());
    }
    editFrom_ = editTo_ = -1;
}

void HtmlHighlighter::colourLater(const QTextBlock& first, const QTextBlock& last)
{
    if (pendingFirst_.isNull()) {
        pendingFirst_ = QTextCursor(first);
        pendingLast_ = QTextCursor(last);
    } else {
        if (first.position() < pendingFirst_.position())
            pendingFirst_.setPosition(first.position());
        if (last.position() > pendingLast_.position())
            pendingLast_.setPosition(last.position());
    }
    idle_.start();
}

void HtmlHighlighter::colourPending()
{
    if (pendingFirst_.isNull() || !document())
        return;
    const QTextBlock first = pendingFirst_.block();
    const QTextBlock last = pendingLast_.block();
    pendingFirst_ = QTextCursor();
    pendingLast_ = QTextCursor();
    QTextBlock passLast = last.blockNumber() < first.blockNumber() ? first : last;
    if (passLast.blockNumber() - first.blockNumber() >= LinesPerPass) {
        passLast = document()->findBlockByNumber(first.blockNumber() + LinesPerPass - 1);
        colourLater(passLast.next(), last);
    }
    colour(first.position(), 0, passLast.position() - first.position());
}

void HtmlHighlighter::highlightBlock(const QString& text)
{
    // Qt takes a line's layout formats away each time it is coloured.
    if (text.size() >= UnshapedLineLength && drawsRightUnshaped(text))
        setFormat(0, int(text.size()), unshaped_);
    if (linesLeft_ == 0) {
        // The pass has coloured its share. Keeping the line's old state ends
        // it here; the line and those after it are coloured later.
        setCurrentBlockState(currentBlockState());
        colourLater(currentBlock(), currentBlock());
        return;
    }
    if (linesLeft_ > 0)
        --linesLeft_;
    HtmlLineScan scan = scanHtmlLine(text, previousBlockState());
    auto* data = dynamic_cast<LineRuns*>(currentBlockUserData());
    if (!data && !scan.runs.isEmpty()) {
        data = new LineRuns;
        setCurrentBlockUserData(data);
    }
    if (data && data->runs != scan.runs) {
        data->runs = std::move(scan.runs);
        const QTextBlock line = currentBlock();
        if (line.position() + line.length() <= editFrom_ || line.position() > editTo_) {
            if (recolouredFrom_ < 0)
                recolouredFrom_ = line.position();
            recolouredTo_ = line.position();
        }
    }
    setCurrentBlockState(scan.state);
}

bool HtmlHighlighter::drawLine(QPainter* painter, const QTextBlock& line, const QPointF& offset,
                               const QList<QTextLayout::FormatRange>& selections, const QRect& clip) const
{
    const auto* data = dynamic_cast<const LineRuns*>(line.userData());
    static const QList<HtmlRun> none;
    const QList<HtmlRun>& runs = data ? data->runs : none;
    QTextLayout* layout = line.layout();
    bool unshaped = false;  // given at colouring to a long line that reads right so
    bool othersGiven = false;
    for (const QTextLayout::FormatRange& range : layout->formats())
        (range.format == unshaped_ ? unshaped : othersGiven) = true;
    // A line laid out unshaped is drawn here also without colours, for its part in view.
    if (runs.isEmpty() && !unshaped)
        return false;
    const QString preedit = layout->preeditAreaText();
    if (!selections.isEmpty() || !preedit.isEmpty() || othersGiven) {
        // Qt draws the runs as selections under the real ones; text being
        // composed stands in the layout's text at the preedit position.
        const int composedAt = preedit.isEmpty() ? std::numeric_limits<int>::max() : layout->preeditAreaPosition();
        const int composed = int(preedit.size());
        QList<QTextLayout::FormatRange> all;
        all.reserve(runs.size() + 1 + selections.size());
        for (const HtmlRun& run : runs) {
            const QTextCharFormat& format = formats_[size_t(run.kind)];
            const int end = run.start + run.length;
            if (end <= composedAt) {
                all.append({run.start, run.length, format});
            } else if (run.start >= composedAt) {
                all.append({run.start + composed, run.length, format});
            } else {
                all.append({run.start, composedAt - run.start, format});
                all.append({composedAt + composed, end - composedAt, format});
            }
        }
        all += selections;
        layout->draw(painter, offset, all, clip);
        return true;
    }
    // Each stretch's glyphs as the plain layout shaped them, in text order,
    // the uncoloured ones with the editor's pen.
    const QPen plain = painter->pen();
    const QPointF origin = offset + layout->position();
    // The text of each row in the clip. Finding a glyph costs a walk along
    // its row, so a line laid out unshaped, whose characters are drawn in
    // their order, gives only those in view, and some to spare for glyphs
    // reaching over.
    struct ShownRow {
        QTextLine row;
        int from;
        int to;
    };
    QVarLengthArray<ShownRow, 8> shown;
    const bool wholeRows = !unshaped;
    constexpr int Spare = 4;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine row = layout->lineAt(i);
        const QRectF rect = row.rect().translated(origin);
        if (rect.bottom() < clip.top() || rect.top() > clip.bottom())
            continue;
        int from = row.textStart();
        int to = from + row.textLength();
        if (!wholeRows) {
            from = std::max(from, row.xToCursor(clip.left() - origin.x()) - Spare);
            to = std::min(to, row.xToCursor(clip.right() + 1 - origin.x()) + Spare);
        }
        shown.append({row, from, to});
    }
    auto draw = [&](int from, int to) {
        for (const ShownRow& row : shown) {
            const int start = std::max(from, row.from);
            const int end = std::min(to, row.to);
            if (start >= end)
                continue;
            for (const QGlyphRun& glyphs : row.row.glyphRuns(start, end - start))
                painter->drawGlyphRun(origin, glyphs);
        }
    };
    int at = 0;
    for (const HtmlRun& run : runs) {
        if (run.start > at) {
            painter->setPen(plain);
            draw(at, run.start);
        }
        painter->setPen(QPen(formats_[size_t(run.kind)].foreground(), 0));
        draw(run.start, run.start + run.length);
        at = run.start + run.length;
    }
    if (line.length() - 1 > at) {
        painter->setPen(plain);
        draw(at, line.length() - 1);
    }
    painter->setPen(plain);
    return true;
}

bool HtmlHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        const bool dark = isDark(static_cast<QWidget*>(watched)->palette());
        if (dark != dark_) {
            chooseColours(dark);
            if (editor_)
                editor_->viewport()->update();
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
