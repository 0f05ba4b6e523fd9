#pragma once
#include <QObject>

class DocumentEditor;
class QKeyEvent;
class QTextCursor;

// Indentation at the keyboard. Enter keeps the leading tabs and spaces of
// the line it splits; Tab on a selection across lines indents each line by a
// tab, Shift+Tab takes one tab or up to eight spaces from each line (from the
// caret's line without such a selection). Each is one undo step. Tab within
// a line is left to the editor.
class IndentKeys : public QObject
{
    Q_OBJECT
public:
    explicit IndentKeys(DocumentEditor* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool breakLine(QKeyEvent* event);
    // Indents (by a tab) or unindents every line the selection touches.
    void shiftLines(bool indent);

    DocumentEditor* editor_;
};
