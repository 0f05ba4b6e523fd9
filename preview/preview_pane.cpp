#include "preview/preview_pane.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "preview/preview_browser.h"
#include "rules/preview_page.h"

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
    view_ = new PreviewBrowser(side_);
    view_->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(view_, 1);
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
    connect(view_, &QTextBrowser::anchorClicked, this, &PreviewPane::followLink);
    connect(area->editor(), &QPlainTextEdit::cursorPositionChanged, this, &PreviewPane::caretMoved);
    keepFraction(view_->verticalScrollBar(), &downAt_);
    keepFraction(view_->horizontalScrollBar(), &acrossAt_);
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
    // The area gives the view its width now: a page laid out at another
    // width would be laid out again, a slice per event, while the user types.
    area_->showSidePane(side_, true);
    if (stale_)
        refresh();
    else
        showCaretPlace();  // the caret may have moved while the pane was hidden
}

void PreviewPane::documentChanged()
{
    // Per keystroke: only a flag and a timer, whatever the document's size.
    stale_ = true;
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
    stale_ = false;
    QString text = document_->plainText();
    PreviewPage page = previewPage(text);
    textLength_ = text.size();
    text.clear();
    note_->setVisible(page.hasFrameset);
    marks_ = std::move(page.marks);
    const QUrl base = baseUrl();
    view_->clearRequests();
    QTextDocument* shown = view_->document();

    refreshing_ = holding_ = true;
    shown->setBaseUrl(base);  // style sheets are read while parsing
    view_->setHtml(page.html);
    shown->setBaseUrl(base);  // pictures while laying out
    shown->size();            // lays out the whole page now, not while scrolling
    refreshing_ = false;
    setFraction(view_->verticalScrollBar(), downAt_);
    setFraction(view_->horizontalScrollBar(), acrossAt_);
    holding_ = false;
    findMarks();
    // What is being typed stays in view.
    showCaretPlace();
}

void PreviewPane::findMarks()
{
    markPlaces_.fill(-1, marks_.size());
    const QTextDocument* shown = view_->document();
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor())
                continue;
            for (const QString& name : format.anchorNames()) {
                if (!name.startsWith(PreviewMarkPrefix))
                    continue;
                const int index = QStringView(name).mid(PreviewMarkPrefix.size()).toInt();
                if (index >= 0 && index < markPlaces_.size())
                    markPlaces_[index] = it.fragment().position();
            }
        }
    }
    // A mark the page dropped stands for the nearest one before it.
    for (qsizetype i = 1; i < markPlaces_.size(); ++i) {
        if (markPlaces_.at(i) < 0)
            markPlaces_[i] = markPlaces_.at(i - 1);
    }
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
    if (!isShown() || stale_)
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
