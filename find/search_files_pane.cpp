/*
 * Searches a folder's files for a pattern, lists the hits in a tree, opens a hit in the editor and
 * replaces the matches on request. A start freezes the fields into a request and hands it to a
 * worker thread; a single-shot timer then collects results in short slices and files them into the
 * tree. Stopping by hand, starting anew and reaching the natural end go through the same stop
 * step, which decides what stays usable afterwards. Replacing works from the frozen request and
 * the results already shown, not from what the search fields say by then. Everything but the
 * reading and matching of the search runs on the window's thread.
 */
#include "find/search_files_pane.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/editor_replace.h"
#include "insert/message_box.h"
#include "rules/counts.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// FileRole is an index into found_, set on file rows and on their hit rows; HitRole is an index
// into that file's hits, set on hit rows only. A row without HitRole is therefore a heading or a
// message.
enum Role { FileRole = Qt::UserRole, HitRole };

// The longest the window spends at once on showing results, and how often
// it takes new ones while the search runs: each portion is drawn, and
// drawing is what costs. What is left of a portion, and what the search
// found last, follow at once (after the events waiting meanwhile).
constexpr qint64 TakeSliceMs = 10;
constexpr int TakeEveryMs = 100;

QString withLineBreaks(const QTextDocument* document)
{
    // The raw text keeps characters that toPlainText() would alter, such as no-break spaces. One
    // character is swapped for one, so offsets in the result are also positions in the document.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString formatName(const FileFormat& format)
{
    const QString name = encodingName(format.encoding);
    return format.byteOrderMark ? name + QStringLiteral(" BOM付き") : name;
}

} // namespace

SearchFilesPane::SearchFilesPane(EditorArea* area)
    : QWidget(area)
    , area_(area)
    , editor_(area->editor())
    , take_(new QTimer(this))
{
    setObjectName(QStringLiteral("SearchFiles"));
    // Each takeFound() run decides whether another is due, so the timer never repeats by itself.
    take_->setSingleShot(true);
    connect(take_, &QTimer::timeout, this, &SearchFilesPane::takeFound);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* fields = new QGridLayout;
    layout->addLayout(fields);

    // Made in the order the Tab key goes through them.
    text_ = addField("SearchFilesText");
    folder_ = addField("SearchFilesFolder");
    auto* chooseFolder = new QToolButton(this);
    chooseFolder->setObjectName(QStringLiteral("SearchFilesChooseFolder"));
    chooseFolder->setText(QStringLiteral("…"));
    chooseFolder->setToolTip(QStringLiteral("フォルダーを選ぶ"));
    patterns_ = addField("SearchFilesPattern");
    patterns_->setText(QStringLiteral("*.htm *.html"));
    replacement_ = addField("SearchFilesReplaceText");
    fields->addWidget(new QLabel(QStringLiteral("検索:"), this), 0, 0);
    fields->addWidget(text_, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("フォルダー:"), this), 1, 0);
    fields->addWidget(folder_, 1, 1);
    fields->addWidget(chooseFolder, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("ファイル:"), this), 2, 0);
    fields->addWidget(patterns_, 2, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("置換:"), this), 3, 0);
    fields->addWidget(replacement_, 3, 1, 1, 2);

    auto* options = new QHBoxLayout;
    layout->addLayout(options);
    case_ = new QCheckBox(QStringLiteral("大文字と小文字を区別"), this);
    case_->setObjectName(QStringLiteral("SearchFilesCase"));
    word_ = new QCheckBox(QStringLiteral("単語単位"), this);
    word_->setObjectName(QStringLiteral("SearchFilesWord"));
    regex_ = new QCheckBox(QStringLiteral("正規表現"), this);
    regex_->setObjectName(QStringLiteral("SearchFilesRegex"));
    for (QCheckBox* box : { case_, word_, regex_ })
        options->addWidget(box);
    options->addStretch(1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    start_ = addButton("SearchFilesStart", QStringLiteral("検索"));
    stop_ = addButton("SearchFilesStop", QStringLiteral("中止"));
    replaceAll_ = addButton("SearchFilesReplaceAll", QStringLiteral("すべて置換"));
    stop_->setEnabled(false);
    replaceAll_->setEnabled(false);
    for (QPushButton* button : { start_, stop_, replaceAll_ })
        buttons->addWidget(button);
    buttons->addStretch(1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("SearchFilesStatus"));
    layout->addWidget(status_);
    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("SearchFilesResults"));
    results_->setHeaderHidden(true);
    results_->setUniformRowHeights(true);
    layout->addWidget(results_, 1);

    // textEdited comes from typing and not from setText(), so the folder that open() fills in does
    // not count as the user's choice.
    connect(folder_, &QLineEdit::textEdited, this, [this] { folderEdited_ = true; });
    connect(chooseFolder, &QToolButton::clicked, this, &SearchFilesPane::chooseFolder);
    connect(text_, &QLineEdit::returnPressed, this, &SearchFilesPane::start);
    connect(start_, &QPushButton::clicked, this, &SearchFilesPane::start);
    connect(stop_, &QPushButton::clicked, this, &SearchFilesPane::stop);
    connect(replaceAll_, &QPushButton::clicked, this, &SearchFilesPane::replaceAll);
    connect(results_, &QTreeWidget::itemActivated, this, &SearchFilesPane::activate);

    area->addSidePane(this);
    connect(area->addCommand(QStringLiteral("SearchFilesAction"), QStringLiteral("フォルダーから検索"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)),
            &QAction::triggered, this, &SearchFilesPane::open);
}

