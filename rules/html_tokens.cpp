/*
 * Cuts an HTML text into consecutive tokens and reads the attributes of a tag. Each call of next()
 * first delivers the content of a SCRIPT or STYLE just opened, then markup if markupAt()
 * recognises some at the current place, else text up to the next markup. The place and the pending
 * raw element are the only state between calls. readAttributes() serves twice: markup() uses it
 * only to find the tag's end, and htmlAttributes() runs it again over the same tag to collect the
 * attributes.
 */
#include "rules/html_tokens.h"

namespace {

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isAsciiLetter(char16_t c)
{
    // Setting bit 0x20 folds upper case onto lower case: "A" (0x41) becomes 0x61, while "@" and
    // "[" land just outside the range.
    const char16_t lower = c | 0x20;
    return lower >= u'a' && lower <= u'z';
}

int skipSpaces(QStringView text, int i)
{
    while (i < text.size() && isSpace(text[i].unicode()))
        ++i;
    return i;
}

// From `from` up to the next character that ends a name inside a tag.
int nameEnd(QStringView text, int from, bool stopAtEquals)
{
    int i = from;
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        // An element name may contain "=", so only attribute names stop there.
        if (isSpace(c) || c == u'/' || c == u'>' || (stopAtEquals && c == u'='))
            break;
        ++i;
    }
    return i;
}

struct TagEnd {
    int end;
    bool closed;
    bool selfClosing;
};

// Reads the attributes from `from` (just after the element name) to the
// tag's ">", collecting them into `attributes` when given. Linear in the
// tag's length, however many attributes it holds.
TagEnd readAttributes(QStringView text, int from, QList<HtmlAttribute>* attributes)
{
    const int n = int(text.size());
    int i = from;
    bool slash = false;  // the last thing read was a "/" outside a value
    while (true) {
        i = skipSpaces(text, i);
        if (i >= n)
            return {n, false, false};
        const char16_t c = text[i].unicode();
        if (c == u'>')
            return {i + 1, true, slash};
        if (c == u'/') {
            slash = true;
            ++i;
            continue;
        }
        // Only a "/" with nothing but spaces between it and the ">" makes the tag self-closing; an
        // attribute after it cancels it.
        slash = false;
        // A name may begin with "=", as odd as that is.
        HtmlAttribute attribute;
        attribute.nameStart = i;
        // Searching from the second character means each attribute takes at least one character,
        // so the loop cannot stall on a leading "=".
        i = nameEnd(text, i + 1, true);
        attribute.nameLength = i - attribute.nameStart;
        i = skipSpaces(text, i);
        if (i < n && text[i] == u'=') {
            i = skipSpaces(text, i + 1);
            // The end of the text is treated like ">": an "=" with nothing after it leaves
            // valueStart at -1, which means no value.
            const char16_t first = i < n ? text[i].unicode() : u'>';
            if (first == u'"' || first == u'\'') {
                // Without a closing quote the value takes the rest of the text, and the next turn
                // of the loop then returns the tag as not closed.
                const qsizetype close = text.indexOf(QChar(first), i + 1);
                const int valueEnd = close < 0 ? n : int(close);
                attribute.valueStart = i + 1;
                attribute.valueLength = valueEnd - attribute.valueStart;
                attribute.quote = first;
                i = close < 0 ? n : valueEnd + 1;
            } else if (first != u'>') {
                // Without quotes a value runs to a space or ">"; "/" belongs to it.
                attribute.valueStart = i;
                // In "<A HREF=x/>" the value is "x/", and the tag does not count as self-closing.
                while (i < n && !isSpace(text[i].unicode()) && text[i] != u'>')
                    ++i;
                attribute.valueLength = i - attribute.valueStart;
            }
        }
        if (attributes)
            attributes->append(attribute);
    }
}

