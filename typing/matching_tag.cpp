#include "typing/matching_tag.h"

#include "editor/document_editor.h"
#include "editor/editor_area.h"

#include <QAction>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Milliseconds without an edit after which the marks come back.
constexpr int PauseAfterEdit = 250;

bool endsName(QChar c)
{
    return c.isSpace() || c == u'/' || c == u'>' || c == u'<';
}

// Whether the caret stands in something shaped like a tag's name: "<" or
// "</", an ASCII letter, and no space, "/" or ">" up to the caret. A look at
// the caret's line only, to spare the whole text on most caret moves.
bool looksLikeTagName(const QTextCursor& caret)
{
    const QString line = caret.block().text();
    int i = caret.positionInBlock();
    while (i > 0 && !endsName(line[i - 1]))
        --i;
    if (i == 0 || i >= line.size())
        return false;
    const char16_t first = line[i].unicode() | 0x20;
    if (first < u'a' || first > u'z')
        return false;
    return line[i - 1] == u'<' || (line[i - 1] == u'/' && i >= 2 && line[i - 2] == u'<');
}

bool holds(const HtmlToken& tag, int position, bool inName)
{
    if (inName)
        return position >= tag.nameStart && position <= tag.nameStart + tag.nameLength;
    return position >= tag.start && position < tag.end();
}

QTextEdit::ExtraSelection markOf(QTextDocument* document, const HtmlToken& tag, const QColor& colour)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document);
    mark.cursor.setPosition(tag.start);
    mark.cursor.setPosition(tag.end(), QTextCursor::KeepAnchor);
    mark.format.setBackground(colour);
    return mark;
}

} // namespace

MatchingTag::MatchingTag(EditorArea* area)
    : QObject(area), editor_(area->editor()), pause_(new QTimer(this))
{
    setObjectName(QStringLiteral("MatchingTag"));
    pause_->setObjectName(QStringLiteral("MatchingTagPause"));
    pause_->setSingleShot(true);
    pause_->setInterval(PauseAfterEdit);
    connect(pause_, &QTimer::timeout, this, &MatchingTag::markAtCaret);
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this] {
        stale_ = true;
        pause_->start();
        if (marked_) {
            marked_ = false;
            editor_->setMarks(this, {});
        }
    });
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (pause_->isActive())
            pause_->start();
        else
            markAtCaret();
    });
    connect(area->addCommand(QStringLiteral("MatchingTagAction"), QStringLiteral("対応するタグへ移動"),
                             QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, &MatchingTag::jump);
    connect(area->addCommand(QStringLiteral("SelectElementAction"), QStringLiteral("要素を選択"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)),
            &QAction::triggered, this, &MatchingTag::selectElement);
}

const QList<HtmlElementPair>& MatchingTag::pairs()
{
    if (stale_) {
        pairs_ = htmlElementPairs(editor_->document()->toPlainText());
        byEndTag_.resize(pairs_.size());
        for (int i = 0; i < pairs_.size(); ++i)
            byEndTag_[i] = i;
        std::sort(byEndTag_.begin(), byEndTag_.end(),
                  [this](int a, int b) { return pairs_[a].endTag.start < pairs_[b].endTag.start; });
        stale_ = false;
    }
    return pairs_;
}

const HtmlElementPair* MatchingTag::pairAt(int position, bool inName)
{
    const QList<HtmlElementPair>& all = pairs();
    // Tags do not overlap: the one holding `position` is the last to start at or before it.
    const auto start = std::upper_bound(all.begin(), all.end(), position,
                                        [](int p, const HtmlElementPair& pair) { return p < pair.startTag.start; });
    if (start != all.begin() && holds(std::prev(start)->startTag, position, inName))
        return &*std::prev(start);
    const auto end = std::upper_bound(byEndTag_.cbegin(), byEndTag_.cend(), position,
                                      [&all](int p, int i) { return p < all[i].endTag.start; });
    if (end != byEndTag_.cbegin() && holds(all[*std::prev(end)].endTag, position, inName))
        return &all[*std::prev(end)];
    return nullptr;
}

void MatchingTag::markAtCaret()
{
    const QTextCursor caret = editor_->textCursor();
    const HtmlElementPair* pair = !caret.hasSelection() && looksLikeTagName(caret)
                                      ? pairAt(caret.position(), true)
                                      : nullptr;
    if (!pair && !marked_)
        return;
    QList<QTextEdit::ExtraSelection> marks;
    if (pair) {
        // The selection colour, faint: it reads on light and dark palettes alike.
        QColor colour = editor_->palette().color(QPalette::Highlight);
        colour.setAlpha(90);
        marks << markOf(editor_->document(), pair->startTag, colour)
              << markOf(editor_->document(), pair->endTag, colour);
    }
    marked_ = pair != nullptr;
    editor_->setMarks(this, marks);
}

void MatchingTag::jump()
{
    QTextCursor caret = editor_->textCursor();
    const HtmlElementPair* pair = pairAt(caret.position(), false);
    if (!pair)
        return;
    const bool inStart = holds(pair->startTag, caret.position(), false);
    caret.setPosition(inStart ? pair->endTag.start : pair->startTag.start);
    editor_->setTextCursor(caret);
    editor_->ensureCursorVisible();
}

// The innermost element around the caret; again, the one around that.
void MatchingTag::selectElement()
{
    QTextCursor caret = editor_->textCursor();
    const int from = caret.selectionStart();
    const int to = caret.selectionEnd();
    const QList<HtmlElementPair>& all = pairs();
    const HtmlElementPair* chosen = nullptr;
    // Elements nest, so the innermost around the selection is the last to
    // start at or before it that also ends at or after it and is not the
    // selection itself.
    auto it = std::upper_bound(all.begin(), all.end(), from,
                               [](int p, const HtmlElementPair& pair) { return p < pair.startTag.start; });
    while (it != all.begin()) {
        --it;
        const int start = it->startTag.start;
        const int end = it->endTag.end();
        if (end >= to && !(start == from && end == to)) {
            chosen = &*it;
            break;
        }
    }
    if (!chosen)
        return;
    caret.setPosition(chosen->startTag.start);
    caret.setPosition(chosen->endTag.end(), QTextCursor::KeepAnchor);
    editor_->setTextCursor(caret);
    editor_->ensureCursorVisible();
}
