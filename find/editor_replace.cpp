#include "find/editor_replace.h"

#include "editor/document_editor.h"
#include "insert/message_box.h"
#include "rules/counts.h"
#include "rules/document_file.h"

#include <QTextCursor>

namespace {

// Matches closer together than this are replaced in one edit, with the
// text between them put back as it stands: each edit costs Qt about as much
// as a hundred characters do.
constexpr qsizetype JoinedGap = 128;

// Puts `replacements[i]` in place of `matches[i]`, all in one edit block:
// one undo step. Matches close together make one edit, far apart ones an
// edit each, so that the lines between keep their layout; last first, so
// that the earlier positions still hold.
bool apply(DocumentEditor* editor, const QList<TextMatch>& matches, const QStringList& replacements)
{
    qint64 grown = editor->length();
    for (qsizetype i = 0; i < matches.size(); ++i)
        grown += replacements.at(i).size() - matches.at(i).length;
    if (grown > MaxDocumentLength) {
        showTooLongMessage(editor->window());
        return false;
    }
    const QString text = editor->document()->toRawText();
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    for (qsizetype last = matches.size() - 1; last >= 0;) {
        qsizetype first = last;
        while (first > 0 && matches.at(first).start - matches.at(first - 1).end() <= JoinedGap)
            --first;
        QString replaced;
        qsizetype kept = matches.at(first).start;
        for (qsizetype i = first; i <= last; ++i) {
            replaced += QStringView(text).sliced(kept, matches.at(i).start - kept);
            replaced += replacements.at(i);
            kept = matches.at(i).end();
        }
        cursor.setPosition(int(matches.at(first).start));
        cursor.setPosition(int(matches.at(last).end()), QTextCursor::KeepAnchor);
        cursor.insertText(replaced);
        last = first - 1;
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
