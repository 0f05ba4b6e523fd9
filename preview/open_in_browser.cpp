/*
 * Opens a document or a link through one replaceable function. openDocument() chooses between the
 * file on disk and a copy from writeCopy(); that choice and openLink() both end in open(), which
 * reports a browser that did not start. writeCopy() reports its own failures, so openDocument()
 * just returns false after an empty path. The copies share one folder, which is removed along with
 * this object.
 */
#include "preview/open_in_browser.h"

#include "editor/document.h"
#include "insert/message_box.h"
#include "rules/base_href.h"
#include "rules/file_names.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

QUrl documentFolderUrl(const Document& document)
{
    const QString path = document.path();
    const QString folder = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
    // The closing slash matters: resolving a relative name replaces whatever follows the last
    // slash of the base. With /home/site/ the name a.png gives /home/site/a.png, without it
    // /home/a.png.
    return QUrl::fromLocalFile(QDir(folder).absolutePath() + QLatin1Char('/'));
}

BrowserOpener::BrowserOpener(QWidget* parent, const Document* document)
    : QObject(parent)
    , window_(parent)
    , document_(document)
    , opener_(&QDesktopServices::openUrl)
{
    setObjectName(QStringLiteral("BrowserOpener"));
}

// Defined here because the unique_ptr needs the complete QTemporaryDir, which the header only
// declares.
BrowserOpener::~BrowserOpener() = default;

QString BrowserOpener::copyFolder() const
{
    return copies_ ? copies_->path() : QString();
}

bool BrowserOpener::openDocument()
{
    const QString path = document_->path();
    // The file on disk is the page only while the editor matches it.
    if (!path.isEmpty() && !document_->isModified() && QFileInfo(path).isFile())
        return open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), documentName());
    const QString copy = writeCopy();
    if (copy.isEmpty())
        return false;
    return open(QUrl::fromLocalFile(copy), documentName());
}

bool BrowserOpener::openLink(const QUrl& url)
{
    return open(url, url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
}

QString BrowserOpener::documentName() const
{
    const QString path = document_->path();
    return path.isEmpty() ? QStringLiteral("無題") : QDir::toNativeSeparators(path);
}

QString BrowserOpener::writeCopy()
{
    // The bytes a save would write, so the browser reads the page's own
    // encoding declaration against matching bytes.
    // Relative pictures and style sheets are read from the document's
    // folder, not from the copy's.
    const QString page = withBaseHref(document_->text(),
                                      documentFolderUrl(*document_).toString(QUrl::FullyEncoded));
    // Encoding comes before any work on disk, so text that cannot be encoded leaves no folder or
    // file behind.
    const EncodeResult encoded = encodeDocument(page, document_->format());
    if (!encoded.ok) {
        showMessage(window_, encoded.error, Caption::WriteError);
        return {};
    }
    if (!copies_) {
        // QTemporaryDir makes the folder readable by its owner alone.
        auto dir = std::make_unique<QTemporaryDir>(
            QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                .filePath(QStringLiteral("pelto-XXXXXX")));
        if (!dir->isValid()) {
            showMessage(window_,
                        QStringLiteral("一時フォルダを作成できません。\n%1").arg(dir->errorString()),
                        Caption::WriteError);
            return {};
        }
        // Kept only once it is known to be valid, so a failed attempt is tried afresh next time.
        copies_ = std::move(dir);
    }
    // The document's own name keeps the browser's tab recognisable.
    const QString name = document_->path().isEmpty()
        ? QStringLiteral("untitled.html")
        : withHtmlExtension(QFileInfo(document_->path()).fileName());
    // The same document name gives the same path, so a new copy replaces the previous one.
    const QString path = QDir(copies_->path()).filePath(name);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it in commit(). If a step fails, an earlier
    // copy of that name stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded.bytes) != encoded.bytes.size()
        || !file.commit()) {
        showMessage(window_,
                    QStringLiteral("%1 の一時コピーを書き込めません。\n%2")
                        .arg(documentName(), file.errorString()),
                    Caption::WriteError);
        return {};
    }
    return path;
}

bool BrowserOpener::open(const QUrl& url, const QString& shown)
{
    // The function must not be empty: calling an empty std::function throws.
    if (opener_(url))
        return true;
    showMessage(window_, QStringLiteral("ブラウザを起動できませんでした。\n%1").arg(shown),
                Caption::Confirm);
    return false;
}
