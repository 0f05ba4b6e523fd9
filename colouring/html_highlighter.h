#pragma once
#include "rules/html_scanner.h"

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTimer>

#include <array>

#include <QPlainTextEdit>

// Colours the HTML in an editor as display only: the formats live in the
// lines' layouts, never in the text, so what is saved, the modified flag and
// the undo history stay as they are. Its colours suit the editor's palette,
// light or dark, and follow it when it changes.
//
// An edit colours its lines at once, and the lines below it for as long as
// their state changes. A change of more lines than one pass takes (a large
// insertion, a new document, a comment opened above many lines) colours one
// pass at once and the rest a pass at a time whenever the program is idle.
class HtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    // Attaches to `editor`'s document for the editor's lifetime.
    explicit HtmlHighlighter(QPlainTextEdit* editor);
    ~HtmlHighlighter() override;

    // The format given to one kind of stretch.
    QTextCharFormat kindFormat(HtmlKind kind) const { return formats_[size_t(kind)]; }

    // Lines one pass colours at most.
    static constexpr int LinesPerPass = 1000;

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseColours(bool dark);
    void colourChange(int from, int charsRemoved, int charsAdded);
    void colourLater(const QTextBlock& first, const QTextBlock& last);
    void colourPending();
    // One pass of Qt's own colouring over a span, continued while states change.
    void colour(int from, int charsRemoved, int charsAdded);

    std::array<QTextCharFormat, HtmlKindCount> formats_;
    bool dark_ = false;
    int linesLeft_ = -1;  // in the running pass; -1 outside passes: no limit
    // Lines still to colour, from the line of the first cursor through the
    // line of the second and on while states change; null when none.
    QTextCursor pendingFirst_;
    QTextCursor pendingLast_;
    QTimer idle_;
    QPointer<QPlainTextEdit> editor_;
};
