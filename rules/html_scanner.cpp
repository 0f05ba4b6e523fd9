/*
 * Splits one line of HTML into runs for highlighting and hands on what is still open at its end as
 * a single int. The scanner unpacks the state left by the line before, then calls the handler of
 * the current mode until the line is used up. Handlers move the position, change the mode or do
 * both, and the mode they leave picks the next one. Lines therefore have to be scanned in order,
 * each with the state returned for the one before. Plain text and the contents of SCRIPT and STYLE
 * get no run, apart from character references in the text.
 */
#include "rules/html_scanner.h"

namespace {

// Where the scan stands at a line break. The low bits say what is open; the
// two above them name the raw-text element: the one being read in RawText,
// or, inside a start tag, the one its ">" will open.
enum Mode : int {
    // Text and NoRaw are both 0, so a line that ends in plain text packs to state 0.
    Text,
    Comment,
    Declaration,
    InTag,        // between attributes
    AfterName,    // after an attribute's name: "=" or the next attribute
    BeforeValue,  // after "="
    DoubleQuoted,
    SingleQuoted,
    RawText,
};
enum Raw : int { NoRaw, Script, Style };

// Four bits hold 0 to 15; the modes use 0 to 8. A mode above 15 would run into the raw-text bits.
constexpr int ModeBits = 0xf;
constexpr int RawShift = 4;

// RawText inside STYLE packs to 8 | 2 << 4 = 40, and InTag inside a SCRIPT start tag to 3 | 1 << 4
// = 19.
int packState(Mode mode, Raw raw)
{
    return int(mode) | (int(raw) << RawShift);
}

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\f' || u == u'\r';
}

bool isAsciiLetter(QChar c)
{
    // Setting this bit turns capitals into small letters, 0x41 into 0x61, so one range test covers
    // both.
    const char16_t u = c.unicode() | 0x20;
    return u >= u'a' && u <= u'z';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode() | 0x20;
    return isAsciiDigit(c) || (u >= u'a' && u <= u'f');
}

// The length of the character reference that starts with the "&" at `at`,
// or 0. Only complete references count, ";" included, so one that lacks it
// shows up uncoloured.
int referenceLength(QStringView line, int at)
{
    const int n = int(line.size());
    int i = at + 1;
    if (i < n && line[i] == u'#') {
        ++i;
        const bool hex = i < n && (line[i] == u'x' || line[i] == u'X');
        if (hex)
            ++i;
        const int digits = i;
        while (i < n && (hex ? isHexDigit(line[i]) : isAsciiDigit(line[i])))
            ++i;
        // At least one digit is needed: "&#;" and "&#x;" are no references.
        if (i == digits)
            return 0;
    } else {
        if (i >= n || !isAsciiLetter(line[i]))
            return 0;
        while (i < n && (isAsciiLetter(line[i]) || isAsciiDigit(line[i])))
            ++i;
    }
    // The length takes in both "&" and ";": for "&amp;" at 10, `i` stops at 14 and the result is
    // 14 + 1 - 10 = 5.
    return i < n && line[i] == u';' ? i + 1 - at : 0;
}

Raw rawElement(QStringView name)
{
    if (name.compare(u"script", Qt::CaseInsensitive) == 0)
        return Script;
    if (name.compare(u"style", Qt::CaseInsensitive) == 0)
        return Style;
    return NoRaw;
}

// Whatever is not Script gives "style", so this is meant for a state where a raw-text element is
// set.
QStringView rawName(Raw raw)
{
    return raw == Script ? QStringView(u"script") : QStringView(u"style");
}

class LineScanner
{
public:
    LineScanner(QStringView line, int state)
        : line_(line), n_(int(line.size()))
    {
        // Zero and negative states keep the defaults, plain text with no raw-text element.
        if (state > 0) {
            mode_ = Mode(state & ModeBits);
            raw_ = Raw(state >> RawShift);
        }
    }

