#include "find/editor_replace.h"

#include "editor/document_editor.h"
#include "insert/message_box.h"
#include "rules/counts.h"
#include "rules/document_file.h"

#include <QTextCursor>

namespace {

// Puts `replacements[i]` in place of `matches[i]`, last first so that the
// earlier positions still hold, all in one edit block: one undo step. Each
// match is replaced where it stands, so the lines between keep their layout.
bool apply(DocumentEditor* editor, const QList<TextMatch>& matches, const QStringList& replacements)
{
    qint64 grown = editor->length();
    for (qsizetype i = 0; i < matches.size(); ++i)
        grown += replacements.at(i).size() - matches.at(i).length;
    if (grown > MaxDocumentLength) {
        showTooLongMessage(editor->window());
        return false;
    }
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    for (qsizetype i = matches.size() - 1; i >= 0; --i) {
        cursor.setPosition(int(matches.at(i).start));
        cursor.setPosition(int(matches.at(i).end()), QTextCursor::KeepAnchor);
        cursor.insertText(replacements.at(i));
    }
    editor->closeUndoStep();
    cursor.endEditBlock();
    // The caret goes behind the first replacement.
    cursor.setPosition(int(matches.constFirst().start + replacements.constFirst().size()));
    editor->setTextCursor(cursor);
    return true;
}

} // namespace

bool replaceInEditor(DocumentEditor* editor, qsizetype start, qsizetype end, const QString& replacement)
{
    TextMatch match;
    match.start = start;
    match.length = end - start;
    return apply(editor, { match }, { replacement });
}

bool replaceAllInEditor(DocumentEditor* editor, const QList<TextMatch>& matches, const QString& replacement,
                        bool regex)
{
    if (matches.isEmpty())
        return true;
    QStringList replacements;
    replacements.reserve(matches.size());
    for (const TextMatch& match : matches)
        replacements.append(expandReplacement(replacement, match, regex));
    return apply(editor, matches, replacements);
}
