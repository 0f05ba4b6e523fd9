// The two guards against lost work: changes made to the file by other
// programs, and recovery copies of unsaved text.
#include "app/Unit1.h"

#include "app/document_editor.h"
#include "app/file_watch.h"
#include "insert/message_box.h"
#include "app/notice_bar.h"
#include "app/recovery.h"

#include <QVBoxLayout>

void TForm1::addSafeguards(QVBoxLayout* layout)
{
    auto* area = new NoticeArea(layout->parentWidget());
    layout->addWidget(area);

    // Both guards watch the same document, and each gets its own bar in the shared area.
    fileWatch_ = new FileWatch(RichEdit1->document(), area->addBar(QStringLiteral("FileChangeBar")), this);
    connect(fileWatch_, &FileWatch::reloadRequested, this, [this](const QString& path) {
        const ReadResult read = openDocument(path);
        if (!read.ok())
            showMessage(this, read.error, Caption::ReadError);
    });

    Recovery::Hooks hooks;
    // The hooks ask the window at the time of each call, so they give the current path and format,
    // not those of start-up.
    hooks.documentPath = [this] { return DocumentPath(); };
    hooks.documentFormat = [this] { return documentFormat_; };
    hooks.restore = [this](const RecoveryCopy& copy) { return restoreRecovered(copy); };
    recovery_ = new Recovery(RichEdit1->document(), area->addBar(QStringLiteral("RecoveryBar")),
                             std::move(hooks), this);
    recovery_->offerLeftCopiesLater();
}

bool TForm1::restoreRecovered(const RecoveryCopy& copy)
{
    // Asked before anything is replaced: on false the current document, its path and its watch
    // stay untouched.
    if (!askToSaveChanges())
        return false;
    setDocument(copy.text, copy.format);
    setDocumentPath(copy.documentPath);
    // The watch has to follow the path just set, or it would still report on the previous
    // document's file.
    fileWatch_->track(copy.documentPath);
    // The text came from a recovery copy, not from the file at that path, so it counts as unsaved.
    setModified(true);
    return true;
}
