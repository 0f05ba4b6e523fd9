#pragma once
#include "rules/text_search.h"

#include <QString>

class DocumentEditor;

// Replaces [start, end) of the editor's text with `replacement` as one undo
// step, marking the document modified and leaving the clipboard alone. When
// the document would grow past its limit the user is told and nothing
// changes (false).
bool replaceInEditor(DocumentEditor* editor, qsizetype start, qsizetype end, const QString& replacement);
// Replaces every one of `matches` in `text`, the editor's text, in the same
// way; only the stretch from the first match to the last is rewritten.
bool replaceAllInEditor(DocumentEditor* editor, QStringView text, QList<TextMatch> matches,
                        const QString& replacement, bool regex);
