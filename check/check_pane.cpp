/*
 * Turns changes of the document into checks by the runner, and their findings into a list whose
 * rows lead back into the text. A change of text, path or format raises revision_ and, while the
 * pane shows, restarts the timer that leads to checkNow. That takes a snapshot of the page and
 * hands it over with its revision; takeResult lists the findings only if the revision is still the
 * current one. F9, the status button and the side pane's own signal all end in setShown, which
 * keeps the action and the pane in step.
 */
#include "check/check_pane.h"

#include "check/check_runner.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "status/status_bar.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match both the header labels and the strings each row is built from.
enum Column { PositionColumn, KindColumn, MessageColumn };
// Both roles are kept on the position cell and hold numbers counted from 1, as the finding gave
// them.
constexpr int LineRole = Qt::UserRole;
constexpr int ColumnRole = Qt::UserRole + 1;

// Offset in `line` of its `column`th character, a surrogate pair counting as one.
int offsetOfColumn(const QString& line, int column)
{
    // Column 1 is offset 0. In a line of "a", an emoji stored as a surrogate pair and "b", column
    // 3 steps over 1 and then 2 units and gives offset 3, the "b". A column past the end stops at
    // the line's length.
    int offset = 0;
    for (int c = 1; c < column && offset < line.size(); ++c)
        offset += line[offset].isHighSurrogate() && offset + 1 < line.size() && line[offset + 1].isLowSurrogate() ? 2 : 1;
    return offset;
}

} // namespace

CheckPane::CheckPane(EditorArea* area)
    : QObject(area)
    , area_(area)
    , document_(area->document())
    , pending_(new QTimer(this))
    , runner_(new CheckRunner(this))
{
    setObjectName(QStringLiteral("HtmlCheck"));

    pane_ = new QWidget(area);
    pane_->setObjectName(QStringLiteral("CheckPane"));
    auto* layout = new QVBoxLayout(pane_);
    layout->setContentsMargins(0, 0, 0, 0);
    problems_ = new QTreeWidget(pane_);
    problems_->setObjectName(QStringLiteral("Problems"));
    problems_->setRootIsDecorated(false);
    problems_->setUniformRowHeights(true);  // thousands of rows stay quick
    problems_->setHeaderLabels({QStringLiteral("位置"), QStringLiteral("種類"), QStringLiteral("内容")});
    layout->addWidget(problems_);
    area->addSidePane(pane_);
    connect(area, &EditorArea::sidePaneShown, this, [this](QWidget* pane, bool shown) {
        if (pane == pane_ && !shown)
            setShown(false);  // another pane took the place
    });
    connect(problems_, &QTreeWidget::itemActivated, this, &CheckPane::goTo);

    toggle_ = area->addCommand(QStringLiteral("CheckToggle"), QStringLiteral("HTML チェック"),
                               QKeySequence(Qt::Key_F9));
    toggle_->setCheckable(true);
    toggle_->setToolTip(QStringLiteral("HTML チェックの表示/非表示 (F9)"));
    connect(toggle_, &QAction::toggled, this, &CheckPane::setShown);

    button_ = new QToolButton(area);
    button_->setObjectName(QStringLiteral("StatusProblems"));
    button_->setAutoRaise(true);
    button_->setToolTip(toggle_->toolTip());
    button_->setVisible(false);
    // The button goes through the action rather than calling setShown, so the action's checked
    // state follows.
    connect(button_, &QToolButton::clicked, toggle_, &QAction::toggle);
    area->addStatusItem(button_, 10);

    pending_->setObjectName(QStringLiteral("CheckTimer"));
    // Starting a running timer begins its delay anew, so a burst of typing leads to one check
    // after the last key.
    pending_->setSingleShot(true);
    pending_->setInterval(CheckDelayMs);
    connect(pending_, &QTimer::timeout, this, &CheckPane::checkNow);
    connect(document_->textDocument(), &QTextDocument::contentsChanged, this, &CheckPane::textChanged);
    // Links are resolved in the document's folder; the declaration is
    // compared with the encoding saved.
    connect(document_, &Document::pathChanged, this, &CheckPane::contextChanged);
    connect(document_, &Document::formatChanged, this, &CheckPane::contextChanged);
    connect(document_, &Document::textReplaced, this, [this] {
        if (isShown())
            checkNow();  // an opened page is checked at once
    });
    connect(runner_, &CheckRunner::finished, this, &CheckPane::takeResult);
}

bool CheckPane::isShown() const
{
    // isHidden() asks only whether the pane itself was hidden; isVisible() would also be false
    // while the window around it is not on screen.
    return !pane_->isHidden();
}

