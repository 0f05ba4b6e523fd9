#pragma once
#include <QList>
#include <QStringView>

// A whole document read as tags, comments and text, in one linear pass. The
// rules are those the colouring uses, so what is marked as a tag is what is
// coloured as one.
enum class HtmlTokenKind : unsigned char {
    Text,
    StartTag,
    EndTag,
    Comment,      // "<!--" to "-->"; "<!-->" and "<!--->" are whole and empty
    Declaration,  // "<!DOCTYPE ...>", any other "<!...>", "<?...>"
    RawText,      // the content of SCRIPT and STYLE, up to their end tag in any case
};

struct HtmlToken {
    HtmlTokenKind kind = HtmlTokenKind::Text;
    int start = 0;   // in UTF-16 units of the text
    int length = 0;
    int nameStart = -1;  // tags: the element name as written
    int nameLength = 0;
    bool closed = true;        // false: it runs to the end of the text unfinished
    bool selfClosing = false;  // "<BR/>"

    int end() const { return start + length; }
};

struct HtmlAttribute {
    int nameStart = 0;
    int nameLength = 0;
    int valueStart = -1;  // without quotes; -1: no value
    int valueLength = 0;
    char16_t quote = 0;   // '"', '\'' or 0 (unquoted or no value)
};

// Reads `text` from `from`, which must be where a token begins (0, or the
// end of an earlier token that is not a SCRIPT or STYLE start tag). Tokens
// are never empty and follow one another without gaps. A tag starts at "<"
// and an ASCII letter, an end tag at "</" and one; any other "<" is text.
// Only ASCII whitespace, "/" and ">" end an element name, and quoted values
// may hold ">" and line breaks.
class HtmlTokenizer
{
public:
    explicit HtmlTokenizer(QStringView text, qsizetype from = 0);

    // False at the end of the text.
    bool next(HtmlToken* token);

private:
    bool rawText(HtmlToken* token);
    void markup(HtmlToken* token);

    QStringView text_;
    int at_ = 0;
    QStringView rawName_;  // set after a SCRIPT or STYLE start tag
};

// The attributes of a start or end tag, in order.
QList<HtmlAttribute> htmlAttributes(QStringView text, const HtmlToken& tag);

// A tag's element name as written.
inline QStringView htmlTagName(QStringView text, const HtmlToken& tag)
{
    return tag.nameStart < 0 ? QStringView() : text.mid(tag.nameStart, tag.nameLength);
}
