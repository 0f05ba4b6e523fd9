/*
 * Searches the document from a bar below the editor, selects and highlights what matches, and
 * replaces one match or all of them. The text, the pattern and the match list are cached: an edit
 * or a changed option only makes them stale, and text(), pattern() and matches() rebuild them when
 * next asked. refresh() brings the count and highlights up to date, while find() moves the
 * editor's selection. Replacing goes through the editor_replace functions, and the resulting edit
 * comes back through documentChanged(). Match positions hold only for the text they were found in,
 * so a stale list must never be drawn or stepped through.
 */
#include "find/find_bar.h"

#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/editor_replace.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Searching and counting give up after this long, so that a pattern that
// backtracks endlessly never holds the window.
constexpr qint64 CountBudgetMs = 200;
// Marks beyond this many in view would cost more than they show.
constexpr int MaxMarks = 2000;
// Quiet time after an edit before the count and marks catch up.
constexpr int RecountDelayMs = 300;

} // namespace

FindBar::FindBar(EditorArea* area)
    : QWidget(area)
    , area_(area)
    , editor_(area->editor())
    , document_(area->editor()->document())
    , recount_(new QTimer(this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);

    auto* findRow = new QHBoxLayout;
    rows->addLayout(findRow);
    findRow->addWidget(new QLabel(QStringLiteral("検索:"), this));
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("FindText"));
    findRow->addWidget(findText_, 2);
    findRow->addWidget(addButton("FindPrevious", QStringLiteral("▲"), QStringLiteral("前を検索 (Shift+F3)")));
    findRow->addWidget(addButton("FindNext", QStringLiteral("▼"), QStringLiteral("次を検索 (F3)")));
    case_ = addOption("FindCase", QStringLiteral("大文字と小文字を区別"));
    word_ = addOption("FindWord", QStringLiteral("単語単位"));
    regex_ = addOption("FindRegex", QStringLiteral("正規表現"));
    selection_ = addOption("FindInSelection", QStringLiteral("選択範囲のみ"));
    for (QCheckBox* box : { case_, word_, regex_, selection_ })
        findRow->addWidget(box);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("FindCount"));
    findRow->addWidget(count_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FindStatus"));
    findRow->addWidget(status_, 1);
    QToolButton* closeButton = addButton("FindClose", QStringLiteral("×"), QStringLiteral("閉じる (Esc)"));
    findRow->addWidget(closeButton);

    replaceRow_ = new QWidget(this);
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(new QLabel(QStringLiteral("置換:"), replaceRow_));
    replaceText_ = new QLineEdit(replaceRow_);
    replaceText_->setObjectName(QStringLiteral("ReplaceText"));
    replaceRow->addWidget(replaceText_, 1);
    // Adding a button to this row's layout makes replaceRow_ its parent, so it is hidden together
    // with the row when the bar is opened for finding only.
    replaceRow->addWidget(addButton("ReplaceOne", QStringLiteral("置換")));
    replaceRow->addWidget(addButton("ReplaceAll", QStringLiteral("すべて置換")));
    replaceRow->addStretch(1);
    rows->addWidget(replaceRow_);

    // The filter gets keys before the line edits do, which lets eventFilter() take Escape and
    // Return away from them.
    findText_->installEventFilter(this);
    replaceText_->installEventFilter(this);
    // textEdited comes from the user's typing but not from setText(), so open() can fill the field
    // without setting off a search that moves the selection.
    connect(findText_, &QLineEdit::textEdited, this, &FindBar::patternEdited);
    connect(case_, &QCheckBox::stateChanged, this, &FindBar::optionsChanged);
    connect(word_, &QCheckBox::stateChanged, this, &FindBar::optionsChanged);
    connect(regex_, &QCheckBox::stateChanged, this, &FindBar::optionsChanged);
    connect(selection_, &QCheckBox::stateChanged, this, &FindBar::selectionOptionChanged);
    // Buttons are looked up by object name. findChild() descends through nested widgets, so it
    // also finds the two that now belong to replaceRow_.
    connect(findChild<QToolButton*>(QStringLiteral("FindNext")), &QToolButton::clicked, this, &FindBar::findNext);
    connect(findChild<QToolButton*>(QStringLiteral("FindPrevious")), &QToolButton::clicked, this,
            &FindBar::findPrevious);
    connect(findChild<QToolButton*>(QStringLiteral("ReplaceOne")), &QToolButton::clicked, this, &FindBar::replaceOne);
    connect(findChild<QToolButton*>(QStringLiteral("ReplaceAll")), &QToolButton::clicked, this, &FindBar::replaceAll);
    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);

    connect(document_, &QTextDocument::contentsChanged, this, &FindBar::documentChanged);
    recount_->setSingleShot(true);
    recount_->setInterval(RecountDelayMs);
    connect(recount_, &QTimer::timeout, this, &FindBar::refresh);
    // Only matches in view are marked, so scrolling has to mark afresh.
    connect(editor_->verticalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::markVisible);
    connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &FindBar::markVisible);

    // An explicit hide keeps the bar out of sight when the window is shown; open() is what brings
    // it up.
    hide();
    area->addBottomBar(this);
    connect(area->addCommand(QStringLiteral("FindAction"), QStringLiteral("検索"), QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] { open(false); });
    connect(area->addCommand(QStringLiteral("ReplaceAction"), QStringLiteral("置換"),
                             QKeySequence(Qt::CTRL | Qt::Key_H)),
            &QAction::triggered, this, [this] { open(true); });
    // Stepping works with the bar closed as well: find() still selects the match, and
    // markVisible() then draws nothing.
    connect(area->addCommand(QStringLiteral("FindNextAction"), QStringLiteral("次を検索"), QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this, &FindBar::findNext);
    connect(area->addCommand(QStringLiteral("FindPreviousAction"), QStringLiteral("前を検索"),
                             QKeySequence(Qt::SHIFT | Qt::Key_F3)),
            &QAction::triggered, this, &FindBar::findPrevious);
}

