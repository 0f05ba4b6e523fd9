#pragma once
#include "rules/html_elements.h"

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
    // Where the last completion's reading of the text can be taken up, so
    // that typing on in one place reads only what is new; forgotten when
    // the text before it changes.
    HtmlReadingPoint read_;
};
