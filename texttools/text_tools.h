#pragma once
#include <QObject>

#include "rules/convertible_text.h"
#include "rules/document_file.h"

#include <functional>
#include <optional>

class Document;
class EditorArea;

// Window commands that convert the selection (or, with none, the whole
// document) without touching its markup: widths, markup references, and
// references for characters the document's encoding cannot hold. Each change
// is one undo step and leaves the clipboard alone.
class TextTools : public QObject
{
    Q_OBJECT
public:
    explicit TextTools(EditorArea* area);

    // A save that `write` tried and that was refused for a character the
    // encoding cannot hold: the refusal, with the answer 「文字参照にして保存」.
    // Nothing (cancelled), or the outcome of writing again with references.
    std::optional<WriteResult> offerReferences(const WriteResult& refused, const std::function<WriteResult()>& write);

    // References for what `encoding` cannot hold, in the whole document, as
    // one undo step. False: they would take the document past its limit.
    bool referenceUnencodable(TextEncoding encoding);

private:
    // False: the conversion would take the document past its limit.
    bool convert(ConversionReach reach, const TextConversion& conversion, bool joinSoundMarks = false);
    // References for what `encoding` cannot hold in the selection, or the
    // whole document where nothing is selected.
    bool referenceInSelection(TextEncoding encoding);

    EditorArea* area_;
    Document* document_;
};
