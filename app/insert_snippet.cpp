// The one way generated text enters the editor.
#include "app/Unit1.h"

#include "editor/document_editor.h"
#include "insert/message_box.h"
#include "rules/counts.h"

QString TForm1::SelText() const
{
    QString text = RichEdit1->textCursor().selectedText();
    // selectedText() marks line ends with U+2029; each becomes two characters here, so the result
    // can be longer than the selection.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

bool TForm1::InsertSnippet(const QString& snippet)
{
    // The cursor would write past the editor's refusal.
    if (RichEdit1->isReadOnly())
        return false;
    // Checked before the edit starts, so a refusal leaves text and selection as they were.
    if (!RichEdit1->fits(documentLength(snippet))) {
        showTooLongMessage(this);
        return false;
    }
    QTextCursor cursor = RichEdit1->textCursor();
    cursor.beginEditBlock();
    // Worked out before insertText(), which removes the selection.
    const bool changes = cursor.hasSelection() || !snippet.isEmpty();
    cursor.insertText(snippet);
    if (changes)
        RichEdit1->closeUndoStep();
    cursor.endEditBlock();
    // textCursor() gave a copy, so the editor's own caret moves only here.
    RichEdit1->setTextCursor(cursor);
    RichEdit1->ensureCursorVisible();
    return true;
}
