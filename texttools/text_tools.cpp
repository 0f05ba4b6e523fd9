/*
 * Offers conversions as window commands and rewrites the document's text through a single editing
 * path. The constructor ties the commands to convert, which computes the new text, trims it to the
 * span that differs, checks the length limit and makes the edit. referenceInSelection feeds that
 * path a conversion bound to an encoding, and referenceUnencodable widens it to the whole document
 * by dropping the selection first. After a refused save, offerReferences runs that conversion and
 * then calls the caller's write again.
 */
#include "texttools/text_tools.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "insert/message_box.h"
#include "rules/character_references.h"
#include "rules/unencodable_characters.h"
#include "rules/width_conversions.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString ReferencesAnswer = QStringLiteral("文字参照にして保存");

// The document's text with '\n' for its paragraph separators; one unit each,
// so positions stay those of the document.
QString plainText(const Document& document)
{
    return document.plainText();
}

} // namespace

TextTools::TextTools(EditorArea* area)
    : QObject(area)
    , area_(area)
    , document_(area->document())
{
    setObjectName(QStringLiteral("TextTools"));
    const struct {
        const char* name;
        QString text;
        ConversionReach reach;
        QString (*conversion)(QStringView);
    } conversions[] = {
        {"ToHalfWidthAlnum", QStringLiteral("全角英数字を半角に"), ConversionReach::TextAndContent, &toHalfWidthAlnum},
        {"ToFullWidthKana", QStringLiteral("半角カナを全角に"), ConversionReach::TextAndContent, &toFullWidthKana},
        {"ToFullWidthAlnum", QStringLiteral("英数字を全角に"), ConversionReach::TextAndContent, &toFullWidthAlnum},
        {"EscapeMarkup", QStringLiteral("&& < > \" を文字参照に"), ConversionReach::Text, &escapeMarkup},
        {"UnescapeReferences", QStringLiteral("文字参照を文字に"), ConversionReach::Text, &unescapeReferences},
    };
    for (const auto& entry : conversions) {
        QAction* action = area->addCommand(QLatin1String(entry.name), entry.text, QKeySequence());
        // Copied out of the table because the lambda below runs long after this local array is
        // gone.
        const ConversionReach reach = entry.reach;
        const auto conversion = entry.conversion;
        // A sound mark after the selection belongs to its last kana.
        const bool joinSoundMarks = conversion == &toFullWidthKana;
        connect(action, &QAction::triggered, this,
                [this, reach, conversion, joinSoundMarks] { convert(reach, conversion, joinSoundMarks); });
    }
    QAction* references = area->addCommand(QStringLiteral("ToCharacterReferences"),
                                           QStringLiteral("保存できない文字を文字参照に"), QKeySequence());
    // The encoding is read when the command is triggered, not here, so a later change of the
    // document's format is followed.
    connect(references, &QAction::triggered, this, [this] { referenceInSelection(document_->format().encoding); });
}

bool TextTools::convert(ConversionReach reach, const TextConversion& conversion, bool joinSoundMarks)
{
    DocumentEditor* editor = area_->editor();
    const QTextCursor selection = editor->textCursor();
    const QString text = plainText(*document_);
    qsizetype from = selection.selectionStart();
    qsizetype to = selection.selectionEnd();
    const bool whole = from == to;
    if (whole) {
        from = 0;
        to = text.size();
    }
    // The range grows by one unit before converting, so the mark is converted and replaced
    // together with its kana.
    if (joinSoundMarks && joinsHalfWidthKana(text, to))
        ++to;
    const QString converted = convertRange(text, from, to, reach, conversion);

    // Only the part that changed is replaced: the undo step and the new
    // layout cover that, not the whole range.
    const QStringView before = QStringView(text).sliced(from, to - from);
    qsizetype head = 0;
    while (head < before.size() && head < converted.size() && before[head] == converted[head])
        ++head;
    // The tail may not reach into the head. For "aa" becoming "a", head is 1 and tail stays 0, so
    // one unit is removed and nothing is added.
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < converted.size() - head
           && before[before.size() - 1 - tail] == converted[converted.size() - 1 - tail])
        ++tail;
    // Never split a surrogate pair at either end.
    if (head > 0 && before[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && before[before.size() - tail].isLowSurrogate())
        --tail;
    // Nothing differs: this counts as success and leaves no empty undo step behind.
    if (head == before.size() && head == converted.size())
        return true;

    const qsizetype removed = before.size() - head - tail;
    const QString added = converted.sliced(head, converted.size() - head - tail);
    // Checked before the edit, so a refusal leaves the text and the caret as they were.
    if (qint64(editor->length()) - removed + documentLength(added) > MaxDocumentLength) {
        showTooLongMessage(area_->window());
        return false;
    }
    QTextCursor edit(document_->textDocument());
    edit.setPosition(int(from + head));
    // Head and tail are relative to the range, hence the offsets from its two ends. With from 10,
    // to 15, head 1 and tail 2, units 11 and 12 are replaced.
    edit.setPosition(int(to - tail), QTextCursor::KeepAnchor);
    edit.beginEditBlock();
    edit.insertText(added);
    editor->closeUndoStep();
    edit.endEditBlock();
    if (!whole) {
        // The converted text stays selected, as it was.
        QTextCursor selected(document_->textDocument());
        selected.setPosition(int(from));
        // The end comes from the converted length, since a conversion can change the number of
        // units: 3 units at 10 that become 5 are selected as 10 to 15.
        selected.setPosition(int(from + converted.size()), QTextCursor::KeepAnchor);
        editor->setTextCursor(selected);
    }
    return true;
}

bool TextTools::referenceInSelection(TextEncoding encoding)
{
    EncodingCheck check(encoding);
    return convert(ConversionReach::TextAndValues,
                   [&check](QStringView text) { return toCharacterReferences(text, &check); });
}

bool TextTools::referenceUnencodable(TextEncoding encoding)
{
    // Kept for the failure path. convert refuses before it edits, so these positions still fit the
    // text when they are restored.
    const QTextCursor keep = area_->editor()->textCursor();
    // The whole document, whatever is selected.
    QTextCursor none = keep;
    none.clearSelection();
    area_->editor()->setTextCursor(none);
    const bool done = referenceInSelection(encoding);
    if (!done)
        area_->editor()->setTextCursor(keep);
    return done;
}

std::optional<WriteResult> TextTools::offerReferences(const WriteResult& refused,
                                                      const std::function<WriteResult()>& write)
{
    if (!askWithAnswer(area_->window(), refused.error, Caption::WriteError, ReferencesAnswer))
        return std::nullopt;
    const TextEncoding encoding = document_->format().encoding;
    // convert has already shown the message about the length, so the caller gets the same empty
    // result as for a cancel.
    if (!referenceUnencodable(encoding))
        return std::nullopt;
    WriteResult written = write();
    if (written.status == WriteStatus::Unencodable) {
        // What is left stands where a reference would not be read.
        const QString text = plainText(*document_);
        // A new check for a new scan from the start of the text as it stands after the conversion.
        EncodingCheck check(encoding);
        const qsizetype index = firstUnencodable(text, &check);
        // If no such character is found, the error from the second write is passed on unchanged.
        if (index >= 0)
            written.error = unencodableCharacterText(text, index, encoding)
                + QStringLiteral("\nSCRIPT、STYLE、コメントの中の文字は文字参照にできません。\n保存を中止しました。");
    }
    return written;
}
