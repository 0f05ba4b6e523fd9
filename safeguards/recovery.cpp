#include "safeguards/recovery.h"

#include "editor/document.h"
#include "editor/editor_area.h"
#include "editor/notice_bar.h"
#include "insert/message_box.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

const QString Suffix = QStringLiteral(".recovery");
// A copy holds at most the editor's limit in UTF-8 and a short header.
constexpr qint64 MaxCopySize = 4 * qint64(MaxDocumentLength) + 64 * 1024;

// The stored time is UTC and becomes local time only here. Both values go in through one arg()
// call, so a path that holds "%2" is not filled in a second time.
QString describe(const RecoveryCopy& copy)
{
    const QString name = copy.documentPath.isEmpty() ? QStringLiteral("（名前のない文書）")
                                                     : QDir::toNativeSeparators(copy.documentPath);
    return QStringLiteral("%1（%2）").arg(name, copy.time.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

bool makeFolder(const QString& dir)
{
    if (QFileInfo::exists(dir))
        return true;
    if (!QDir().mkpath(dir))
        return false;
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// Why the copy could not be written; empty when it was. A copy that fails
// part way leaves the one before it whole.
QString writeCopyFile(const QString& path, const RecoveryCopy& copy)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Only the user may read the text.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = formatRecoveryCopy(copy);
    if (!writeAll(file, bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace

Recovery::Recovery(EditorArea* area)
    : QObject(area)
    , area_(area)
    , document_(area->document())
    , bar_(area->addNoticeBar(QStringLiteral("RecoveryBar")))
    , failureBar_(area->addNoticeBar(QStringLiteral("RecoveryFailureBar")))
    , timer_(new QTimer(this))
{
    setObjectName(QStringLiteral("Recovery"));
    timer_->setObjectName(QStringLiteral("RecoveryTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(IntervalMs);
    connect(timer_, &QTimer::timeout, this, &Recovery::writeCopy);
    // Per keystroke only a flag and a running timer: the text is taken at
    // most once per interval, whatever its size.
    connect(document_->textDocument(), &QTextDocument::contentsChanged, this, [this] {
        dirty_ = true;
        if (!timer_->isActive())
            timer_->start();
    });
    // Saved, reloaded, replaced by New or Open, or undone back to the file:
    // the copy has nothing left to keep.
    connect(document_, &Document::modificationChanged, this, [this](bool modified) {
        if (!modified)
            removeCopy();
    });
    connect(area, &EditorArea::changesDiscarded, this, [this](const DocumentState& state, EditorArea::Leaving why) {
        if (why == EditorArea::Leaving::Exit)
            writeDiscardedCopy(state);
    });
    connect(area->addCommand(QStringLiteral("OpenDiscarded"), QStringLiteral("破棄した変更を開く"), QKeySequence()),
            &QAction::triggered, this, &Recovery::openDiscarded);
}

Recovery::~Recovery()
{
    removeCopy();
}

QString Recovery::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        + QStringLiteral("/recovery");
}

// dirty_ says the text changed since the last copy, isModified() that it has unsaved changes.
// After a failed write dirty_ stays set, and the next change starts the timer again.
void Recovery::writeCopy()
{
    if (dirty_ && document_->isModified())
        writeCopyNow();
}

bool Recovery::writeCopyNow()
{
    const QString dir = folder();
    if (!makeFolder(dir))
        return failed(QStringLiteral("フォルダーを作成できません"));
    const ProcessIdentity self = currentProcess();
    if (copyFile_.isEmpty()) {
        copyFile_ = QStringLiteral("%1/%2-%3%4").arg(dir).arg(self.pid)
                        .arg(QDateTime::currentMSecsSinceEpoch()).arg(Suffix);
    }
    RecoveryCopy copy;
    // Absolute: the next run may start in another folder.
    if (!document_->path().isEmpty())
        copy.documentPath = QFileInfo(document_->path()).absoluteFilePath();
    copy.format = document_->format();
    copy.text = document_->text();
    copy.time = QDateTime::currentDateTimeUtc();
    copy.process = self;

    const QString reason = writeCopyFile(copyFile_, copy);
    if (!reason.isEmpty())
        return failed(reason);
    dirty_ = false;
    // Copies work again: a later failure is news again.
    failureTold_ = false;
    failureBar_->dismiss();
    return true;
}

bool Recovery::failed(const QString& reason)
{
    // Told once, not at every interval: the bar stays until closed or a copy
    // is written again.
    if (!failureTold_) {
        failureTold_ = true;
        failureBar_->showNotice(
            QStringLiteral("復元用のコピーを %1 に書き込めません（%2）。\n"
                           "異常終了すると、保存していない編集内容は失われます。")
                .arg(QDir::toNativeSeparators(folder()), reason),
            {{QStringLiteral("CloseButton"), QStringLiteral("閉じる"), [this] { failureBar_->dismiss(); }}});
    }
    return false;
}

// Uses a name of its own and leaves copyFile_ alone, so the removeCopy() in the destructor does
// not delete it. Readers go by the `discarded` flag inside, not by the prefix of the name.
void Recovery::writeDiscardedCopy(const DocumentState& state)
{
    const QString dir = folder();
    if (!makeFolder(dir))
        return;
    RecoveryCopy copy;
    if (!state.path.isEmpty())
        copy.documentPath = QFileInfo(state.path).absoluteFilePath();
    copy.format = state.format;
    copy.text = state.text;
    copy.time = QDateTime::currentDateTimeUtc();
    copy.process = currentProcess();
    copy.discarded = true;
    writeCopyFile(QStringLiteral("%1/discarded-%2-%3%4").arg(dir).arg(copy.process.pid)
                      .arg(QDateTime::currentMSecsSinceEpoch()).arg(Suffix), copy);
}

void Recovery::removeCopy()
{
    // With the timer stopped and the flag cleared, no pending write brings the file back; the next
    // change sets both going again.
    timer_->stop();
    dirty_ = false;
    if (!copyFile_.isEmpty())
        QFile::remove(copyFile_);
}

void Recovery::offerLeftCopiesLater()
{
    QTimer::singleShot(0, this, &Recovery::findLeftCopies);
}

// Leaves out this process's own copy, but not discarded ones or those of other processes still
// running, so callers have to filter. `unreadable` may be null.
std::vector<Recovery::LeftCopy> Recovery::readCopies(QStringList* unreadable) const
{
    std::vector<LeftCopy> copies;
    const QDir dir(folder());
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + Suffix}, QDir::Files);
    for (const QFileInfo& info : files) {
        if (info.absoluteFilePath() == QFileInfo(copyFile_).absoluteFilePath())
            continue;
        std::optional<RecoveryCopy> copy;
        QFile file(info.absoluteFilePath());
        // The size is tested before reading, so an oversized file is not loaded into memory. Like
        // one that fails to open or parse, it is listed as unreadable and left on disk.
        if (info.size() <= MaxCopySize && file.open(QIODevice::ReadOnly))
            copy = parseRecoveryCopy(file.readAll());
        if (copy)
            copies.push_back({info.absoluteFilePath(), *copy});
        else if (unreadable)
            unreadable->append(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    std::stable_sort(copies.begin(), copies.end(), [](const LeftCopy& a, const LeftCopy& b) {
        return a.copy.time > b.copy.time;
    });
    return copies;
}

// Discarded copies are deleted once older than DiscardedDays (8 days old goes, 3 days old stays),
// copies of running processes are left to them, and the rest are queued in left_ for the bar.
void Recovery::findLeftCopies()
{
    if (!QDir(folder()).exists())
        return;
    const QDateTime expired = QDateTime::currentDateTimeUtc().addDays(-DiscardedDays);
    for (LeftCopy& left : readCopies(&unreadable_)) {
        if (left.copy.discarded) {
            if (left.copy.time < expired)
                QFile::remove(left.file);
        } else if (!isRunning(left.copy.process)) {
            left_.push_back(std::move(left));
        }
    }
    if (!left_.empty() || !unreadable_.isEmpty())
        offerNext();
}

void Recovery::openDiscarded()
{
    std::vector<LeftCopy> discarded = readCopies(nullptr);
    discarded.erase(std::remove_if(discarded.begin(), discarded.end(),
                                   [](const LeftCopy& left) { return !left.copy.discarded; }),
                    discarded.end());
    QWidget* window = bar_->window();
    if (discarded.empty()) {
        showMessage(window, QStringLiteral("破棄した変更はありません。"), Caption::Confirm);
        return;
    }
    QStringList names;
    for (const LeftCopy& left : discarded) {
        // The start of the text tells apart copies of one file.
        const QString start = left.copy.text.section(QLatin1Char('\n'), 0, 0).trimmed().left(40);
        names.append(QStringLiteral("%1 %2").arg(describe(left.copy), start));
    }
    QInputDialog dialog(window);
    dialog.setObjectName(QStringLiteral("OpenDiscardedDialog"));
    dialog.setWindowTitle(QStringLiteral("破棄した変更を開く"));
    dialog.setLabelText(QStringLiteral("開く変更:"));
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // By place in the list: two entries may read alike.
    const auto* list = dialog.findChild<QComboBox*>();
    const int chosen = list ? list->currentIndex() : -1;
    if (chosen >= 0 && size_t(chosen) < discarded.size())
        restore(discarded[size_t(chosen)]);
}

// Shows the newest copy left with a count of the others, or the unreadable files alone, or closes
// the bar. The unreadable files are told once, together with the first offer if there is one.
// Restoring and discarding both lead back here.
void Recovery::offerNext()
{
    QString unreadable;
    if (!unreadableTold_ && !unreadable_.isEmpty()) {
        unreadableTold_ = true;
        unreadable = QStringLiteral("読み取れない復元用ファイルがあります（そのまま残してあります）:\n")
            + unreadable_.join(QLatin1Char('\n'));
    }
    if (left_.empty()) {
        if (unreadable.isEmpty()) {
            bar_->dismiss();
            return;
        }
        bar_->showNotice(unreadable, {{QStringLiteral("CloseButton"), QStringLiteral("閉じる"),
                                       [this] { bar_->dismiss(); }}});
        return;
    }
    QString text = QStringLiteral("前回正常に終了しなかったときの編集内容が残っています: %1")
                       .arg(describe(left_.front().copy));
    if (left_.size() > 1)
        text += QStringLiteral("\nほかに %1 件あります。").arg(left_.size() - 1);
    if (!unreadable.isEmpty())
        text += QLatin1Char('\n') + unreadable;
    bar_->showNotice(text, {{QStringLiteral("RestoreButton"), QStringLiteral("復元"), [this] { restoreFirst(); }},
                            {QStringLiteral("DiscardButton"), QStringLiteral("破棄"), [this] { discardFirst(); }}});
}

void Recovery::restoreFirst()
{
    if (left_.empty())
        return;
    if (!restore(left_.front()))
        return;  // the user kept the current document; the offer stands
    // Erased only now, since restore() reads the copy through a reference into left_.
    left_.erase(left_.begin());
    offerNext();
}

bool Recovery::restore(const LeftCopy& left)
{
    if (!area_->settleUnsavedChanges())
        return false;
    document_->replace(left.copy.text, left.copy.format, left.copy.documentPath, true);
    // The text now lives in this process: keep it on disk under this
    // process's copy before the old one goes.
    dirty_ = true;
    // If this write fails the old file stays, so the text remains on disk under one name or the
    // other. The result is true all the same, because the document has been replaced.
    if (writeCopyNow())
        QFile::remove(left.file);
    return true;
}

void Recovery::discardFirst()
{
    if (left_.empty())
        return;
    QFile::remove(left_.front().file);
    left_.erase(left_.begin());
    offerNext();
}
