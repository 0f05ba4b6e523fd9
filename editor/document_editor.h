#pragma once
#include <QList>
#include <QPlainTextEdit>
#include <QTextEdit>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QList<std::pair<const QObject*, QList<QTextEdit::ExtraSelection>>> marks_;
};
