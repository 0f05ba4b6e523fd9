#pragma once
#include <QList>
#include <QStringView>

#include <utility>

#include "rules/html_tokens.h"

// Which elements are open, read from the start of a document: start tags
// open, end tags close the nearest open element of their name (and whatever
// was left open inside it), void elements never open, and an element whose
// end tag may be left out (P, LI, DT, DD, TR, TD, TH, OPTION, THEAD, TBODY,
// TFOOT, COLGROUP) closes where HTML 4 implies it, as a sibling starts.

// The end tag to complete when "</" is typed at `at` (the position of its
// "<"): the name of the open element as its start tag wrote it. Empty when
// nothing is open there, or when `at` is inside a comment, a tag (its
// attribute values too) or a declaration; inside SCRIPT or STYLE only their
// own end tag.
//
// `from`, when given, is a point before the line of `at` where an earlier
// call on the same text can take up reading again: each call moves it on,
// and the next one goes on from there instead of the start. It holds while
// the text before from->position() stays as it was; forget() it otherwise.
class HtmlReadingPoint;
QString endTagToComplete(QStringView text, int at, HtmlReadingPoint* from = nullptr);

class HtmlReadingPoint
{
public:
    int position() const { return position_; }
    void forget() { *this = HtmlReadingPoint(); }

private:
    friend QString endTagToComplete(QStringView text, int at, HtmlReadingPoint* from);
    int position_ = 0;
    QList<std::pair<HtmlToken, unsigned>> open_;  // start tags and their element's rules
    HtmlToken last_;  // the last token before position_
    bool read_ = false;
};

// How deep elements nest and how many attributes one tag holds, at most,
// with the offset of the start tag where each is first reached.
struct HtmlExtent {
    int depth = 0;
    int depthAt = 0;
    int attributes = 0;
    int attributesAt = 0;
};
HtmlExtent htmlExtent(QStringView text);

// A start tag and the end tag that closed it.
struct HtmlElementPair {
    HtmlToken startTag;
    HtmlToken endTag;
};

// Every element closed by its own end tag, in the order of their start tags.
// Elements closed by implication or left open have none.
QList<HtmlElementPair> htmlElementPairs(QStringView text);
