#pragma once
#include <QPlainTextEdit>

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