SearchFilesPane::~SearchFilesPane()
{
    // Ends the search before the pane it reports to goes.
    if (thread_)
        thread_->stop();
    // thread_ knows only the current search. Threads that stop() let go may still be finishing a
    // file; they remain children of the pane until deleted and were told to end earlier, so
    // waiting is enough.
    for (FolderSearchThread* thread : findChildren<FolderSearchThread*>())
        thread->wait();
}

QLineEdit* SearchFilesPane::addField(const char* name)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QLatin1String(name));
    return field;
}

QPushButton* SearchFilesPane::addButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    return button;
}

void SearchFilesPane::open()
{
    // The folder follows the open document, or the current directory when the document has no
    // path, until the user types or chooses one.
    if (!folderEdited_) {
        const QString path = area_->document()->path();
        folder_->setText(QDir::toNativeSeparators(path.isEmpty() ? QDir::currentPath()
                                                                 : QFileInfo(path).absolutePath()));
    }
    // selectedText() marks line breaks with U+2029, so a selection across several lines is
    // recognised here and leaves the former search text in place.
    const QString selected = editor_->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        text_->setText(selected);
    area_->showSidePane(this, true);
    text_->setFocus();
    text_->selectAll();
}

void SearchFilesPane::chooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(window(), QString(), folder_->text());
    if (chosen.isEmpty())
        return;
    folder_->setText(QDir::toNativeSeparators(chosen));
    // setText() does not raise textEdited, so the choice has to be recorded by hand or the next
    // open() would overwrite it.
    folderEdited_ = true;
}

