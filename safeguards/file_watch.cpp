#include "safeguards/file_watch.h"

#include "editor/document.h"
#include "editor/editor_area.h"
#include "editor/notice_bar.h"
#include "insert/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {
// Lets a burst of signals (a save is several) settle into one look at the disk.
constexpr int SettleMs = 150;
}

bool mayOverwrite(QWidget* parent, const Document& document, const QString& path)
{
    if (document.path().isEmpty())
        return true;
    const QString watched = QFileInfo(document.path()).absoluteFilePath();
    const QFileInfo target(path);
    if (target.absoluteFilePath() != watched)
        return true;
    // A folder or device in the file's place is never overwritten: the save
    // refuses it with its own message, so asking would only mislead.
    if (target.exists() && !target.isFile())
        return true;
    // A file the document never read: the text in the editor is not its content.
    const DiskRecord& record = document.diskRecord();
    if (record.exists && record.hash.isEmpty() && target.exists()) {
        return showMessage(parent,
                           QStringLiteral("%1 は読み込めなかったファイルです。\n上書きしますか？")
                               .arg(QDir::toNativeSeparators(path)),
                           Caption::Confirm, MessageButtons::OkCancel);
    }
    if (unchangedSince(document.diskRecord(), watched))
        return true;
    return showMessage(parent,
                       QStringLiteral("%1 は他のプログラムによって変更されています。\n上書きしますか？")
                           .arg(QDir::toNativeSeparators(path)),
                       Caption::Confirm, MessageButtons::OkCancel);
}

FileWatch::FileWatch(EditorArea* area)
    : QObject(area)
    , document_(area->document())
    , bar_(area->addNoticeBar(QStringLiteral("FileChangeBar")))
    , watcher_(new QFileSystemWatcher(this))
    , settle_(new QTimer(this))
{
    setObjectName(QStringLiteral("FileWatch"));
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    connect(settle_, &QTimer::timeout, this, &FileWatch::check);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { scheduleCheck(true); });
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { scheduleCheck(false); });
    // Whether the bar may offer to reload depends on unsaved changes.
    connect(document_, &Document::modificationChanged, this, [this] {
        if (!bar_->isHidden() && noticed_)
            showChange();
    });
    // Whatever pelto read or wrote is the file as the user knows it.
    connect(document_, &Document::textReplaced, this, &FileWatch::track);
    connect(document_, &Document::saved, this, &FileWatch::track);
    connect(document_, &Document::pathChanged, this, &FileWatch::track);
    track();
}

bool FileWatch::checkPending() const
{
    return settle_->isActive();
}

void FileWatch::track()
{
    const QString path = document_->path();
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    settle_->stop();
    checkBytes_ = false;
    noticed_ = false;
    bar_->dismiss();
    path_ = path;
    absolute_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    seen_ = document_->diskRecord();
    if (absolute_.isEmpty())
        return;
    const QString folder = QFileInfo(absolute_).absolutePath();
    if (QFileInfo::exists(folder))
        watcher_->addPath(folder);
    watchAgain();
    // A change made before the watch was in place (another program's file
    // put there while pelto saved) sends no signal: look now.
    if (!sameStat(seen_, statFile(absolute_)))
        scheduleCheck(true);
}

void FileWatch::scheduleCheck(bool bytesToo)
{
    checkBytes_ = checkBytes_ || bytesToo;
    settle_->start();
}

// A replace by rename drops the watch on the old file; a file that comes
// back after being deleted must be watched again too.
void FileWatch::watchAgain()
{
    // A file this user may not read cannot be watched either.
    if (!absolute_.isEmpty() && !watcher_->files().contains(absolute_) && QFileInfo(absolute_).isReadable())
        watcher_->addPath(absolute_);
}

void FileWatch::check()
{
    if (absolute_.isEmpty())
        return;
    watchAgain();
    const DiskRecord seen = statFile(absolute_);
    const bool bytesToo = checkBytes_;
    checkBytes_ = false;
    if (sameStat(seen_, seen) && !bytesToo)
        return;  // another file in the folder, or pelto's own save
    const DiskRecord now = seen.exists ? recordFile(absolute_) : seen;
    if (sameContents(document_->diskRecord(), now)) {
        // Touched, or put back as it was: nothing to tell.
        seen_ = now;
        if (noticed_) {
            noticed_ = false;
            bar_->dismiss();
        }
        return;
    }
    // Other files coming and going in the folder must not bring back a bar
    // the user has already answered.
    if (noticed_ && sameStat(noticedState_, now) && sameContents(noticedState_, now))
        return;
    noticed_ = true;
    noticedState_ = now;
    showChange();
}

void FileWatch::showChange()
{
    const QString name = QDir::toNativeSeparators(path_);
    const bool vanished = !noticedState_.exists;
    const QString text = vanished
        ? QStringLiteral("%1 は他のプログラムによって削除されました。").arg(name)
        : QStringLiteral("%1 は他のプログラムによって変更されました。").arg(name);
    if (document_->isModified()) {
        // Reloading would throw the user's edits away: only say it.
        bar_->showNotice(text + QStringLiteral("\n編集中の内容はまだ保存されていません。"));
        return;
    }
    QList<NoticeBar::Action> actions;
    if (!vanished) {
        actions.append({QStringLiteral("ReloadButton"), QStringLiteral("再読み込み"),
                        [this] { reload(); }});
    }
    actions.append({QStringLiteral("IgnoreButton"), QStringLiteral("無視"), [this] { bar_->dismiss(); }});
    bar_->showNotice(text, actions);
}

void FileWatch::reload()
{
    const ReadResult read = document_->load(path_);
    if (!read.ok())
        showMessage(bar_->window(), read.error, Caption::ReadError);
}
