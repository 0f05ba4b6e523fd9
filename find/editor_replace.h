#pragma once
#include "rules/text_search.h"

#include <QString>

class DocumentEditor;

// Replaces [start, end) of the editor's text with `replacement` as one undo
// step, marking the document modified and leaving the clipboard alone. When
// the document would grow past its limit the user is told and nothing
// changes (false).
bool replaceInEditor(DocumentEditor* editor, qsizetype start, qsizetype end, const QString& replacement);
// Replaces every one of `matches` (in order, apart) with `replacement` in the
// same way: one undo step, or nothing when the document would grow too long.
bool replaceAllInEditor(DocumentEditor* editor, const QList<TextMatch>& matches, const QString& replacement,
                        bool regex);
