// New, open, save, save as, exit and the change prompt on closing.
#include "app/Unit1.h"

#include "app/start_document.h"
#include "editor/document.h"
#include "editor/editor_area.h"
#include "insert/message_box.h"
#include "rules/file_names.h"
#include "safeguards/file_watch.h"
#include "texttools/text_tools.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Where a dialog starts: the document's own file, or nothing chosen.
void presetDialog(QFileDialog* dialog, const QString& documentPath)
{
    if (documentPath.isEmpty()) {
        // selectFile() ignores an empty name and would leave the last one
        // offered; so the file views and the name field are cleared here.
        for (const char* view : {"listView", "treeView"}) {
            if (auto* files = dialog->findChild<QAbstractItemView*>(QLatin1String(view)))
                files->clearSelection();
        }
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->clear();
        return;
    }
    const QFileInfo info(documentPath);
    dialog->setDirectory(info.absolutePath());
    dialog->selectFile(info.absoluteFilePath());
}

// The name chosen in a dialog after the ".html" rule, or empty when cancelled.
QString chooseName(QFileDialog* dialog, const QString& documentPath)
{
    presetDialog(dialog, documentPath);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return withHtmlExtension(dialog->selectedFiles().constFirst());
}

} // namespace

SaveOutcome TForm1::writeChecked(const QString& path, const std::function<WriteResult()>& write, bool ofDocument)
{
    if (!mayOverwrite(this, *document_, path))
        return SaveOutcome::Cancelled;
    WriteResult written = write();
    if (ofDocument && written.status == WriteStatus::Unencodable) {
        const std::optional<WriteResult> again = textTools_->offerReferences(written, write);
        if (!again)
            return SaveOutcome::Cancelled;
        written = *again;
    }
    if (!written.ok()) {
        showMessage(this, written.error, Caption::WriteError, MessageButtons::Ok, written.details);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Written;
}

bool TForm1::saveDocument()
{
    if (DocumentPath().isEmpty())
        return saveDocumentAs();
    return writeChecked(DocumentPath(), [this] { return document_->save(); }, true) == SaveOutcome::Written;
}

bool TForm1::saveDocumentAs()
{
    QFileDialog* dialog = SaveDialog1();
    const QString name = chooseName(dialog, DocumentPath());
    if (name.isEmpty())
        return false;
    // The dialog asked about the name as typed; ".html" may have turned it
    // into another file that exists.
    const QString typed = dialog->selectedFiles().constFirst();
    if (name != typed && QFileInfo::exists(name)) {
        const QString question =
            QStringLiteral("%1 は既に存在します。\n上書きしますか？").arg(QFileInfo(name).fileName());
        if (!showMessage(this, question, Caption::Confirm, MessageButtons::OkCancel))
            return false;
    }
    return writeChecked(name, [this, name] { return document_->saveAs(name); }, true) == SaveOutcome::Written;
}

SaveOutcome TForm1::saveNewFile(const QString& text)
{
    // Neither name nor filter is preset: the dialog offers what it last held.
    QFileDialog* dialog = SaveDialog1();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return SaveOutcome::Cancelled;
    // The name as chosen: the ".html" rule is the document's, not this file's.
    const QString path = dialog->selectedFiles().constFirst();
    return writeChecked(path, [&] { return writeDocumentFile(path, text, FileFormat()); });
}

EditorArea::Unsaved TForm1::askToSaveChanges()
{
    if (!Modified())
        return EditorArea::Unsaved::Kept;
    switch (askOkCancel(this, QStringLiteral("ファイルが変更されています。\n保存しますか？"), Caption::Confirm)) {
    case Answer::Ok:
        // A save that was asked for and did not happen stops the command.
        return saveDocument() ? EditorArea::Unsaved::Kept : EditorArea::Unsaved::Stop;
    case Answer::Cancel:
        return EditorArea::Unsaved::Discarded;
    case Answer::Dismissed:
        break;
    }
    // Escape or the close box is no answer to throw work away on.
    return EditorArea::Unsaved::Stop;
}

void TForm1::New1Click(QObject*)
{
    if (!area_->settleUnsavedChanges())
        return;
    const ReadResult read = readTemplate();
    if (read.ok()) {
        document_->newDocument(read.text, read.format);
    } else {
        if (shouldReportTemplate(read))
            showMessage(this, read.error, Caption::ReadError);
        document_->newDocument(DefaultDocument(), FileFormat());
    }
}

void TForm1::Open1Click(QObject*)
{
    if (!area_->settleUnsavedChanges())
        return;
    const QString name = chooseName(OpenDialog1(), DocumentPath());
    if (name.isEmpty())
        return;
    const ReadResult read = openDocument(name);
    if (!read.ok()) {
        const QString message = read.status == ReadStatus::CannotOpen
            ? QStringLiteral("ファイルがありません。")
            : read.error;
        showMessage(this, message, Caption::ReadError);
    }
}

ReadResult TForm1::openDocument(const QString& path)
{
    return document_->load(path);
}

void TForm1::Save2Click(QObject*)
{
    saveDocument();
}

void TForm1::Save1Click(QObject*)
{
    saveDocumentAs();
}

void TForm1::Exit1Click(QObject*)
{
    close();
}

bool TForm1::FormClose()
{
    return area_->settleUnsavedChanges(EditorArea::Leaving::Exit);
}

// The usual keys of the file commands: window commands that run the menu
// items, and so their handlers, prompts and dialogs.
void TForm1::addFileShortcuts()
{
    const struct {
        const char* command;
        const char* item;
        QString text;
        QKeySequence keys;
    } fileKeys[] = {
        {"ShortcutNew", "New1", QStringLiteral("新規作成"), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"ShortcutOpen", "Open1", QStringLiteral("開く"), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ShortcutSave", "Save2", QStringLiteral("上書き保存"), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"ShortcutSaveAs", "Save1", QStringLiteral("名前を付けて保存"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"ShortcutExit", "Exit1", QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& key : fileKeys) {
        QAction* item = findChild<QAction*>(QLatin1String(key.item), Qt::FindDirectChildrenOnly);
        connect(area_->addCommand(QLatin1String(key.command), key.text, key.keys), &QAction::triggered,
                item, &QAction::trigger);
    }
}
