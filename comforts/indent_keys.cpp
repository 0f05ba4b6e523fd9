/*
 * Filters the editor's key presses and takes over Enter and Tab where indentation is concerned.
 * eventFilter returns true for a key it has dealt with and false to let the editor have it.
 * breakLine splits a line and repeats its indent; shiftLines changes the indent of whole lines and
 * then restores the selection. Both look for room before they add text, and both call
 * closeUndoStep before their edit block ends.
 */
#include "comforts/indent_keys.h"

#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "rules/indentation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Modifiers that do not keep a key from being handled here: the keypad's Enter carries the keypad
// one. With Ctrl, Alt or Meta the key goes to the editor.
constexpr Qt::KeyboardModifiers PlainKeys = Qt::ShiftModifier | Qt::KeypadModifier;

bool spansLines(const QTextCursor& cursor)
{
    const QTextDocument* text = cursor.document();
    return text->findBlock(cursor.selectionStart()) != text->findBlock(cursor.selectionEnd());
}

// Looks at the lines from block through last, both included. last must not come before block,
// since only reaching it ends the search.
bool anythingToUnindent(QTextBlock block, const QTextBlock& last)
{
    for (;; block = block.next()) {
        if (unindentLength(block.text()) > 0)
            return true;
        if (block == last)
            return false;
    }
}

} // namespace

IndentKeys::IndentKeys(DocumentEditor* editor)
    : QObject(editor)
    , editor_(editor)
{
    editor->installEventFilter(this);
}

bool IndentKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ || event->type() != QEvent::KeyPress || editor_->isReadOnly())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~PlainKeys) != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return breakLine(key);
    case Qt::Key_Tab:
        if (!(key->modifiers() & Qt::ShiftModifier)) {
            if (!spansLines(editor_->textCursor()))
                return false;
            shiftLines(true);
            return true;
        }
        shiftLines(false);
        return true;
    // Qt usually reports Shift+Tab as this key of its own, so both forms are handled.
    case Qt::Key_Backtab:
        shiftLines(false);
        return true;
    default:
        return false;
    }
}

bool IndentKeys::breakLine(QKeyEvent* event)
{
    QTextCursor cursor = editor_->textCursor();
    const QTextBlock line = editor_->document()->findBlock(cursor.selectionStart());
    const QString indent =
        leadingIndent(line.text(), cursor.selectionStart() - line.position()).toString();
    if (indent.isEmpty())
        return false;  // the editor's own line break, limit included
    // Counts the line break and the indent: four spaces need room for five characters.
    if (!editor_->fits(1 + int(indent.size()))) {
        QApplication::beep();
        event->accept();
        return true;
    }
    // Inserting replaces a selection; the edit block makes the removal and the insertion one undo
    // step.
    cursor.beginEditBlock();
    cursor.insertText(QChar(QChar::ParagraphSeparator) + indent);
    editor_->closeUndoStep();
    cursor.endEditBlock();
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
    return true;
}

void IndentKeys::shiftLines(bool indent)
{
    QTextCursor cursor = editor_->textCursor();
    QTextDocument* text = editor_->document();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextBlock first = text->findBlock(start);
    QTextBlock last = text->findBlock(end);
    // A selection that ends at the start of a line does not take that line.
    if (last != first && end == last.position())
        last = last.previous();
    const int lines = last.blockNumber() - first.blockNumber() + 1;
    if (!indent && !anythingToUnindent(first, last))
        return;  // not even an empty undo step
    // Each line gains one tab. The sum is made in 64 bits so that it cannot overflow.
    if (indent && qint64(editor_->length()) + lines > MaxDocumentLength) {
        QApplication::beep();
        return;
    }

    const bool caretAtEnd = cursor.position() == end;
    // The end is measured back from the end of the last line, as the edits all happen at line
    // starts. It is -1 when the selection ends at the start of the line after last, and so lands
    // there again.
    const int endsBeforeLastLineEnd = last.position() + last.length() - 1 - end;
    const bool wholeFirstLine = start == first.position();
    int startShift = 0;  // how far the selection's start moves
    QTextCursor edit(text);
    edit.beginEditBlock();
    for (QTextBlock block = first;; block = block.next()) {
        edit.setPosition(block.position());
        int shift = 1;
        if (indent) {
            edit.insertText(QStringLiteral("\t"));
        } else {
            shift = -int(unindentLength(block.text()));
            // shift is negative or zero here, so this selects that many characters from the line's
            // start; with zero nothing is removed.
            edit.setPosition(block.position() - shift, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
        }
        if (block == first)
            startShift = wholeFirstLine ? 0 : qMax(shift, first.position() - start);
        if (block == last)
            break;
    }
    editor_->closeUndoStep();
    edit.endEditBlock();

    // The selection covers the same lines, their ends where they were.
    const int newStart = start + startShift;
    // A caret inside the removed indent would otherwise end up before newStart: at column 2 of
    // four spaces and "x" at the document's start, the sum gives -2 and the result is 0.
    const int newEnd = qMax(newStart, last.position() + last.length() - 1 - endsBeforeLastLineEnd);
    // The anchor is set first and the caret second, so the selection keeps its direction.
    cursor.setPosition(caretAtEnd ? newStart : newEnd);
    cursor.setPosition(caretAtEnd ? newEnd : newStart, QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
}