QCheckBox* FindBar::addOption(const char* name, const QString& text)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(name));
    return box;
}

QToolButton* FindBar::addButton(const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    return button;
}

// Takes the editor's selection as input: one within a line becomes the search text, one across
// lines becomes the range to search if that option is on. Without a selection, the former text and
// range stay.
void FindBar::open(bool replacing)
{
    const QTextCursor cursor = editor_->textCursor();
    // selectedText() gives line breaks as paragraph separators, not as '\n', hence the test below.
    const QString selected = cursor.selectedText();
    const bool oneLine = !selected.contains(QChar::ParagraphSeparator);
    if (!selected.isEmpty() && oneLine) {
        findText_->setText(selected);
    } else if (cursor.hasSelection() && selection_->isChecked()) {
        scope_ = cursor;
        // A new range leaves the pattern equal, so pattern() would not notice it and the list has
        // to be made stale by hand.
        matchesStale_ = true;
    }
    // Search-as-you-type starts here at each keystroke. Starting from the selection instead would
    // skip ahead: after "a" selects 10 to 11, typing "ab" would look from 11 on and miss the match
    // at 10.
    opening_ = cursor.selectionStart();
    replaceRow_->setVisible(replacing);
    show();
    findText_->setFocus();
    findText_->selectAll();
    say(QString());
    refresh();
}

void FindBar::close()
{
    hide();
    // A pending recount has nothing to show any more; open() refreshes by itself.
    recount_->stop();
    editor_->setMarks(this, {});
    editor_->setFocus();
}

const QString& FindBar::text()
{
    if (textStale_) {
        text_ = document_->toRawText();
        // One character replaces one, so an index into this string is also a position in the
        // document; select() and the replace functions rely on that.
        text_.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        textStale_ = false;
    }
    return text_;
}

// Compares the fields with the pattern held and rebuilds it only on a difference, so callers need
// not report changes. The reference stays valid, but what it refers to changes with the next
// rebuild.
const SearchPattern& FindBar::pattern()
{
    const SearchOptions options { case_->isChecked(), word_->isChecked(), regex_->isChecked() };
    if (findText_->text() != pattern_.text() || options != pattern_.options()) {
        pattern_ = SearchPattern(findText_->text(), options);
        matchesStale_ = true;
    }
    return pattern_;
}

// The scope cursor follows edits. If its text is deleted it has no selection left, and the whole
// document is searched again.
bool FindBar::inSelection() const
{
    return selection_->isChecked() && scope_.hasSelection();
}

std::pair<qsizetype, qsizetype> FindBar::range()
{
    if (inSelection())
        return { scope_.selectionStart(), scope_.selectionEnd() };
    return { 0, text().size() };
}