void SearchFilesPane::start()
{
    if (text_->text().isEmpty())
        return;
    // Comes before the checks, so even a start that is refused ends the running search. request_
    // is assigned only after them, which keeps the earlier results paired with the request they
    // came from.
    stop();
    const SearchOptions options { case_->isChecked(), word_->isChecked(), regex_->isChecked() };
    const SearchPattern pattern(text_->text(), options);
    if (!pattern.isValid()) {
        status_->setText(brokenPatternText(pattern.error()));
        return;
    }
    const QString folder = QDir::fromNativeSeparators(folder_->text());
    if (!QFileInfo(folder).isDir()) {
        status_->setText(QStringLiteral("フォルダーがありません。"));
        return;
    }
    Document* document = area_->document();
    // A snapshot: later changes to these fields affect neither the worker nor a replacement of
    // these results. The editor's text is copied here because the worker must not touch the
    // QTextDocument, and the path is canonical because the worker compares it with canonical
    // paths.
    request_ = { QDir(folder).absolutePath(), patterns_->text(), text_->text(), options,
                 document->path().isEmpty() ? QString() : QFileInfo(document->path()).canonicalFilePath(),
                 withLineBreaks(document->textDocument()), document->format() };
    // Clearing the tree deletes its items, so unreadable_ must be reset with it. found_ and the
    // two index lists describe the same rows and have to be emptied together with them.
    results_->clear();
    unreadable_ = nullptr;
    found_.clear();
    shownFiles_.clear();
    shownUnreadable_.clear();
    total_ = done_ = matches_ = 0;
    status_->clear();
    replaceAll_->setEnabled(false);
    stop_->setEnabled(true);

    auto* thread = new FolderSearchThread(request_, this);
    thread_ = thread;
    // What a stopped search still sends is dropped.
    connect(thread, &FolderSearchThread::listed, this, [this, thread](int files) {
        // This connection has the pane as its receiver, so the disconnect in stop() does not cut
        // it; the comparison keeps an old search from overwriting total_.
        if (thread == thread_)
            listed(files);
    });
    connect(thread, &FolderSearchThread::foundMore, take_, [this] {
        // A pending timer is left alone: restarting it would stretch the immediate continuation of
        // a portion to 100 ms.
        if (!take_->isActive())
            take_->start(TakeEveryMs);
    });
    // Restarts the timer even if it is waiting, so the last results show at once. It is also what
    // completes a search that listed no files, since foundMore is never sent then.
    connect(thread, &QThread::finished, take_, [this] { take_->start(0); });
    thread->start(QThread::LowPriority);
}

void SearchFilesPane::stop()
{
    if (!thread_)
        return;
    FolderSearchThread* thread = thread_;
    // Cleared before anything else, so isRunning() is false from here on and takeFound() and the
    // listed handler ignore this thread.
    thread_ = nullptr;
    thread->stop();
    // Cuts both connections made with the timer as receiver, foundMore and finished, in one call.
    thread->disconnect(take_);
    take_->stop();
    // Results taken but not yet shown are dropped, so found_ holds exactly the files that have
    // rows in the tree.
    waiting_.clear();
    // The thread may still be reading a file, so it is deleted when it finishes rather than waited
    // for. If it has already finished, the signal will not come again, hence the direct call
    // below; asking twice does no harm.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        thread->deleteLater();
    stop_->setEnabled(false);
    // What a search found before it was cut short can be replaced too.
    replaceAll_->setEnabled(!found_.isEmpty());
    showCounts();
}

void SearchFilesPane::listed(int files)
{
    total_ = files;
    status_->setText(QStringLiteral("%1 / %2 ファイル").arg(done_).arg(total_));
}

// Binary search in an ascending list, which is then updated to stay ascending. With 2 and 7 shown,
// index 5 gives place 1 and the list becomes 2, 5, 7. The caller must insert its row at the
// returned place, or list and tree fall out of step.
int SearchFilesPane::placeOf(QList<int>* shown, int index)
{
    const auto at = std::lower_bound(shown->begin(), shown->end(), index);
    const int place = int(at - shown->begin());
    shown->insert(place, index);
    return place;
}

void SearchFilesPane::takeFound()
{
    if (!thread_)
        return;
    // Asked before taking: once the thread has ended, nothing more comes.
    const bool ended = thread_->isFinished();
    // Emptying the thread's list is what makes it signal again: it sends foundMore only when a
    // result goes into an empty list.
    waiting_ += thread_->takeFound();
    QElapsedTimer clock;
    clock.start();
    // The time is checked between files, so a single file with many hits may run past the slice.
    while (!waiting_.isEmpty() && clock.elapsed() < TakeSliceMs) {
        const FolderSearchThread::Found found = waiting_.takeFirst();
        searched(found.index, found.hits);
    }
    // A zero delay lets waiting events through before the next portion. If nothing is left and the
    // thread still runs, the timer rests until the next signal.
    if (!waiting_.isEmpty())
        take_->start(0);
    else if (ended)
        stop();
}

