#include "find/editor_replace.h"

#include "editor/document_editor.h"
#include "insert/message_box.h"
#include "rules/counts.h"
#include "rules/document_file.h"

#include <QTextCursor>

bool replaceInEditor(DocumentEditor* editor, qsizetype start, qsizetype end, const QString& replacement)
{
    const qint64 grown = qint64(editor->length()) - (end - start) + replacement.size();
    if (grown > MaxDocumentLength) {
        showMessage(editor->window(), tooLongForDocumentText(), Caption::InputError);
        return false;
    }
    QTextCursor cursor(editor->document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(replacement);
    editor->closeUndoStep();
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    return true;
}

bool replaceAllInEditor(DocumentEditor* editor, QStringView text, QList<TextMatch> matches,
                        const QString& replacement, bool regex)
{
    if (matches.isEmpty())
        return true;
    const qsizetype start = matches.constFirst().start;
    const qsizetype end = matches.constLast().end();
    for (TextMatch& match : matches)
        match.start -= start;
    return replaceInEditor(editor, start, end, replaceMatches(text.mid(start, end - start), matches, replacement, regex));
}