const QList<TextMatch>& FindBar::matches()
{
    // Must come before the test of matchesStale_, since pattern() sets that flag when the fields
    // have changed.
    const SearchPattern& search = pattern();
    if (matchesStale_) {
        const auto [from, to] = range();
        SearchOutcome outcome = SearchOutcome::Done;
        matches_ = search.all(text(), from, to, &outcome, CountBudgetMs);
        // Kept beside the list, so that a search that gave up is not repeated on each call; find()
        // and refresh() report it from here.
        tooSlow_ = outcome == SearchOutcome::TooSlow;
        matchesStale_ = false;
    }
    return matches_;
}

void FindBar::patternEdited()
{
    say(QString());
    refresh();
    if (!findText_->text().isEmpty())
        find(true, true);
}

void FindBar::optionsChanged()
{
    say(QString());
    refresh();
}

void FindBar::selectionOptionChanged()
{
    // A default cursor has no selection, which turns the scope off in inSelection().
    scope_ = selection_->isChecked() ? editor_->textCursor() : QTextCursor();
    matchesStale_ = true;
    optionsChanged();
}

void FindBar::documentChanged()
{
    textStale_ = true;
    matchesStale_ = true;
    // Each further edit restarts the timer, so a run of typing is counted once, after it pauses. A
    // hidden bar only keeps the stale flags.
    if (isVisible())
        recount_->start();
}

void FindBar::refresh()
{
    // This call does the pending recount's work.
    recount_->stop();
    const SearchPattern& search = pattern();
    if (search.isEmpty() || !search.isValid()) {
        count_->clear();
        editor_->setMarks(this, {});
        if (!search.isValid())
            say(brokenPatternText(search.error()));
        return;
    }
    const QList<TextMatch>& found = matches();
    count_->setText(QStringLiteral("%1 件").arg(found.size()));
    if (tooSlow_)
        say(searchTooSlowText());
    markVisible();
}

void FindBar::markVisible()
{
    // Reads the cached members without rebuilding them, because it runs on every scroll step;
    // stale positions could point at the wrong text, so it waits for refresh() then.
    if (!isVisible() || pattern_.isEmpty() || !pattern_.isValid() || matchesStale_)
        return;
    const QRect view = editor_->viewport()->rect();
    const int first = editor_->cursorForPosition(view.topLeft()).block().position();
    const QTextBlock lastBlock = editor_->cursorForPosition(view.bottomRight()).block();
    const int last = lastBlock.position() + lastBlock.length();
    // Finds the first match that ends at or after the first visible line, so one that starts above
    // the view and reaches into it is included. With the line at 100, a match at 90 to 99 is
    // skipped and one at 95 to 105 is marked.
    auto match = std::lower_bound(matches_.cbegin(), matches_.cend(), first,
                                  [](const TextMatch& m, qsizetype at) { return m.end() < at; });
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat format;
    format.setBackground(QColor(255, 230, 120));
    for (; match != matches_.cend() && match->start <= last && marks.size() < MaxMarks; ++match) {
        QTextEdit::ExtraSelection mark { QTextCursor(document_), format };
        mark.cursor.setPosition(int(match->start));
        mark.cursor.setPosition(int(match->end()), QTextCursor::KeepAnchor);
        marks.append(mark);
    }
    editor_->setMarks(this, marks);
}

// An empty pattern fails silently, a broken one with its error in the status.
bool FindBar::searchable()
{
    const SearchPattern& search = pattern();
    if (!search.isValid())
        say(brokenPatternText(search.error()));
    return !search.isEmpty() && search.isValid();
}