void SearchFilesPane::searched(int index, const FileHits& hits)
{
    ++done_;
    status_->setText(QStringLiteral("%1 / %2 ファイル").arg(done_).arg(total_));
    const QString shown = QDir::toNativeSeparators(QDir(request_.folder).relativeFilePath(hits.path));
    // There is no return in this branch: a file that also has hits gets its ordinary row below as
    // well.
    if (!hits.error.isEmpty() || hits.tooSlow) {
        if (!unreadable_) {
            unreadable_ = new QTreeWidgetItem(results_, { QStringLiteral("読めなかったファイル") });
            unreadable_->setExpanded(true);
        }
        const QString reason = hits.tooSlow ? searchTooSlowText() : hits.error;
        unreadable_->insertChild(placeOf(&shownUnreadable_, index),
                                 new QTreeWidgetItem({ QStringLiteral("%1: %2").arg(shown, reason) }));
    }
    if (hits.hits.isEmpty())
        return;
    // found_ grows in order of arrival while the tree is sorted, so the index is stored in the
    // rows; a row's place in the tree says nothing about its place in found_.
    const int found = int(found_.size());
    found_.append(hits);
    matches_ += int(hits.hits.size());
    auto* file = new QTreeWidgetItem({ QStringLiteral("%1 (%2)").arg(shown, formatName(hits.format)) });
    file->setData(0, FileRole, found);
    file->setToolTip(0, QDir::toNativeSeparators(hits.path));
    QList<QTreeWidgetItem*> rows;
    rows.reserve(hits.hits.size());
    for (int i = 0; i < hits.hits.size(); ++i) {
        const LineHit& hit = hits.hits.at(i);
        auto* row = new QTreeWidgetItem({ QStringLiteral("行 %1: %2").arg(hit.line + 1).arg(hit.lineText) });
        row->setData(0, FileRole, found);
        row->setData(0, HitRole, i);
        rows.append(row);
    }
    // The rows are attached in one call, sparing the view an update for each.
    file->addChildren(rows);
    // Files stand in the order of their paths, above the unreadable ones.
    results_->insertTopLevelItem(placeOf(&shownFiles_, index), file);
    // Expanding takes effect only once the item belongs to a tree, so it follows the insertion.
    file->setExpanded(true);
}

void SearchFilesPane::showCounts()
{
    status_->setText(QStringLiteral("%1 個のファイルに %2 件").arg(found_.size()).arg(matches_));
}

bool SearchFilesPane::isOpenDocument(const QString& path) const
{
    const QString open = area_->document()->path();
    // Canonical paths make different spellings of a path, or a symbolic link and its target, count
    // as the same file.
    return !open.isEmpty() && QFileInfo(open).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
}

void SearchFilesPane::activate(QTreeWidgetItem* item)
{
    // Headings and message rows carry no hit, so activating them does nothing.
    const QVariant hitIndex = item->data(0, HitRole);
    if (!hitIndex.isValid())
        return;
    const FileHits& file = found_.at(item->data(0, FileRole).toInt());
    const LineHit hit = file.hits.at(hitIndex.toInt());
    if (!isOpenDocument(file.path)) {
        // If the unsaved changes are not settled, the open document stays and the hit is not
        // shown.
        if (!area_->settleUnsavedChanges())
            return;
        const ReadResult read = area_->document()->load(file.path);
        if (!read.ok()) {
            showMessage(window(), read.error, Caption::ReadError);
            return;
        }
    }
    selectHit(hit);
}

void SearchFilesPane::selectHit(const LineHit& hit)
{
    const QTextBlock block = editor_->document()->findBlockByNumber(hit.line);
    if (!block.isValid())
        return;
    // The document may have changed since the search, so the column is held within the line. The
    // block's length includes its separator: for a block at 100 with length 6, column 9 becomes
    // 105, the end of the line.
    const int start = block.position() + qMin(hit.column, block.length() - 1);
    QTextCursor cursor(editor_->document());
    cursor.setPosition(start);
    // characterCount() includes the final paragraph separator, so the last valid cursor position
    // is one less.
    cursor.setPosition(qMin(start + hit.length, editor_->document()->characterCount() - 1), QTextCursor::KeepAnchor);
    editor_->setTextCursor(cursor);
    editor_->centerCursor();
    editor_->setFocus();
}

