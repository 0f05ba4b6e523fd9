#include "editor/document_editor.h"

#include "rules/document_file.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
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
    QList<QTextEdit::ExtraSelection> all;
    for (const auto& m : std::as_const(marks_))
        all += m.second;
    setExtraSelections(all);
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