// Selects the nearest match in the given direction, wrapping round at the ends with a notice. With
// matches at 10, 20 and 30 and 20 to 23 selected, forward looks from 23 and takes 30, backward
// takes 10; forward from 30 wraps to 10.
void FindBar::find(bool forward, bool fromOpening)
{
    if (!searchable())
        return;
    const QList<TextMatch>& found = matches();
    // The list may be incomplete, so the nearest match in it need not be the nearest in the text.
    if (tooSlow_) {
        say(searchTooSlowText());
        return;
    }
    if (found.isEmpty()) {
        say(QStringLiteral("見つかりません"));
        return;
    }
    const QTextCursor cursor = editor_->textCursor();
    const qsizetype start = fromOpening ? opening_ : cursor.selectionStart();
    const qsizetype end = fromOpening ? opening_ : cursor.selectionEnd();
    QString wrapped;
    const TextMatch* target = nullptr;
    if (forward) {
        // The first match from the selection's end, other than the selection itself.
        auto at = std::lower_bound(found.cbegin(), found.cend(), end,
                                   [](const TextMatch& m, qsizetype from) { return m.start < from; });
        // Since `at` starts no earlier than the selection's end, this holds only for an empty
        // match at the caret, which a regular expression can give. Without the step, finding next
        // would stay there forever.
        if (at != found.cend() && !fromOpening && at->start == start && at->end() == end)
            ++at;
        if (at == found.cend()) {
            at = found.cbegin();
            wrapped = QStringLiteral("先頭から検索しました");
        }
        target = &*at;
    } else {
        // Gives the first match starting at or after the selection, so the one before it is the
        // target. If there is none before, stepping back from the end gives the last match.
        auto at = std::lower_bound(found.cbegin(), found.cend(), start,
                                   [](const TextMatch& m, qsizetype from) { return m.start < from; });
        if (at == found.cbegin()) {
            at = found.cend();
            wrapped = QStringLiteral("末尾から検索しました");
        }
        target = &*(at - 1);
    }
    select(*target);
    say(wrapped);
    markVisible();
}

void FindBar::select(const TextMatch& match)
{
    QTextCursor cursor(document_);
    cursor.setPosition(int(match.start));
    cursor.setPosition(int(match.end()), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->ensureCursorVisible();
}

// Replaces the selection if it is a match, then moves to the next one; otherwise it only moves. So
// the first press may just select what the second replaces.
void FindBar::replaceOne()
{
    const SearchPattern& search = pattern();
    // find() does nothing here beyond reporting a broken pattern.
    if (search.isEmpty() || !search.isValid()) {
        find(true, false);
        return;
    }
    const QTextCursor cursor = editor_->textCursor();
    const auto [from, to] = range();
    const qsizetype start = cursor.selectionStart();
    // The selection counts as the current match only when the search finds it there.
    TextMatch match;
    if (start >= from)
        match = search.next(text(), start, to, nullptr, CountBudgetMs);
    if (match.length >= 0 && match.start == start && match.end() == cursor.selectionEnd()) {
        const QString replacement = expandReplacement(replaceText_->text(), match, search.options().regex);
        // On success the caret stands behind the inserted text, so the find below does not match
        // inside it: 10 to 13 replaced by five characters goes on from 15. On refusal the
        // selection stays put.
        if (!replaceInEditor(editor_, match.start, match.end(), replacement))
            return;
    }
    find(true, false);
}

void FindBar::replaceAll()
{
    if (!searchable())
        return;
    const SearchPattern& search = pattern();
    const auto [from, to] = range();
    SearchOutcome outcome = SearchOutcome::Done;
    QList<TextMatch> found = search.all(text(), from, to, &outcome, CountBudgetMs, search.options().regex);
    if (outcome == SearchOutcome::TooSlow) {
        say(searchTooSlowText());
        return;
    }
    if (found.isEmpty()) {
        say(QStringLiteral("見つかりません"));
        return;
    }
    // The selection searched in is selected again with what replaced it.
    const bool scoped = inSelection();
    // The text behind the range is untouched, so its length gives the new end. With 100 characters
    // and a range of 20 to 60, 40 are behind; if the document grows to 110, the range becomes 20
    // to 70.
    const int behind = editor_->length() - int(to);
    // Marks would be carried through the edit, at a cost for each line it
    // puts back; they come back with the count.
    editor_->setMarks(this, {});
    if (!replaceAllInEditor(editor_, found, replaceText_->text(), search.options().regex)) {
        // Nothing was changed, so the matches still held can be marked again.
        markVisible();
        return;
    }
    if (scoped) {
        // Set anew because a cursor standing where text is inserted moves behind it, which would
        // push the scope's start past a replacement made there.
        scope_.setPosition(int(from));
        scope_.setPosition(editor_->length() - behind, QTextCursor::KeepAnchor);
        editor_->setTextCursor(scope_);
    }
    // The count and marks catch up with the edit, as after typing.
    say(QStringLiteral("%1 件置換しました").arg(found.size()));
}

void FindBar::say(const QString& status)
{
    status_->setText(status);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Return searches onward and Shift+Return backward, in the search field only; in the
        // replacement field the key takes its usual course.
        if (watched == findText_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            find(!(key->modifiers() & Qt::ShiftModifier), false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Catches Escape while a button or checkbox has the focus, as Qt passes a key the child ignores on
// to its parent.
void FindBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
