#include "app/preview_pane.h"

#include "app/preview_browser.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Puts `splitter` where `editor` stands in its window, then the editor into it.
void takeEditorPlace(QMainWindow* window, QWidget* editor, QSplitter* splitter)
{
    if (window->centralWidget() == editor) {
        window->takeCentralWidget();
        window->setCentralWidget(splitter);
    } else if (QWidget* holder = editor->parentWidget(); holder && holder->layout()) {
        // The layout keeps the editor's stretch for the splitter.
        delete holder->layout()->replaceWidget(editor, splitter);
    }
    splitter->addWidget(editor);
}

double fraction(const QAbstractSlider* bar)
{
    return bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0.0;
}

void setFraction(QAbstractSlider* bar, double at)
{
    bar->setValue(qRound(at * bar->maximum()));
}

} // namespace

PreviewPane::PreviewPane(QMainWindow* window, QPlainTextEdit* editor, DocumentFactsSource facts)
    : QObject(window)
    , editor_(editor)
    , facts_(facts)
    , opener_(new BrowserOpener(window, std::move(facts)))
{
    setObjectName(QStringLiteral("PreviewPane"));

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName(QStringLiteral("PreviewSplitter"));
    splitter_->setChildrenCollapsible(false);
    takeEditorPlace(window, editor, splitter_);

    side_ = new QWidget(splitter_);
    side_->setObjectName(QStringLiteral("PreviewSide"));
    auto* layout = new QVBoxLayout(side_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* note = new QLabel(QStringLiteral("フレームはブラウザで表示されます (Shift+F12)"), side_);
    note->setObjectName(QStringLiteral("PreviewNote"));
    note->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(note);
    view_ = new PreviewBrowser(side_);
    view_->setObjectName(QStringLiteral("Preview"));
    layout->addWidget(view_, 1);
    splitter_->addWidget(side_);
    side_->hide();

    toggle_ = new QAction(QStringLiteral("プレビュー"), window);
    toggle_->setObjectName(QStringLiteral("PreviewToggle"));
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::Key_F12));
    toggle_->setToolTip(QStringLiteral("プレビューの表示/非表示 (F12)"));
    window->addAction(toggle_);
    connect(toggle_, &QAction::toggled, this, &PreviewPane::setShown);

    auto* openInBrowser = new QAction(QStringLiteral("ブラウザで開く"), window);
    openInBrowser->setObjectName(QStringLiteral("OpenInBrowser"));
    openInBrowser->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12));
    window->addAction(openInBrowser);
    connect(openInBrowser, &QAction::triggered, this,
            [this] { opener_->openDocument(editor_->document()->toRawText()); });

    auto* button = new QToolButton(window->statusBar());
    button->setObjectName(QStringLiteral("StatusPreview"));
    button->setDefaultAction(toggle_);
    button->setAutoRaise(true);
    auto* menu = new QMenu(button);
    menu->addAction(openInBrowser);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Leftmost of the status items: the encoding and the position keep the right edge.
    window->statusBar()->insertPermanentWidget(0, button);

    pending_.setSingleShot(true);
    pending_.setInterval(UpdateDelayMs);
    connect(&pending_, &QTimer::timeout, this, &PreviewPane::refresh);
    connect(editor_->document(), &QTextDocument::contentsChanged, this,
            &PreviewPane::documentChanged);
    // The path lives in the caption; a new one moves the base of relative names.
    connect(window, &QWidget::windowTitleChanged, this, &PreviewPane::documentChanged);
    connect(view_, &QTextBrowser::anchorClicked, this, &PreviewPane::followLink);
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
        pending_.stop();
        side_->hide();
        return;
    }
    side_->show();
    if (!sized_) {
        sized_ = true;
        const int half = splitter_->width() / 2;
        splitter_->setSizes({half, splitter_->width() - half});
    }
    // Give the view its width now: a page laid out at another width would
    // be laid out again, a slice per event, while the user types.
    splitter_->refresh();
    side_->layout()->activate();
    if (stale_)
        refresh();
}

void PreviewPane::documentChanged()
{
    // Per keystroke: only a flag and a timer, whatever the document's size.
    stale_ = true;
    if (isShown())
        pending_.start();
}

QUrl PreviewPane::baseUrl() const
{
    const QString path = facts_().path;
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    return QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/'));
}

void PreviewPane::keepFraction(QScrollBar* bar, double* at)
{
    connect(bar, &QAbstractSlider::valueChanged, this, [this, bar, at] {
        if (!holding_)
            *at = fraction(bar);
    });
    // The range moves after an update, and again while the page is laid out
    // or the pane resized: the reader stays at the same place in the page.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar, at] {
        if (refreshing_)
            return;
        holding_ = true;
        setFraction(bar, *at);
        holding_ = false;
    });
}

void PreviewPane::refresh()
{
    pending_.stop();
    stale_ = false;
    QString text = editor_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QUrl base = baseUrl();
    view_->clearRequests();
    QTextDocument* page = view_->document();

    refreshing_ = holding_ = true;
    page->setBaseUrl(base);  // style sheets are read while parsing
    view_->setHtml(text);
    page->setBaseUrl(base);  // pictures while laying out
    page->size();            // lays out the whole page now, not while scrolling
    refreshing_ = false;
    setFraction(view_->verticalScrollBar(), downAt_);
    setFraction(view_->horizontalScrollBar(), acrossAt_);
    holding_ = false;
}

void PreviewPane::followLink(const QUrl& url)
{
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        view_->scrollToAnchor(url.fragment());
        return;
    }
    opener_->openLink(baseUrl().resolved(url));
}
