#pragma once
#include "editor/document.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class DocumentEditor;
class NoticeArea;
class NoticeBar;
class QAction;
class QSplitter;
class QStatusBar;
class QVBoxLayout;

// The part of the window below the palette, and the one place features plug
// into: the editor showing the document, notice bars above it, panes beside
// it, bars below it, items in the window's status bar and window commands.
// Where a feature's widget stands follows from what it asks for here, never
// from the order in which features are made.
class EditorArea : public QWidget
{
    Q_OBJECT
public:
    // Status items go into `statusBar`, the window's.
    EditorArea(QStatusBar* statusBar, QWidget* parent);

    Document* document() const { return document_; }
    DocumentEditor* editor() const { return editor_; }

    // A bar above the editor, hidden until it has something to say; bars
    // stand top to bottom in the order they were added.
    NoticeBar* addNoticeBar(const QString& objectName);

    // A pane beside the editor, hidden at first. One side pane shows at a
    // time: showing one hides the one shown before. The first pane shown
    // gets half the width.
    void addSidePane(QWidget* pane);
    void showSidePane(QWidget* pane, bool shown);

    // A bar below the editor, across the area; it takes room while shown.
    void addBottomBar(QWidget* bar);

    // Status items stand left to right by `place`, lowest first; the
    // document's own (caret, line breaks, encoding) use 100 and up.
    void addStatusItem(QWidget* item, int place);

    // A window command: in no menu, reached by its shortcut and listed in
    // commands() (for a command palette), in the order added.
    QAction* addCommand(const QString& objectName, const QString& text, const QKeySequence& shortcut);
    const QList<QAction*>& commands() const { return commands_; }

    // What the question about unsaved changes came to: saved or nothing to
    // save, thrown away, or stop the command and keep the document as it is.
    enum class Unsaved { Kept, Discarded, Stop };
    // Why the document is given up: another takes its place, or the window closes.
    enum class Leaving { Replace, Exit };
    // The question New, Open and Exit ask, for a feature about to replace the
    // document too. False: the user keeps the document as it is.
    bool settleUnsavedChanges(Leaving why = Leaving::Replace);
    void setUnsavedChangesPrompt(std::function<Unsaved()> prompt) { prompt_ = std::move(prompt); }

    // The document and the caret, as a whole, to be put back later.
    DocumentState state() const;
    void restore(const DocumentState& state);

Q_SIGNALS:
    // The user chose to throw the document's changes away; `state` is what
    // was thrown away, taken before anything replaced it.
    void changesDiscarded(const DocumentState& state, Leaving why);
    // A side pane was shown or hidden, by its own feature or by another.
    void sidePaneShown(QWidget* pane, bool shown);

private:
    QVBoxLayout* layout_ = nullptr;
    NoticeArea* notices_ = nullptr;
    DocumentEditor* editor_ = nullptr;
    Document* document_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QList<std::pair<int, QWidget*>> statusItems_;  // by place
    QList<QAction*> commands_;
    std::function<Unsaved()> prompt_;
    bool sized_ = false;
};
