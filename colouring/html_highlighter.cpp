#include "colouring/html_highlighter.h"

#include <QEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <limits>

namespace {

// Colouring a line marks the whole line as changed, and the document merges
// that with the edit; the plain text layout then counts the span's old and
// new lengths together, takes the next line for changed as well, and
// repaints the whole view on every key. After an edit only [from, from +
// added) of the document as it now stands changed, so that is all this
// layout is told.
class LineLayout : public QPlainTextDocumentLayout
{
public:
    explicit LineLayout(QTextDocument* document)
        : QPlainTextDocumentLayout(document)
        , lines_(document->blockCount())
    {
        // Heard before the colouring, which comes later on the same signal.
        connect(document, &QTextDocument::contentsChange, this, [this](int from) {
            afterEdit_ = true;
            // The edited line's height while its old layout still stands.
            // Colouring clears that layout, and Qt would lay the line out once
            // to learn the old height and once more for the new one.
            const QTextBlock block = this->document()->findBlock(from);
            oldHeight_ = this->document()->blockCount() == lines_ && block.isValid()
                    && block.layout()->lineCount() > 0
                ? blockBoundingRect(block).height()
                : -1;
        });
    }

    // Outside an edit Qt hands each coloured line to the layout on its own,
    // and each would repaint the view. While held, the lines are gathered;
    // at release they are handed on as one span, or not at all when the span
    // misses [shownFrom, shownEnd), what the view shows: a line is laid out
    // again when it is next shown.
    void hold() { held_ = true; }
    void release(int shownFrom, int shownEnd)
    {
        held_ = false;
        if (heldFrom_ < 0)
            return;
        const int from = heldFrom_;
        heldFrom_ = -1;
        if (from < shownEnd && heldEnd_ > shownFrom)
            QPlainTextDocumentLayout::documentChanged(from, 0, heldEnd_ - from);
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        if (held_) {
            heldFrom_ = heldFrom_ < 0 ? from : std::min(heldFrom_, from);
            heldEnd_ = std::max(heldEnd_, from + charsAdded);
            return;
        }
        if (afterEdit_) {
            afterEdit_ = false;
            charsRemoved = 0;
            charsAdded = std::max(charsAdded, 1);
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
    bool held_ = false;
    int heldFrom_ = -1;
    int heldEnd_ = 0;
};

QTextDocument* withLineLayout(QPlainTextEdit* editor)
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

HtmlHighlighter::HtmlHighlighter(QPlainTextEdit* editor)
    : QSyntaxHighlighter(withLineLayout(editor))
    , editor_(editor)
{
    setObjectName(QStringLiteral("HtmlHighlighter"));
    chooseColours(isDark(editor->palette()));
    editor->installEventFilter(this);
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
    if (last.blockNumber() - first.blockNumber() < LinesPerPass) {
        colour(from, charsRemoved, charsAdded);
        return;
    }
    const QTextBlock passLast = document()->findBlockByNumber(first.blockNumber() + LinesPerPass - 1);
    colourLater(passLast.next(), last);
    colour(first.position(), 0, passLast.position() - first.position());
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
    int shownFrom = 0;
    int shownEnd = std::numeric_limits<int>::max();
    if (editor_) {
        const QRect view = editor_->viewport()->rect();
        shownFrom = editor_->cursorForPosition(view.topLeft()).block().position();
        const QTextBlock bottom = editor_->cursorForPosition(view.bottomLeft()).block();
        shownEnd = bottom.position() + bottom.length();
    }
    auto* layout = dynamic_cast<LineLayout*>(document()->documentLayout());
    if (layout)
        layout->hold();
    colour(first.position(), 0, passLast.position() - first.position());
    if (layout)
        layout->release(shownFrom, shownEnd);
}

void HtmlHighlighter::highlightBlock(const QString& text)
{
    if (linesLeft_ == 0) {
        // The pass has coloured its share. Keeping the line's old state ends
        // it here; the line and those after it are coloured later.
        setCurrentBlockState(currentBlockState());
        colourLater(currentBlock(), currentBlock());
        return;
    }
    if (linesLeft_ > 0)
        --linesLeft_;
    const HtmlLineScan scan = scanHtmlLine(text, previousBlockState());
    for (const HtmlRun& run : scan.runs)
        setFormat(run.start, run.length, formats_[size_t(run.kind)]);
    setCurrentBlockState(scan.state);
}

bool HtmlHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        const bool dark = isDark(static_cast<QWidget*>(watched)->palette());
        if (dark != dark_) {
            chooseColours(dark);
            auto* layout = dynamic_cast<LineLayout*>(document()->documentLayout());
            if (layout)
                layout->hold();
            rehighlight();
            if (layout)
                layout->release(0, std::numeric_limits<int>::max());
            pendingFirst_ = QTextCursor();
            pendingLast_ = QTextCursor();
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
