#pragma once
#include "rules/html_scanner.h"

#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <array>

class DocumentEditor;

// Colours the HTML in an editor as display only: each line's coloured runs
// are kept with the line, never in the text, so what is saved, the modified
// flag and the undo history stay as they are. The editor draws the runs over
// the line's plain layout: a line is laid out and shaped as one piece, as
// without colours, and a change of colours lays nothing out again. The
// colours suit the editor's palette, light or dark, and follow it when it
// changes.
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
    explicit HtmlHighlighter(DocumentEditor* editor);
    ~HtmlHighlighter() override;

    // The format given to one kind of stretch.
    QTextCharFormat kindFormat(HtmlKind kind) const { return formats_[size_t(kind)]; }
    // The runs `line` is drawn with, as last coloured.
    static QList<HtmlRun> shownRuns(const QTextBlock& line);

    // Lines one pass colours at most.
    static constexpr int LinesPerPass = 1000;
    // Lines this long, of text that reads right unshaped (drawsRightUnshaped),
    // are laid out without OpenType shaping, so without kerning or ligatures:
    // Qt shapes the whole line again on every key in it, and past this length
    // that is most of the key's cost. Lines this long are also drawn only
    // where they are in view.
    static constexpr int UnshapedLineLength = 4096;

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
    bool drawLine(QPainter* painter, const QTextBlock& line, const QPointF& offset,
                  const QList<QTextLayout::FormatRange>& selections, const QRect& clip) const;

    std::array<QTextCharFormat, HtmlKindCount> formats_;
    QTextCharFormat unshaped_;  // given to long lines' layouts
    bool dark_ = false;
    int linesLeft_ = -1;  // in the running pass; -1 outside passes: no limit
    // The edit being coloured, [from, to) of the text as it now stands: its
    // lines are drawn anew anyway. -1: no edit.
    int editFrom_ = -1;
    int editTo_ = -1;
    // The first and last line outside the edit whose colours changed in the
    // running pass, by position; -1: none.
    int recolouredFrom_ = -1;
    int recolouredTo_ = -1;
    // Lines still to colour, from the line of the first cursor through the
    // line of the second and on while states change; null when none.
    QTextCursor pendingFirst_;
    QTextCursor pendingLast_;
    QTimer idle_;
    QPointer<DocumentEditor> editor_;
};
