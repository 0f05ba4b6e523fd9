#pragma once
#include "app/open_in_browser.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

class PreviewBrowser;
class QAction;
class QMainWindow;
class QPlainTextEdit;
class QScrollBar;
class QSplitter;

// The live preview beside the editor and the "open in browser" command.
// It puts itself into the window: a splitter takes the editor's place with
// the editor on its left and the preview, hidden at first, on its right; a
// toggle (F12) and "open in browser" (Shift+F12) are window actions, and a
// button in the status bar carries both. Nothing of it is stored.
class PreviewPane : public QObject
{
    Q_OBJECT
public:
    PreviewPane(QMainWindow* window, QPlainTextEdit* editor, DocumentFactsSource facts);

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

    QPlainTextEdit* editor_;
    DocumentFactsSource facts_;
    BrowserOpener* opener_;
    QSplitter* splitter_ = nullptr;
    QWidget* side_ = nullptr;
    PreviewBrowser* view_ = nullptr;
    QAction* toggle_ = nullptr;
    QTimer pending_;
    bool stale_ = true;
    bool sized_ = false;
    double downAt_ = 0;
    double acrossAt_ = 0;
    bool refreshing_ = false;  // the page is being replaced
    bool holding_ = false;     // scroll moves are ours, not the reader's
};
