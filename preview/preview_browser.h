#pragma once
#include "preview/preview_document.h"

#include <QList>
#include <QTextBrowser>

class QTimer;

// The preview's view of its pages.
class PreviewBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit PreviewBrowser(QWidget* parent = nullptr);

    // Every resource the page shown asked for, in order.
    const QList<PreviewDocument::Request>& requests() const;

    // Shows `page`, a document with no parent that lives on this thread, in
    // place of the page before, which goes. The page is laid out a slice per
    // event, so that keys wait at most a slice; meanwhile the view keeps
    // showing the page before (if it has shown one), and pageLaidOut()
    // follows once the page is whole.
    void showPage(PreviewDocument* page);
    bool isLayingOut() const { return !whole_; }
    // The page being laid out is out of date: its slices wait for the next
    // page, and meanwhile keys wait for none.
    void holdLayout();

Q_SIGNALS:
    void pageLaidOut();

private:
    void layOutSlice();

    QTimer* slices_;
    QObject* lazyTimerStop_;  // keeps Qt's own layout steps, which grow to 200000 characters, away
    int laidOutTo_ = 0;       // of the page, at `laidOutSize_`
    QSizeF laidOutSize_;
    bool whole_ = true;       // the page is laid out to its end
    bool shownPage_ = false;  // a page of ours has been drawn
};
