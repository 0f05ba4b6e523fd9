#include "preview/preview_pane.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "preview/preview_browser.h"
#include "preview/preview_builder.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

double fraction(const QAbstractSlider* bar)
{
    return bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
}

void setFraction(QAbstractSlider* bar, double at)
{
    bar->setValue(qRound(at * bar->maximum()));
}

} // namespace

PreviewPane::PreviewPane(EditorArea* area)
    : QObject(area)
    , area_(area)
    , document_(area->document())
    , opener_(new BrowserOpener(area, area->document()))
    , pending_(new QTimer(this))
{
    setObjectName(QStringLiteral("PreviewPane"));

    side_ = new QWidget(area);
    side_->setObjectName(QStringLiteral("PreviewSide"));
    auto* layout = new QVBoxLayout(side_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    note_ = new QLabel(QStringLiteral("フレームはブラウザで表示されます (Shift+F12)"), side_);
    note_->setObjectName(QStringLiteral("PreviewNote"));
    note_->setContentsMargins(4, 2, 4, 2);
    note_->hide();
    layout->addWidget(note_);
    area->addSidePane(side_);
    connect(area, &EditorArea::sidePaneShown, this, [this](QWidget* pane, bool shown) {
        if (pane == side_ && !shown)
            setShown(false);  // another pane took the place
    });

    toggle_ = area->addCommand(QStringLiteral("PreviewToggle"), QStringLiteral("プレビュー"),
                               QKeySequence(Qt::Key_F12));
    toggle_->setCheckable(true);
    toggle_->setToolTip(QStringLiteral("プレビューの表示/非表示 (F12)"));
    connect(toggle_, &QAction::toggled, this, &PreviewPane::setShown);

    QAction* openInBrowser = area->addCommand(QStringLiteral("OpenInBrowser"), QStringLiteral("ブラウザで開く"),
                                              QKeySequence(Qt::SHIFT | Qt::Key_F12));
    connect(openInBrowser, &QAction::triggered, this, [this] { opener_->openDocument(); });

    auto* button = new QToolButton(area);
    button->setObjectName(QStringLiteral("StatusPreview"));
    button->setDefaultAction(toggle_);
    button->setAutoRaise(true);
    auto* menu = new QMenu(button);
    menu->addAction(openInBrowser);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Leftmost of the status items: the encoding and the position keep the right edge.
    area->addStatusItem(button, 0);

    pending_->setObjectName(QStringLiteral("PreviewTimer"));
    pending_->setSingleShot(true);
    pending_->setInterval(UpdateDelayMs);
    connect(pending_, &QTimer::timeout, this, &PreviewPane::refresh);
    connect(document_->textDocument(), &QTextDocument::contentsChanged, this,
            &PreviewPane::documentChanged);
    // A new path moves the base of relative names.
    connect(document_, &Document::pathChanged, this, &PreviewPane::documentChanged);
    connect(area->editor(), &QPlainTextEdit::cursorPositionChanged, this, &PreviewPane::caretMoved);
}

void PreviewPane::makeView()
{
    if (view_)
        return;
    view_ = new PreviewBrowser(side_);
    view_->setObjectName(QStringLiteral("Preview"));
    static_cast<QVBoxLayout*>(side_->layout())->addWidget(view_, 1);
    connect(view_, &QTextBrowser::anchorClicked, this, &PreviewPane::followLink);
    connect(view_, &PreviewBrowser::pageLaidOut, this, &PreviewPane::pageLaidOut);
    keepFraction(view_->verticalScrollBar(), &downAt_);
    keepFraction(view_->horizontalScrollBar(), &acrossAt_);
    builder_ = new PreviewBuilder(this);
    builder_->setLatestRevision(revision_);
    connect(builder_, &PreviewBuilder::built, this, &PreviewPane::takePage);
}

bool PreviewPane::isShown() const
{
    return !side_->isHidden();
}

void PreviewPane::setShown(bool shown)
{
    if (toggle_->isChecked() != shown)
        toggle_->setChecked(shown);  // comes back here through toggled()
    if (shown == isShown())
        return;
    if (!shown) {
        pending_->stop();
        area_->showSidePane(side_, false);
        return;
    }
    makeView();
    // The area gives the view its width now: a page laid out at another
    // width would be laid out again.
    area_->showSidePane(side_, true);
    if (startedRevision_ != revision_)
        refresh();
    else if (isCurrent())
        showCaretPlace();  // the caret may have moved while the pane was hidden
}

bool PreviewPane::isCurrent() const
{
    return view_ && shownRevision_ == revision_ && !view_->isLayingOut();
}

void PreviewPane::documentChanged()
{
    // Per keystroke: a counter, a store and a timer, whatever the document's size.
    ++revision_;
    if (builder_)
        builder_->setLatestRevision(revision_);
    if (view_ && view_->isLayingOut())
        view_->holdLayout();  // the next page takes its place
    if (isShown())
        pending_->start();
}

QUrl PreviewPane::baseUrl() const
{
    return documentFolderUrl(*document_);
}

void PreviewPane::keepFraction(QScrollBar* bar, double* at)
{
    connect(bar, &QAbstractSlider::valueChanged, this, [this, bar, at] {
        if (holding_)
            return;
        *at = fraction(bar);
        if (!followingCaret_)
            caretShown_ = false;  // the reader went elsewhere
    });
    // The range moves after an update, and again while the page is laid out
    // or the pane resized: the reader stays at the same place in the page,
    // and the caret's place, once shown, stays in view.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar, at] {
        if (refreshing_)
            return;
        holding_ = true;
        setFraction(bar, *at);
        holding_ = false;
        if (caretShown_)
            showCaretPlace();
    });
}

