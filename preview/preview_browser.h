#pragma once
#include <QList>
#include <QTextBrowser>
#include <QUrl>

// The preview's view of a page. It reads pictures and style sheets from the
// user's disk only: a page under edit must not reach out to the network, nor
// tell a server that it is being written.
class PreviewBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit PreviewBrowser(QWidget* parent = nullptr);

    struct Request {
        QUrl url;
        bool served = false;
    };
    // Every resource the page asked for since the last clear, in order.
    const QList<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QList<Request> requests_;
};
