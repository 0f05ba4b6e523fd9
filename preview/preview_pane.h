#pragma once
#include "preview/open_in_browser.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

class Document;
class EditorArea;
class PreviewBrowser;
class QAction;
class QLabel;
class QScrollBar;

// The live preview beside the editor and the "open in browser" command:
// a side pane of the editor area, hidden at first; a toggle (F12) and "open
// in browser" (Shift+F12) are window commands, and a button leftmost in the
// status bar carries both. The page follows the editor's caret. Nothing of
// it is stored.
class PreviewPane : public QObject
{
    Q_OBJECT
public:
    explicit PreviewPane(EditorArea* area);

    // Quiet time after the last change before the preview catches up.
    static constexpr int UpdateDelayMs = 300;

    bool isShown() const;
    void setShown(bool shown);
    // Renders the editor's text now.
    void refresh();
    // Where relative names in the page point: the document's folder, or the
    // current folder for a document without a file.
    QUrl baseUrl() const;

    PreviewBrowser* view() const { return view_; }
    BrowserOpener* opener() const { return opener_; }

private:
    void documentChanged();
    void followLink(const QUrl& url);
    // Follows where the reader is in the page, as a fraction of its range.
    void keepFraction(QScrollBar* bar, double* at);
    // Finds where the place marks of the last refresh ended up in the page.
    void findMarks();
    void caretMoved();
    // Scrolls the page to the caret's place, unless it is in view already.
    void showCaretPlace();
    // Where in the page the caret is, by the marks; -1 for nowhere.
    int caretPlace() const;

    EditorArea* area_;
    Document* document_;
    BrowserOpener* opener_;
    QWidget* side_ = nullptr;
    QLabel* note_ = nullptr;  // only for a page with frames
    PreviewBrowser* view_ = nullptr;
    QAction* toggle_ = nullptr;
    QTimer* pending_;  // `PreviewTimer`: runs out UpdateDelayMs after the last change
    bool stale_ = true;
    double downAt_ = 0;
    double acrossAt_ = 0;
    bool refreshing_ = false;  // the page is being replaced
    bool holding_ = false;     // scroll moves are ours, not the reader's
    QList<qsizetype> marks_;   // in the text of the last refresh
    qsizetype textLength_ = 0;  // of that text
    QList<int> markPlaces_;    // in the page; -1 where a mark was lost
    int followedBlock_ = -1;   // of the page, where the caret was shown last
    bool caretShown_ = false;      // the caret's place was brought into view since the reader scrolled
    bool followingCaret_ = false;  // scroll moves are ours, to show the caret's place
};