void PreviewPane::refresh()
{
    pending_->stop();
    makeView();
    if (builder_->isBusy()) {
        again_ = true;
        return;
    }
    again_ = false;
    startedRevision_ = revision_;
    builder_->build({document_->plainText(), baseUrl(), view_->font(), revision_});
}

void PreviewPane::takePage(const std::shared_ptr<PreviewBuild>& page)
{
    if (again_ && isShown())
        refresh();
    // Overtaken by a change: the refresh that follows it shows that text.
    if (page->revision != revision_ || !page->document)
        return;
    shownRevision_ = page->revision;
    note_->setVisible(page->hasFrameset);
    marks_ = std::move(page->marks);
    markPlaces_ = std::move(page->markPlaces);
    textLength_ = page->textLength;
    // The reader's place is set again once the page is whole.
    refreshing_ = holding_ = true;
    view_->showPage(page->document.release());
}

void PreviewPane::pageLaidOut()
{
    refreshing_ = false;
    setFraction(view_->verticalScrollBar(), downAt_);
    setFraction(view_->horizontalScrollBar(), acrossAt_);
    holding_ = false;
    // What is being typed stays in view.
    showCaretPlace();
    Q_EMIT pageShown();
}

int PreviewPane::caretPlace() const
{
    const qsizetype caret = area_->editor()->textCursor().position();
    const qsizetype mark = std::upper_bound(marks_.cbegin(), marks_.cend(), caret) - marks_.cbegin() - 1;
    const int from = markPlaces_.value(mark, -1);
    if (from < 0)
        return -1;
    // As far between this mark and the next in the page as the caret is in the text.
    const bool last = mark + 1 == marks_.size();
    const qsizetype sourceFrom = marks_.at(mark);
    const qsizetype sourceTo = last ? textLength_ : marks_.at(mark + 1);
    const int to = last ? view_->document()->characterCount() - 1 : markPlaces_.at(mark + 1);
    if (sourceTo <= sourceFrom || to <= from)
        return from;
    return from + int(qint64(to - from) * (qMin(caret, sourceTo) - sourceFrom) / (sourceTo - sourceFrom));
}

void PreviewPane::caretMoved()
{
    // While the text is being changed the marks are behind; the refresh
    // that follows the change shows the caret's place.
    if (!isShown() || !isCurrent())
        return;
    const int place = caretPlace();
    if (place >= 0 && view_->document()->findBlock(place).blockNumber() != followedBlock_)
        showCaretPlace();
}

void PreviewPane::showCaretPlace()
{
    const int shownAt = caretPlace();
    caretShown_ = shownAt >= 0;
    if (!caretShown_)
        return;  // nothing to match it to: the reader's place stays
    QTextCursor place(view_->document());
    place.setPosition(shownAt);
    followedBlock_ = place.blockNumber();
    const QRect at = view_->cursorRect(place);
    const QRect visible = view_->viewport()->rect();
    followingCaret_ = true;
    QScrollBar* down = view_->verticalScrollBar();
    if (at.top() < 0 || at.bottom() > visible.bottom())
        down->setValue(down->value() + at.top() - visible.height() / 3);
    QScrollBar* across = view_->horizontalScrollBar();
    if (at.left() < 0 || at.right() > visible.right())
        across->setValue(across->value() + at.left() - visible.width() / 3);
    followingCaret_ = false;
}

void PreviewPane::followLink(const QUrl& url)
{
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        view_->scrollToAnchor(url.fragment());
        return;
    }
    opener_->openLink(baseUrl().resolved(url));
}