// Whether the "</" at `at` starts the end tag of `name`: the name in any
// case, then a space, "/", ">" or the end of the text.
bool isEndTagOf(QStringView text, int at, QStringView name)
{
    const int nameStart = at + 2;
    const int after = nameStart + int(name.size());
    if (after > text.size()
        || text.mid(nameStart, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    // The length was checked above, so the text may end right after the name but not inside it.
    // With more text, the character after the name decides: "</scripts>" does not end a SCRIPT.
    if (after == text.size())
        return true;
    const char16_t c = text[after].unicode();
    return isSpace(c) || c == u'/' || c == u'>';
}

enum class Markup { None, StartTag, EndTag, Comment, Declaration };

Markup markupAt(QStringView text, int at)
{
    const int n = int(text.size());
    // A "<" that is the last character reads 0 here and so counts as text.
    const char16_t c = at + 1 < n ? text[at + 1].unicode() : 0;
    if (isAsciiLetter(c))
        return Markup::StartTag;
    if (c == u'/')
        return at + 2 < n && isAsciiLetter(text[at + 2].unicode()) ? Markup::EndTag : Markup::None;
    if (c == u'!')
        return text.mid(at + 2, 2) == u"--" ? Markup::Comment : Markup::Declaration;
    return c == u'?' ? Markup::Declaration : Markup::None;
}

} // namespace

HtmlTokenizer::HtmlTokenizer(QStringView text, qsizetype from)
    : text_(text), at_(int(qBound(qsizetype(0), from, text.size())))
{
}

bool HtmlTokenizer::next(HtmlToken* token)
{
    // When the script or style is empty, rawText() returns false without moving, and the end tag
    // is read below in the same call.
    if (!rawName_.isNull() && rawText(token))
        return true;
    const int n = int(text_.size());
    if (at_ >= n)
        return false;
    *token = HtmlToken();
    if (text_[at_] == u'<' && markupAt(text_, at_) != Markup::None) {
        markup(token);
        return true;
    }
    // The character at the current place is known not to start markup, so it belongs to the text
    // whatever it is. That keeps the token from being empty.
    int i = at_ + 1;
    while (i < n) {
        const qsizetype open = text_.indexOf(u'<', i);
        if (open < 0) {
            i = n;
            break;
        }
        i = int(open);
        if (markupAt(text_, i) != Markup::None)
            break;
        ++i;
    }
    token->kind = HtmlTokenKind::Text;
    token->start = at_;
    token->length = i - at_;
    at_ = i;
    return true;
}

// After a SCRIPT or STYLE start tag: everything up to its end tag is text
// of the script or style. False when that is empty.
bool HtmlTokenizer::rawText(HtmlToken* token)
{
    const QStringView name = rawName_;
    // Cleared before the search, so each start tag leads to at most one raw token and the end tag
    // is then read as ordinary markup.
    rawName_ = QStringView();
    const int n = int(text_.size());
    int end = n;
    for (qsizetype open = text_.indexOf(u"</", at_); open >= 0;
         open = text_.indexOf(u"</", open + 2)) {
        if (isEndTagOf(text_, int(open), name)) {
            end = int(open);
            break;
        }
    }
    if (end == at_)
        return false;
    *token = HtmlToken();
    token->kind = HtmlTokenKind::RawText;
    token->start = at_;
    token->length = end - at_;
    token->closed = end < n;
    at_ = end;
    return true;
}

void HtmlTokenizer::markup(HtmlToken* token)
{
    const int n = int(text_.size());
    const int start = at_;
    token->start = start;
    // Anything unfinished runs to the end of the text; the cases below shorten this once they find
    // the closing part.
    int end = n;
    switch (markupAt(text_, start)) {
    case Markup::StartTag:
    case Markup::EndTag: {
        const bool endTag = text_[start + 1] == u'/';
        token->kind = endTag ? HtmlTokenKind::EndTag : HtmlTokenKind::StartTag;
        token->nameStart = start + (endTag ? 2 : 1);
        const int afterName = nameEnd(text_, token->nameStart, false);
        token->nameLength = afterName - token->nameStart;
        const TagEnd tag = readAttributes(text_, afterName, nullptr);
        end = tag.end;
        token->closed = tag.closed;
        token->selfClosing = tag.selfClosing;
        const QStringView name = htmlTagName(text_, *token);
        // An unclosed start tag has already used up the text, so no content can follow it. A
        // self-closing "<SCRIPT/>" still switches to raw text. The names stored are literals, so
        // the view stays valid between calls.
        if (!endTag && tag.closed) {
            if (name.compare(u"script", Qt::CaseInsensitive) == 0)
                rawName_ = u"script";
            else if (name.compare(u"style", Qt::CaseInsensitive) == 0)
                rawName_ = u"style";
        }
        break;
    }
    case Markup::Comment: {
        token->kind = HtmlTokenKind::Comment;
        // The two short forms set `close` so that adding 3 below still gives the end: for "<!-->"
        // at 0, body is 4, close is 2 and the end is 5; for "<!--->" close is 3 and the end is 6.
        const int body = start + 4;
        qsizetype close = -1;
        if (text_.mid(body, 1) == u">")
            close = body - 2;
        else if (text_.mid(body, 2) == u"->")
            close = body - 1;
        else
            close = text_.indexOf(u"-->", body);
        token->closed = close >= 0;
        if (close >= 0)
            end = int(close) + 3;
        break;
    }
    case Markup::Declaration:
    // next() calls this only where markupAt() found something, so None does not occur and merely
    // completes the switch.
    case Markup::None: {
        token->kind = HtmlTokenKind::Declaration;
        const qsizetype close = text_.indexOf(u'>', start + 2);
        token->closed = close >= 0;
        if (close >= 0)
            end = int(close) + 1;
        break;
    }
    }
    token->length = end - start;
    at_ = end;
}

QList<HtmlAttribute> htmlAttributes(QStringView text, const HtmlToken& tag)
{
    QList<HtmlAttribute> attributes;
    if (tag.kind != HtmlTokenKind::StartTag && tag.kind != HtmlTokenKind::EndTag)
        return attributes;
    // Cutting the text on the right only keeps the offsets counting from the start of the whole
    // text.
    readAttributes(text.left(tag.end()), tag.nameStart + tag.nameLength, &attributes);
    return attributes;
}
