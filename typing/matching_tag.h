#pragma once
#include <QList>
#include <QObject>
#include <QTimer>

#include "rules/html_elements.h"

class DocumentEditor;
class EditorArea;

// The tag at the caret and its partner: marked while the caret is in the
// tag's name, "MatchingTagAction" (Ctrl+M) jumps to the partner's "<",
// "SelectElementAction" (Ctrl+Shift+M) selects the whole element. The
// pairs are read from the whole text when first needed after a change, and
// only when the caret stands in what looks like a tag name. After an edit
// the marks go at once and come back once typing pauses: reading the whole
// text on every key would make each key cost more the longer the document.
class MatchingTag : public QObject
{
    Q_OBJECT
public:
    explicit MatchingTag(EditorArea* area);

private:
    void markAtCaret();
    void jump();
    void selectElement();
    const QList<HtmlElementPair>& pairs();
    // The pair one of whose tags holds `position` (in its name when `inName`).
    const HtmlElementPair* pairAt(int position, bool inName);

    DocumentEditor* editor_;
    QList<HtmlElementPair> pairs_;  // by start tag
    QList<int> byEndTag_;           // indexes into pairs_, by end tag
    bool stale_ = true;
    bool marked_ = false;
    QTimer* pause_;  // runs from an edit until typing pauses
};