    HtmlLineScan run()
    {
        // An empty line skips the loop, so an open comment, tag or value carries on to the line
        // after it.
        while (i_ < n_) {
            switch (mode_) {
            case Text: text(); break;
            case Comment: comment(); break;
            case Declaration: declaration(); break;
            case InTag: inTag(); break;
            case AfterName: afterName(); break;
            case BeforeValue: beforeValue(); break;
            case DoubleQuoted: quoted(u'"'); break;
            case SingleQuoted: quoted(u'\''); break;
            case RawText: rawText(); break;
            }
        }
        return {std::move(runs_), packState(mode_, raw_)};
    }

private:
    void add(int start, int length, HtmlKind kind)
    {
        // Empty runs are dropped here, so callers may pass a length of 0. A run that touches the
        // last one and has its kind extends it: "<b" and ">" become one run of 3.
        if (length <= 0)
            return;
        if (!runs_.isEmpty()) {
            HtmlRun& last = runs_.last();
            if (last.kind == kind && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        runs_.append({start, length, kind});
    }

    // From `from` up to the next character that ends a name inside a tag.
    int nameEnd(int from, bool stopAtEquals) const
    {
        int i = from;
        while (i < n_) {
            const QChar c = line_[i];
            if (isSpace(c) || c == u'/' || c == u'>' || (stopAtEquals && c == u'='))
                break;
            ++i;
        }
        return i;
    }

    void text()
    {
        while (i_ < n_) {
            const QChar c = line_[i_];
            if (c == u'&') {
                const int length = referenceLength(line_, i_);
                add(i_, length, HtmlKind::CharacterReference);
                // A bare "&" is stepped over as text.
                i_ += length > 0 ? length : 1;
            } else if (c == u'<' && markupStart()) {
                return;
            } else {
                ++i_;
            }
        }
    }

    // At a "<": opens what follows it, or returns false where it is text.
    bool markupStart()
    {
        const int next = i_ + 1;
        // At the line's end this is a null character, which fits none of the tests below, so a
        // last "<" stays text.
        const QChar c = next < n_ ? line_[next] : QChar();
        if (isAsciiLetter(c) || (c == u'/' && next + 1 < n_ && isAsciiLetter(line_[next + 1]))) {
            const bool endTag = c == u'/';
            const int nameStart = endTag ? next + 1 : next;
            const int end = nameEnd(nameStart, false);
            add(i_, end - i_, HtmlKind::Tag);
            // Remembered until the tag's ">", which may come lines later. An end tag clears it, so
            // plain text follows.
            raw_ = endTag ? NoRaw : rawElement(line_.mid(nameStart, end - nameStart));
            mode_ = InTag;
            i_ = end;
            return true;
        }
        if (c == u'!' && line_.mid(next + 1, 2) == u"--") {
            spanStart_ = i_;
            i_ += 4;
            mode_ = Comment;
            // "<!-->" and "<!--->" are whole, empty comments.
            if (i_ < n_ && line_[i_] == u'>')
                closeComment(i_ + 1);
            else if (line_.mid(i_, 2) == u"->")
                closeComment(i_ + 2);
            else
                comment();  // now, as the line may end right here
            return true;
        }
        if (c == u'!' || c == u'?') {
            spanStart_ = i_;
            i_ += 2;
            mode_ = Declaration;
            // Called at once, as with comments: if the line ends after "<!", run() would stop
            // before giving it a run.
            declaration();
            return true;
        }
        return false;
    }

    void closeComment(int end)
    {
        add(spanStart_, end - spanStart_, HtmlKind::Comment);
        i_ = end;
        mode_ = Text;
    }

    void comment()
    {
        const qsizetype close = line_.indexOf(u"-->", i_);
        if (close < 0) {
            // The mode stays Comment, so the next line goes on inside it.
            add(spanStart_, n_ - spanStart_, HtmlKind::Comment);
            i_ = n_;
            return;
        }
        closeComment(int(close) + 3);
    }

    void declaration()
    {
        const qsizetype close = line_.indexOf(u'>', i_);
        const int end = close < 0 ? n_ : int(close) + 1;
        add(spanStart_, end - spanStart_, HtmlKind::Declaration);
        i_ = end;
        // Without a ">" the declaration stays open into the next line.
        if (close >= 0)
            mode_ = Text;
    }

    void skipSpaces()
    {
        while (i_ < n_ && isSpace(line_[i_]))
            ++i_;
    }

    // At "/" or ">" inside a tag.
    void tagPunctuation()
    {
        if (line_[i_] == u'/') {
            add(i_, 1, HtmlKind::Tag);
            ++i_;
            // `raw_` is left alone, so a "/" before the ">" of a SCRIPT start tag does not keep
            // its raw text from opening.
            mode_ = InTag;
            return;
        }
        add(i_, 1, HtmlKind::Tag);
        ++i_;
        mode_ = raw_ == NoRaw ? Text : RawText;
    }

    void inTag()
    {
        skipSpaces();
        if (i_ >= n_)
            return;
        const QChar c = line_[i_];
        if (c == u'/' || c == u'>') {
            tagPunctuation();
            return;
        }
        // A name may begin with "=", as odd as that is.
        const int end = nameEnd(i_ + 1, true);
        add(i_, end - i_, HtmlKind::AttributeName);
        i_ = end;
        mode_ = AfterName;
    }

    void afterName()
    {
        skipSpaces();
        // The mode is kept at the line's end, so the "=" may stand on a later line.
        if (i_ >= n_)
            return;
        if (line_[i_] == u'=') {
            ++i_;
            mode_ = BeforeValue;
        } else {
            // Does not move on: inTag() reads this same character, as a new attribute's name or as
            // "/" or ">".
            mode_ = InTag;
        }
    }

    void beforeValue()
    {
        skipSpaces();
        if (i_ >= n_)
            return;
        const QChar c = line_[i_];
        if (c == u'"' || c == u'\'') {
            spanStart_ = i_;
            ++i_;
            mode_ = c == u'"' ? DoubleQuoted : SingleQuoted;
        } else if (c == u'>') {
            // A ">" right after "=" ends the tag and leaves the value empty.
            tagPunctuation();
        } else {
            unquoted();
        }
    }

    // A value without quotes runs to a space or ">"; "/" belongs to it.
    void unquoted()
    {
        int start = i_;
        while (i_ < n_ && !isSpace(line_[i_]) && line_[i_] != u'>') {
            if (line_[i_] == u'&')
                valueReference(start);
            else
                ++i_;
        }
        add(start, i_ - start, HtmlKind::AttributeValue);
        mode_ = InTag;
    }

    // At an "&" in a value: a reference there splits the value's run.
    void valueReference(int& valueStart)
    {
        const int length = referenceLength(line_, i_);
        if (length == 0) {
            ++i_;
            return;
        }
        // An unquoted a&lt;b gives a value of 1, a reference of 4 and, added by the caller from
        // the new `valueStart`, a value of 1.
        add(valueStart, i_ - valueStart, HtmlKind::AttributeValue);
        add(i_, length, HtmlKind::CharacterReference);
        i_ += length;
        valueStart = i_;
    }

    void quoted(char16_t quote)
    {
        while (i_ < n_) {
            const QChar c = line_[i_];
            if (c == quote) {
                ++i_;
                // The run takes in the closing quote, and the opening one too unless a reference
                // or a line break came between.
                add(spanStart_, i_ - spanStart_, HtmlKind::AttributeValue);
                mode_ = InTag;
                return;
            }
            if (c == u'&')
                valueReference(spanStart_);
            else
                ++i_;
        }
        // The line ended inside the quotes; the mode stays, and the value goes on with the next
        // line.
        add(spanStart_, n_ - spanStart_, HtmlKind::AttributeValue);
    }

    // Nothing inside SCRIPT or STYLE is markup but its own end tag.
    void rawText()
    {
        const QStringView name = rawName(raw_);
        const int nameLength = int(name.size());
        while (i_ < n_) {
            const qsizetype open = line_.indexOf(u"</", i_);
            if (open < 0) {
                // Mode and element stay as they are, so the next line is searched for the same end
                // tag.
                i_ = n_;
                return;
            }
            const int nameStart = int(open) + 2;
            const int after = nameStart + nameLength;
            // The character after the name must end it, so "</scripts>" does not close SCRIPT. The
            // line's end counts as such an end.
            if (after <= n_
                && line_.mid(nameStart, nameLength).compare(name, Qt::CaseInsensitive) == 0
                && (after == n_ || isSpace(line_[after]) || line_[after] == u'/'
                    || line_[after] == u'>')) {
                add(int(open), after - int(open), HtmlKind::Tag);
                i_ = after;
                // Cleared before the end tag's ">" is read, or tagPunctuation() would go straight
                // back to raw text.
                raw_ = NoRaw;
                mode_ = InTag;
                return;
            }
            // Not the end tag: the search goes on behind this "</".
            i_ = nameStart;
        }
    }

    const QStringView line_;
    const int n_;
    int i_ = 0;
    // Starts at 0, which is where a span carried over from the line before begins on this one.
    int spanStart_ = 0;  // where the comment, declaration or value now open began
    Mode mode_ = Text;
    Raw raw_ = NoRaw;
    QList<HtmlRun> runs_;
};

} // namespace

HtmlLineScan scanHtmlLine(QStringView line, int state)
{
    // An overlong line gets no runs and passes its state on unchanged, as if nothing opened or
    // closed in it.
    if (line.size() > MaxHighlightedLineLength)
        return {{}, state};
    return LineScanner(line, state).run();
}
