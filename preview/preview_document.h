#pragma once
#include <QList>
#include <QTextDocument>
#include <QUrl>

// Whether the preview may read `url`: a file on this machine. The document's
// base URL has already made relative names absolute; a file URL with a host
// names a share on another machine, which is network too.
bool isLocalResource(const QUrl& url);

// A page for the preview. It reads pictures and style sheets from the
// user's disk only, on whatever thread it is parsed or laid out: a page
// under edit must not reach out to the network, nor tell a server that it
// is being written.
class PreviewDocument : public QTextDocument
{
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

    struct Request {
        QUrl url;
        bool served = false;
    };
    // Every resource the page asked for, in order: style sheets and
    // backgrounds while parsing, pictures while laying out and drawing.
    const QList<Request>& requests() const { return requests_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QList<Request> requests_;
};
