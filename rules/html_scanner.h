#pragma once
#include <QList>
#include <QStringView>

// What a stretch of an HTML line is, for colouring. Text outside these (and
// the contents of SCRIPT and STYLE) has no kind of its own.
enum class HtmlKind : unsigned char {
    Tag,                 // "<", "</", the element name, "/" and ">"
    AttributeName,
    AttributeValue,      // quotes included
    Comment,             // "<!--" to "-->"
    Declaration,         // "<!DOCTYPE ...>", other "<!...>" and "<?...>"
    CharacterReference,  // "&amp;", "&#12354;", "&#x3042;"
};
inline constexpr int HtmlKindCount = 6;

struct HtmlRun {
    int start = 0;
    int length = 0;
    HtmlKind kind = HtmlKind::Tag;
    bool operator==(const HtmlRun& other) const
    {
        return start == other.start && length == other.length && kind == other.kind;
    }
};

// The state a line starts in: plain text. Any other value comes from a
// previous scan; a negative one (a line never scanned) counts as text too.
inline constexpr int HtmlTextState = 0;

// Longer lines are left plain and pass the state through unchanged: laying
// out one such line is already slow, and colouring it would cost more on
// every key.
inline constexpr int MaxHighlightedLineLength = 20000;

struct HtmlLineScan {
    QList<HtmlRun> runs;  // in order, not overlapping, neighbours of one kind merged
    int state = HtmlTextState;  // where the next line starts
};

// One pass over one line, without its line break, that begins in `state`
// (what the scan of the line above returned). Element names match in any
// letter case; inside SCRIPT and STYLE only the matching end tag counts.
HtmlLineScan scanHtmlLine(QStringView line, int state);
