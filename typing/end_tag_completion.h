#pragma once
#include <QObject>

class DocumentEditor;

// Typing "/" straight after "<" completes the end tag of the element open
// there ("</B>" after "<B>..."), with the caret after its ">". The key
// itself is the editor's; the completion follows it as an undo step of its
// own, so one undo leaves the "</" typed.
class EndTagCompletion : public QObject
{
    Q_OBJECT
public:
    explicit EndTagCompletion(DocumentEditor* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void completeAt(int slash);

    DocumentEditor* editor_;
    bool passing_ = false;  // the key is on its way to the editor
};
