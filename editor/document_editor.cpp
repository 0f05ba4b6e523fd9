#include "editor/document_editor.h"

#include "rules/document_file.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Whether the editor would put a key's text into the document. Besides
// printable characters Qt takes a character outside the BMP (its first
// UTF-16 unit alone is not printable), format characters such as the
// joiners, and private-use characters; each must meet the limit too.
bool insertsText(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QChar first = typed.at(0);
    return first.isPrint() || first.isHighSurrogate() || first.category() == QChar::Other_Format
        || first.category() == QChar::Other_PrivateUse;
}

// An undo step that changes nothing: it only ends the step before it.
class UndoBoundary : public QAbstractUndoItem
{
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

DocumentEditor::DocumentEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(false);
}

int DocumentEditor::length() const
{
    // characterCount() includes the final paragraph separator, which is not text.
    return document()->characterCount() - 1;
}

bool DocumentEditor::fits(int added) const
{
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return qint64(length()) - selected + added <= MaxDocumentLength;
}

void DocumentEditor::closeUndoStep()
{
    // Qt merges typing into an edit block that ends with inserted text; an
    // item of another kind at the block's end stops that. Typing must not be
    // put in an edit block of its own instead: Qt 6.4 lays nothing out until
    // the outer block ends, yet the key's handling asks the layout where the
    // caret went, and a selection replaced from a line above the view makes
    // it read a line that is not there (40 lines "l1".."l40", the view from
    // line 13, "l2" to "l23" selected, Space: a crash).
    document()->appendUndoItem(new UndoBoundary);
}

void DocumentEditor::undoChange()
{
    if (!document()->isUndoAvailable())
        return;
    undo();
    document()->setModified(true);
}

void DocumentEditor::setMarks(const QObject* owner, const QList<QTextEdit::ExtraSelection>& marks)
{
    auto mine = std::find_if(marks_.begin(), marks_.end(), [owner](const auto& m) { return m.first == owner; });
    if (mine == marks_.end()) {
        if (marks.isEmpty())
            return;
        marks_.append({owner, marks});
    } else {
        mine->second = marks;
    }
    // Qt finds where the marks before stood, and may lay lines out to do so
    // (in an edit, before its own layout); what that sets off (a scroll bar,
    // a feature marking what is in view) may ask for marks again. Qt must
    // not be given marks while it reads the ones it has: they would go from
    // under it, and the marks it was given first would end up shown.
    if (settingMarks_) {
        marksChanged_ = true;
        return;
    }
    settingMarks_ = true;
    do {
        marksChanged_ = false;
        QList<QTextEdit::ExtraSelection> all;
        for (const auto& m : std::as_const(marks_))
            all += m.second;
        setExtraSelections(all);
    } while (marksChanged_);
    settingMarks_ = false;
}

void DocumentEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo)) {
        undoChange();
        event->accept();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && (event->modifiers() & Qt::ShiftModifier)) {
        // Shift+Enter would put a Unicode line separator into the text, which
        // no HTML file here can hold; it is an ordinary line break instead.
        QKeyEvent plain(event->type(), event->key(),
                        event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    const QString typed = event->text();
    // Ctrl and Ctrl+Shift are commands, whatever text the event carries, as
    // the editor itself reads them (Ctrl+Alt may be AltGr, which types).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool addsText = !command && (isReturn || event->key() == Qt::Key_Tab || insertsText(typed));
    if (addsText && !isReadOnly() && !fits(isReturn ? 1 : int(typed.size()))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DocumentEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() && !fits(int(event->commitString().size()))) {
        QApplication::beep();
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void DocumentEditor::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText() && !fits(documentLength(source->text()))) {
        QApplication::beep();
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

void DocumentEditor::setLinePainter(const QObject* owner, LinePainter painter)
{
    painterOwner_ = owner;
    linePainter_ = std::move(painter);
    viewport()->update();
}

// Qt's own drawing of the lines, with each line offered to the line painter
// first. The rest is as Qt does it: the same selections, cursor and clip.
void DocumentEditor::paintEvent(QPaintEvent* event)
{
    if (!painterOwner_ || !linePainter_ || (!placeholderText().isEmpty() && document()->isEmpty())) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    QPointF offset(contentOffset());
    QRect exposed = event->rect();
    const QRect viewportRect = viewport()->rect();
    const bool editable = !isReadOnly();
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();
    painter.setBrushOrigin(offset);
    // The right margin stays clear of full-width selections.
    const int maxX = int(offset.x() + qMax(qreal(viewportRect.width()), maximumWidth)
                         - document()->documentMargin() + cursorWidth());
    exposed.setRight(qMin(exposed.right(), maxX));
    painter.setClipRect(exposed);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());

    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        QTextLayout* layout = block.layout();
        if (!block.isVisible()) {
            offset.ry() += r.height();
            block = block.next();
            continue;
        }
        if (r.bottom() >= exposed.top() && r.top() <= exposed.bottom()) {
            const QBrush background = block.blockFormat().background();
            if (background != Qt::NoBrush) {
                QRectF contents = r;
                contents.setWidth(qMax(r.width(), maximumWidth));
                painter.save();
                painter.setBrushOrigin(contents.topLeft());
                painter.fillRect(contents, background);
                painter.restore();
            }
            QList<QTextLayout::FormatRange> selections;
            const int blockStart = block.position();
            const int blockLength = block.length();
            for (const QAbstractTextDocumentLayout::Selection& range : context.selections) {
                const int from = range.cursor.selectionStart() - blockStart;
                const int to = range.cursor.selectionEnd() - blockStart;
                if (from < blockLength && to > 0 && to > from) {
                    selections.append({from, to - from, range.format});
                } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                           && block.contains(range.cursor.position())) {
                    const QTextLine line = layout->lineForTextPosition(range.cursor.position() - blockStart);
                    QTextLayout::FormatRange whole{line.textStart(), line.textLength(), range.format};
                    if (whole.start + whole.length == blockLength - 1)
                        ++whole.length;  // the line break too
                    selections.append(whole);
                }
            }
            const bool drawCursor = (editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard))
                && context.cursorPosition >= blockStart && context.cursorPosition < blockStart + blockLength;
            bool drawCursorAsBlock = drawCursor && overwriteMode();
            if (drawCursorAsBlock) {
                if (context.cursorPosition == blockStart + blockLength - 1) {
                    drawCursorAsBlock = false;
                } else {
                    QTextLayout::FormatRange under{context.cursorPosition - blockStart, 1, {}};
                    under.format.setForeground(palette().base());
                    under.format.setBackground(palette().text());
                    selections.append(under);
                }
            }
            if (!linePainter_(&painter, block, offset, selections, exposed))
                layout->draw(&painter, offset, selections, exposed);
            if ((drawCursor && !drawCursorAsBlock)
                || (editable && context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())) {
                int at = context.cursorPosition;
                at = at < -1 ? layout->preeditAreaPosition() - (at + 2) : at - blockStart;
                layout->drawCursor(&painter, offset, at, cursorWidth());
            }
        }
        offset.ry() += r.height();
        if (offset.y() > viewportRect.height())
            break;
        block = block.next();
    }
    if (backgroundVisible() && !block.isValid() && offset.y() <= exposed.bottom()
        && (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum()))
        painter.fillRect(QRect(QPoint(exposed.left(), int(offset.y())), exposed.bottomRight()), palette().window());
}