void CheckPane::setShown(bool shown)
{
    // The nested call finds the action already set and does the work; back here the next test sees
    // nothing left to do.
    if (toggle_->isChecked() != shown)
        toggle_->setChecked(shown);  // comes back here through toggled()
    if (shown == isShown())
        return;
    // The resize mode doubles as the mark that this was done, so it happens on the first showing
    // only.
    if (shown && problems_->header()->sectionResizeMode(PositionColumn) != QHeaderView::ResizeToContents) {
        // Sizing the columns to their captions loads the header's bold face,
        // which the window need not load before the pane is first shown.
        problems_->header()->setSectionResizeMode(PositionColumn, QHeaderView::ResizeToContents);
        problems_->header()->setSectionResizeMode(KindColumn, QHeaderView::ResizeToContents);
    }
    area_->showSidePane(pane_, shown);
    if (!shown) {
        pending_->stop();
        return;
    }
    button_->setVisible(true);
    // Changes made while hidden start no timer and are caught up here. The initial -1 against 0
    // makes the first showing check too.
    if (checkedRevision_ != revision_)
        checkNow();
}

void CheckPane::textChanged()
{
    // Per keystroke: a counter, a flag and a timer, whatever the page's size.
    ++revision_;
    if (problems_->isEnabled())
        problems_->setEnabled(false);  // its positions are for the text before
    if (isShown())
        pending_->start();
}

// Unlike textChanged, this leaves the list enabled: the text is the same, so its positions still
// hold.
void CheckPane::contextChanged()
{
    ++revision_;
    if (isShown())
        pending_->start();
}

void CheckPane::checkNow()
{
    pending_->stop();
    // The runner takes one page at a time; takeResult starts the postponed check.
    if (runner_->isBusy()) {
        again_ = true;
        return;
    }
    PageToCheck page;
    page.text = document_->plainText();
    const QString path = document_->path();
    if (!path.isEmpty())
        page.folder = QFileInfo(path).absolutePath();
    const FileFormat format = document_->format();
    const CharsetDeclaration declared = declarationAsSaved(document_->textDocument(), format);
    const QString saved = encodingName(format.encoding);
    // Both fields stay unset when the page declares nothing or declares the encoding it is saved
    // in.
    if (declared.found() && declared.name != saved) {
        page.declaration = declared.name;
        page.declarationNote = declarationNote(declared.name, saved);
    }
    // Set at the start, not at the result, so hiding and showing again during a check does not ask
    // for another.
    checkedRevision_ = revision_;
    again_ = false;
    runner_->run(page, revision_);
}

void CheckPane::takeResult(int revision, const QList<CheckFinding>& findings)
{
    // The runner is no longer busy when it reports, so the next check can start here, before the
    // old result is judged.
    if (again_ && isShown()) {
        again_ = false;
        checkNow();
    }
    // With a check started at revision 4 and the text now at 6, the result is dropped and the list
    // stays as it is. A matching result is listed even if the pane was hidden meanwhile.
    if (revision != revision_)
        return;  // the text has changed since; the next result will do
    showFindings(findings);
}

void CheckPane::showFindings(const QList<CheckFinding>& findings)
{
    problems_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(findings.size());
    const QString error = QStringLiteral("エラー");
    const QString warning = QStringLiteral("警告");
    for (const CheckFinding& finding : findings) {
        auto* item = new QTreeWidgetItem({positionText(finding.line, finding.column),
                                          finding.kind == FindingKind::Error ? error : warning, finding.message});
        item->setData(PositionColumn, LineRole, finding.line);
        item->setData(PositionColumn, ColumnRole, finding.column);
        item->setToolTip(MessageColumn, finding.message);
        items.append(item);
    }
    problems_->addTopLevelItems(items);
    // Undoes the disabling in textChanged, now that the positions belong to the current text.
    problems_->setEnabled(true);
    button_->setText(findings.isEmpty() ? QStringLiteral("問題なし")
                                        : QStringLiteral("問題 %1").arg(findings.size()));
    button_->setVisible(true);
    Q_EMIT findingsShown();
}

void CheckPane::goTo(const QTreeWidgetItem* item)
{
    const QTextBlock block =
        document_->textDocument()->findBlockByNumber(item->data(PositionColumn, LineRole).toInt() - 1);
    if (!block.isValid())
        return;
    const int column = item->data(PositionColumn, ColumnRole).toInt();
    QTextCursor cursor(block);
    // Document positions count UTF-16 units, as the offset does, so the two can be added.
    cursor.setPosition(block.position() + offsetOfColumn(block.text(), column));
    DocumentEditor* editor = area_->editor();
    editor->setTextCursor(cursor);
    editor->setFocus(Qt::OtherFocusReason);
}
