#pragma once
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTextLayout>

#include <functional>
#include <utility>

// The editor pane: plain text, no wrapping, and a hard limit on the length of
// the document so that neither typing nor pasting can pass it.
class DocumentEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit DocumentEditor(QWidget* parent = nullptr);

    // Characters in the document, a line break counting as one.
    int length() const;
    // Whether replacing the selection by `added` characters stays in bounds.
    bool fits(int added) const;
    // Called inside an edit block, before it ends: what is typed next becomes
    // an undo step of its own instead of being undone together with the block.
    void closeUndoStep();
    // Undoes the last change. An undo changes the text, so the document is
    // modified afterwards, also where it is back to the text last saved.
    void undoChange();
    // Marks in the text (extra selections) kept per feature, so that one
    // feature's marks leave the others' standing.
    void setMarks(const QObject* owner, const QList<QTextEdit::ExtraSelection>& marks);
    // Room at the editor's left for a feature's widget (line numbers).
    void setLeftMargin(int width) { setViewportMargins(width, 0, 0, 0); }

    // Draws a line in the editor's place, for a feature that shows more than
    // the plain text (colours of its own): given the painter, the line, the
    // point its layout is drawn from, what the editor draws over the text
    // (selections, marks, the overwrite cursor) and the clip. Returns false
    // to leave the line to the editor. The painter is used while `owner`
    // lives; without one the editor draws all.
    using LinePainter = std::function<bool(QPainter*, const QTextBlock&, const QPointF&,
                                           const QList<QTextLayout::FormatRange>&, const QRect&)>;
    void setLinePainter(const QObject* owner, LinePainter painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QList<std::pair<const QObject*, QList<QTextEdit::ExtraSelection>>> marks_;
    bool settingMarks_ = false;  // Qt is taking them
    bool marksChanged_ = false;  // meanwhile
    QPointer<const QObject> painterOwner_;
    LinePainter linePainter_;
};
