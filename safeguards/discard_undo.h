#pragma once
#include "editor/document.h"

#include <QObject>

#include <optional>

class EditorArea;
class NoticeBar;

// After New or Open threw unsaved changes away, a bar (`DiscardBar`) offers
// to take that back. The thrown-away document is kept only while the bar
// stands: the next edit, save or command drops both.
class DiscardUndo : public QObject
{
    Q_OBJECT
public:
    explicit DiscardUndo(EditorArea* area);

private:
    void drop();
    void undo();

    EditorArea* area_;
    NoticeBar* bar_;
    std::optional<DocumentState> discarded_;
    bool waiting_ = false;    // discarded, the new document not yet in place
    bool replacing_ = false;  // inside Document::replace()
};