// Returns an empty string on success and the reason otherwise; count is written only on success.
QString SearchFilesPane::replaceInOpenDocument(const FileHits& searched, int* count)
{
    const QString text = withLineBreaks(editor_->document());
    // Text that differs from what was searched is refused, so the user does not replace matches
    // that the list never showed.
    if (qHash(text) != searched.textHash)
        return changedSinceSearchText();
    const SearchPattern pattern(request_.text, request_.options);
    const QList<TextMatch> matches = pattern.all(text, 0, text.size(), nullptr, 0, request_.options.regex);
    if (!replaceAllInEditor(editor_, matches, replacement_->text(), request_.options.regex))
        return tooLongForDocumentText();
    *count = int(matches.size());
    return QString();
}

void SearchFilesPane::replaceAll()
{
    if (isRunning() || found_.isEmpty())
        return;
    const QString question = QStringLiteral("%1 個のファイルの %2 箇所を置換します。よろしいですか？")
                                 .arg(found_.size())
                                 .arg(matches_);
    if (!showMessage(window(), question, Caption::Confirm, MessageButtons::OkCancel))
        return;
    const SearchPattern pattern(request_.text, request_.options);
    QStringList written;
    QStringList skipped;
    int replaced = 0;
    // After a file the disk would not take, the rest stay as they are: the
    // summary then lists exactly the files that changed.
    bool stopped = false;
    // Follows the tree, so the summary is in path order. The first shownFiles_.size() top-level
    // rows are the file rows, because file rows are inserted above the group of unreadable files.
    for (int place = 0; place < shownFiles_.size(); ++place) {
        const int i = results_->topLevelItem(place)->data(0, FileRole).toInt();
        const FileHits& file = found_.at(i);
        const QString shown = QDir::toNativeSeparators(QDir(request_.folder).relativeFilePath(file.path));
        if (stopped) {
            skipped << QStringLiteral("%1: %2").arg(shown, stoppedAfterWriteFailureText());
            continue;
        }
        int count = 0;
        QString reason;
        // Whichever file is open now, searched as the document or from disk.
        const bool open = isOpenDocument(file.path);
        if (open) {
            reason = replaceInOpenDocument(file, &count);
        } else {
            const ReplaceOutcome outcome = replaceInFile(file, pattern, replacement_->text());
            reason = outcome.reason;
            count = outcome.replaced;
            // Only a failed write ends the run; a file refused for another reason is skipped and
            // the next one is tried.
            stopped = outcome.writeFailed;
        }
        if (reason.isEmpty()) {
            replaced += count;
            written << (open ? QStringLiteral("%1 (%2 箇所、編集中の文書、未保存)").arg(shown).arg(count)
                                        : QStringLiteral("%1 (%2 箇所)").arg(shown).arg(count));
        } else {
            skipped << QStringLiteral("%1: %2").arg(shown, reason);
        }
    }
    // The matches listed are gone now; a new search lists what is left.
    replaceAll_->setEnabled(false);
    if (!skipped.isEmpty()) {
        // Appended after all other rows, so the places of the file rows do not shift; the next
        // search clears it.
        auto* group = new QTreeWidgetItem(results_, { QStringLiteral("置換しなかったファイル") });
        for (const QString& line : skipped)
            new QTreeWidgetItem(group, { line });
        group->setExpanded(true);
    }
    const QString summary = QStringLiteral("%1 個のファイルの %2 箇所を置換しました。").arg(written.size()).arg(replaced)
        + (skipped.isEmpty() ? QString() : QStringLiteral("\n%1 個のファイルは置換しませんでした。").arg(skipped.size()));
    // replace() changes the string it is called on, so a copy is joined into one line for the
    // label and the message box keeps the line break.
    status_->setText(QString(summary).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QStringList details;
    if (!written.isEmpty())
        details << QStringLiteral("置換したファイル:") << written;
    if (!skipped.isEmpty())
        details << QStringLiteral("置換しなかったファイル:") << skipped;
    showMessage(window(), summary, Caption::Confirm, MessageButtons::Ok, details.join(QLatin1Char('\n')));
}
