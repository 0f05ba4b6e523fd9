#pragma once
#include "rules/document_file.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class Document;
class QTemporaryDir;
class QWidget;

// Where relative names in the document point: its folder, or the current
// folder for a document without a file.
QUrl documentFolderUrl(const Document& document);

// Hands pages and links to the user's browser. A saved document is opened
// from its file; anything else goes through a copy in a folder of our own
// under the temporary location, never beside the user's files; the copy
// reads pictures and style sheets from the document's folder.
class BrowserOpener : public QObject
{
    Q_OBJECT
public:
    // `parent` is the window that reports failures.
    BrowserOpener(QWidget* parent, const Document* document);
    ~BrowserOpener() override;

    // Opens the document as it stands in the editor. Returns whether a
    // browser started.
    bool openDocument();
    // Opens a link; failures are reported like the document's.
    bool openLink(const QUrl& url);

    // Who starts the browser: QDesktopServices::openUrl unless replaced.
    using UrlOpener = std::function<bool(const QUrl&)>;
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

    // The folder of the copies; empty until the first copy is written.
    QString copyFolder() const;

private:
    // Writes the copy; an empty result means it failed and was reported.
    QString writeCopy();
    // `shown` names what is opened in the failure message.
    bool open(const QUrl& url, const QString& shown);
    // The document as the user knows it: its file, or untitled.
    QString documentName() const;

    QWidget* window_;
    const Document* document_;
    UrlOpener opener_;
    // Made on first use and removed with the program.
    std::unique_ptr<QTemporaryDir> copies_;
};
