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

// Hands pages and links to the user's browser. A saved document is opened
// from its file; anything else goes through a copy in a folder of our own
// under the temporary location, never beside the user's files.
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
    bool open(const QUrl& url);

    QWidget* window_;
    const Document* document_;
    UrlOpener opener_;
    // Made on first use and removed with the program.
    std::unique_ptr<QTemporaryDir> copies_;
};
