#pragma once
#include "preview/open_in_browser.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <memory>

class Document;
class EditorArea;
class PreviewBrowser;
class PreviewBuilder;
struct PreviewBuild;
class QAction;
class QLabel;
class QScrollBar;

// The live preview beside the editor and the "open in browser" command:
// a side pane of the editor area, hidden at first; a toggle (F12) and "open
// in browser" (Shift+F12) are window commands, and a button leftmost in the
// status bar carries both. The page follows the editor's caret. Nothing of
// it is stored. Pages are made on a thread of their own and laid out a
// slice at a time, so the keyboard never waits for a refresh; the view is
// made when the pane is first shown.
class PreviewPane : public QObject
{
    Q_OBJECT
public:
    explicit PreviewPane(EditorArea* area);

    // Quiet time after the last change before the preview catches up.
    static constexpr int UpdateDelayMs = 300;

    bool isShown() const;
    void setShown(bool shown);
    // Starts rendering the editor's text now; pageShown() follows, unless
    // the text changes first (then the next refresh shows it).
    void refresh();
    // The view shows the editor's text as it stands, laid out.
    bool isCurrent() const;
    // Where relative names in the page point: the document's folder, or the
    // current folder for a document without a file.
    QUrl baseUrl() const;

    // Null until the pane is first shown.
    PreviewBrowser* view() const { return view_; }
    BrowserOpener* opener() const { return opener_; }

Q_SIGNALS:
    // A page of the editor's text is in the view, laid out.
    void pageShown();

private:
    void makeView();
    void documentChanged();
    void takePage(const std::shared_ptr<PreviewBuild>& page);
    void pageLaidOut();
    void followLink(const QUrl& url);
    // Follows where the reader is in the page, as a fraction of its range.
    void keepFraction(QScrollBar* bar, double* at);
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
    PreviewBuilder* builder_ = nullptr;
    QTimer* pending_;  // `PreviewTimer`: runs out UpdateDelayMs after the last change
    int revision_ = 0;          // counts changes to the text and to its base
    int startedRevision_ = -1;  // of the last page started
    int shownRevision_ = -1;    // of the page in the view
    bool again_ = false;        // a refresh waits for the build under way
    double downAt_ = 0;
    double acrossAt_ = 0;
    bool refreshing_ = false;  // the page is being replaced
    bool holding_ = false;     // scroll moves are ours, not the reader's
    QList<qsizetype> marks_;   // in the text of the page in the view
    qsizetype textLength_ = 0;  // of that text
    QList<int> markPlaces_;    // in the page; -1 where a mark was lost
    int followedBlock_ = -1;   // of the page, where the caret was shown last
    bool caretShown_ = false;      // the caret's place was brought into view since the reader scrolled
    bool followingCaret_ = false;  // scroll moves are ours, to show the caret's place
};
