// The path chooser as the link, image and background commands use it.
#include "app/Unit1.h"

#include "app/forms.h"
#include "insert/Unit4.h"
#include "insert/message_box.h"
#include "rules/relative_path.h"

#include <QDir>
#include <QFileInfo>

namespace {

// What has gone from the disk of the document's folder and file, as a
// message naming it; empty when both are there.
QString missingDocumentMessage(const QString& documentPath)
{
    const QFileInfo document(documentPath);
    const QString folder = document.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("フォルダが見つかりません。\n%1").arg(QDir::toNativeSeparators(folder));
    if (!document.exists())
        return QStringLiteral("ファイルが見つかりません。\n%1").arg(QDir::toNativeSeparators(documentPath));
    return {};
}

} // namespace

TForm1::PathChoice TForm1::ChoosePath()
{
    if (DocumentPath().isEmpty()) {
        showMessage(this, QStringLiteral("ファイルの場所が不明です。\n保存してください。"),
                    Caption::StructureError);
        Save1Click(this);
        if (DocumentPath().isEmpty())
            return {PathOutcome::Cancelled, {}};
    }
    const QString document = completedDocumentPath(DocumentPath());
    const QString missing = missingDocumentMessage(document);
    if (!missing.isEmpty()) {
        showMessage(this, missing, Caption::StructureError);
        return {PathOutcome::Stopped, {}};
    }

    FormLink->setFileName(document);
    if (FormLink->exec() != QDialog::Accepted)
        return {PathOutcome::Cancelled, {}};
    if (FormLink->typedPathChosen())
        return {PathOutcome::Chosen, FormLink->typedPath()};
    return {PathOutcome::Chosen, RelativePath(document, FormLink->fileName())};
}
