/*
 * Builds the column of notices, splitter and bottom bars around the editor and ties the editor to
 * its document. Features add their widgets and commands here, and showSidePane() keeps their side
 * panes to one at a time. state() and restore() add the caret to what the document keeps of
 * itself. Before a document is given up, settleUnsavedChanges() asks the installed prompt and
 * tells listeners what is about to be lost.
 */
#include "editor/editor_area.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/notice_bar.h"

#include <QAction>
#include <QLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

EditorArea::EditorArea(QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent)
    , statusBar_(statusBar)
{
    setObjectName(QStringLiteral("EditorArea"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    notices_ = new NoticeArea(this);
    layout_->addWidget(notices_);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("SidePaneSplitter"));
    splitter_->setChildrenCollapsible(false);
    editor_ = new DocumentEditor(splitter_);
    splitter_->addWidget(editor_);
    // The stretch gives spare height to the splitter, not to the bars above and below it.
    layout_->addWidget(splitter_, 1);

    // Made after the editor, so that it outlives the editor that shows it.
    document_ = new Document(this);
    editor_->setDocument(document_->textDocument());
    connect(document_, &Document::readOnlyChanged, editor_, &QPlainTextEdit::setReadOnly);
    connect(document_, &Document::textReplaced, editor_, [this] {
        QTextCursor start = editor_->textCursor();
        start.setPosition(0);
        editor_->setTextCursor(start);
    });
}

NoticeBar* EditorArea::addNoticeBar(const QString& objectName)
{
    return notices_->addBar(objectName);
}

void EditorArea::addSidePane(QWidget* pane)
{
    pane->hide();
    splitter_->addWidget(pane);
}

void EditorArea::showSidePane(QWidget* pane, bool shown)
{
    // The pane is already as asked, so no signal is sent. isHidden() is the pane's own state;
    // isVisible() would also be false while the window is not yet shown.
    if (pane->isHidden() != shown)
        return;
    if (!shown) {
        pane->hide();
        Q_EMIT sidePaneShown(pane, false);
        return;
    }
    // Index 0 is the editor, which is never hidden here. The pane that gives way is announced
    // before the new one.
    for (int i = 1; i < splitter_->count(); ++i) {
        QWidget* other = splitter_->widget(i);
        if (other != pane && !other->isHidden()) {
            other->hide();
            Q_EMIT sidePaneShown(other, false);
        }
    }
    pane->show();
    // Done only once, so that showing a pane later does not undo a width the user has dragged. At
    // a width of 801 the editor gets 400 and the pane 401.
    if (!sized_) {
        sized_ = true;
        const int half = splitter_->width() / 2;
        QList<int> sizes(splitter_->count(), 0);
        sizes[0] = half;
        sizes[splitter_->indexOf(pane)] = splitter_->width() - half;
        splitter_->setSizes(sizes);
    }
    // Give the pane its width now, before it lays out what it shows.
    splitter_->refresh();
    if (pane->layout())
        pane->layout()->activate();
    Q_EMIT sidePaneShown(pane, true);
}

void EditorArea::addBottomBar(QWidget* bar)
{
    layout_->addWidget(bar);
}

void EditorArea::addStatusItem(QWidget* item, int place)
{
    int index = 0;
    // Passing equal places too puts a new item after those already there: with places 100 and 200,
    // another 100 goes in at index 1.
    while (index < statusItems_.size() && statusItems_.at(index).first <= place)
        ++index;
    statusItems_.insert(index, {place, item});
    statusBar_->insertPermanentWidget(index, item);
}

QAction* EditorArea::addCommand(const QString& objectName, const QString& text, const QKeySequence& shortcut)
{
    auto* action = new QAction(text, this);
    action->setObjectName(objectName);
    action->setShortcut(shortcut);
    // A shortcut works only once its action belongs to a widget; being its child is not enough.
    addAction(action);
    commands_.append(action);
    return action;
}

bool EditorArea::settleUnsavedChanges(Leaving why)
{
    // Without a prompt nothing is asked and the caller may go on.
    const Unsaved answer = prompt_ ? prompt_() : Unsaved::Kept;
    if (answer == Unsaved::Discarded)
        Q_EMIT changesDiscarded(state(), why);
    return answer != Unsaved::Stop;
}

DocumentState EditorArea::state() const
{
    DocumentState state = document_->state();
    state.caret = editor_->textCursor().position();
    return state;
}

void EditorArea::restore(const DocumentState& state)
{
    document_->restore(state);
    QTextCursor caret = editor_->textCursor();
    // Must follow the document's restore, whose textReplaced moves the caret to 0.
    // characterCount() includes the final separator, so "abc" counts 4 and the last caret position
    // is 3; a caret beyond the text is pulled back to it.
    caret.setPosition(qBound(0, state.caret, document_->textDocument()->characterCount() - 1));
    editor_->setTextCursor(caret);
    editor_->ensureCursorVisible();
}
