#include "rules/html_elements.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What an element is, for the rules of opening and closing.
enum Flag : unsigned {
    Void = 1u << 0,    // never open
    Inline = 1u << 1,  // may stand inside P
    Block = 1u << 2,   // its start closes an open P
    // Elements whose end tag may be left out.
    OpenP = 1u << 3,
    OpenLi = 1u << 4,
    OpenDtDd = 1u << 5,
    OpenOption = 1u << 6,
    OpenRow = 1u << 7,
    OpenCell = 1u << 8,
    OpenSection = 1u << 9,
    OpenColgroup = 1u << 10,
    // Elements an implied end does not reach past.
    ListScope = 1u << 11,
    DlScope = 1u << 12,
    SelectScope = 1u << 13,
    TableScope = 1u << 14,
    RowScope = 1u << 15,
    SectionScope = 1u << 16,
    Unknown = 1u << 17,  // HTML, BODY, ...: P is not closed past them
};

// A row that leaves out the last two members closes no siblings; if it is a Block, it still closes
// an open P.
struct Element {
    const char* name;  // upper case
    unsigned flags;
    unsigned closes = 0;  // open siblings its start closes...
    unsigned stops = 0;   // ...looking no further than these
};

// A new table section ends whatever the one before left open, down to its rows and cells, and an
// open column group too.
constexpr unsigned Sections = OpenSection | OpenRow | OpenCell | OpenColgroup;

// Sorted by name.
const Element elements[] = {
    {"A", Inline},
    {"ABBR", Inline},
    {"ACRONYM", Inline},
    {"ADDRESS", Block},
    {"AREA", Void},
    {"B", Inline},
    {"BASE", Void},
    {"BASEFONT", Void | Inline},
    {"BDO", Inline},
    {"BIG", Inline},
    {"BLOCKQUOTE", Block},
    {"BR", Void | Inline},
    {"BUTTON", Inline},
    {"CENTER", Block},
    {"CITE", Inline},
    {"CODE", Inline},
    {"COL", Void},
    {"COLGROUP", OpenColgroup, OpenColgroup, TableScope},
    {"DATALIST", SelectScope},
    {"DD", Block | OpenDtDd, OpenDtDd, DlScope | TableScope},
    {"DFN", Inline},
    {"DIR", Block | ListScope},
    {"DIV", Block},
    {"DL", Block | DlScope},
    {"DT", Block | OpenDtDd, OpenDtDd, DlScope | TableScope},
    {"EM", Inline},
    {"EMBED", Void},
    {"FIELDSET", Block},
    {"FONT", Inline},
    {"FORM", Block},
    {"FRAME", Void},
    {"H1", Block},
    {"H2", Block},
    {"H3", Block},
    {"H4", Block},
    {"H5", Block},
    {"H6", Block},
    {"HR", Void | Block},
    {"I", Inline},
    {"IMG", Void | Inline},
    {"INPUT", Void | Inline},
    {"ISINDEX", Void | Block},
    {"KBD", Inline},
    {"LABEL", Inline},
    {"LI", Block | OpenLi, OpenLi, ListScope | TableScope},
    {"LINK", Void},
    {"MAP", Inline},
    {"MENU", Block | ListScope},
    {"META", Void},
    {"NOSCRIPT", Block},
    {"OBJECT", Inline},
    {"OL", Block | ListScope},
    {"OPTGROUP", SelectScope, OpenOption, SelectScope},
    {"OPTION", OpenOption, OpenOption, SelectScope},
    {"P", Block | OpenP},
    {"PARAM", Void},
    {"PRE", Block},
    {"Q", Inline},
    {"S", Inline},
    {"SAMP", Inline},
    {"SCRIPT", Inline},
    {"SELECT", Inline | SelectScope},
    {"SMALL", Inline},
    {"SOURCE", Void},
    {"SPAN", Inline},
    {"STRIKE", Inline},
    {"STRONG", Inline},
    {"SUB", Inline},
    {"SUP", Inline},
    {"TABLE", Block | TableScope},
    {"TBODY", OpenSection | SectionScope, Sections, TableScope},
    {"TD", OpenCell, OpenCell, RowScope | SectionScope | TableScope},
    {"TEXTAREA", Inline},
    {"TFOOT", OpenSection | SectionScope, Sections, TableScope},
    {"TH", OpenCell, OpenCell, RowScope | SectionScope | TableScope},
    {"THEAD", OpenSection | SectionScope, Sections, TableScope},
    {"TR", OpenRow | RowScope, OpenRow | OpenCell | OpenColgroup, SectionScope | TableScope},
    {"TRACK", Void},
    {"TT", Inline},
    {"U", Inline},
    {"UL", Block | ListScope},
    {"VAR", Inline},
    {"WBR", Void | Inline},
};

// Stands for names outside the table. Being neither void nor inline, such an element opens, and a
// block inside it does not close a P outside it.
const Element unknownElement = {"", Unknown};

const Element& elementNamed(QStringView name)
{
    // Room for eleven characters and the closing zero; the longest name in the table, BLOCKQUOTE,
    // has ten. Longer names cannot match and are turned away before the copy.
    char upper[12];
    if (name.size() >= qsizetype(sizeof upper))
        return unknownElement;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return unknownElement;
        upper[i] = char(c >= u'a' && c <= u'z' ? c - 0x20 : c);
    }
    upper[name.size()] = 0;
    // A binary search in strcmp order: a row added out of order, or in lower case, may not be
    // found. lower_bound gives the first name not less than the one sought, so equality is still
    // tested afterwards.
    const auto found = std::lower_bound(std::begin(elements), std::end(elements), upper,
                                        [](const Element& e, const char* n) { return std::strcmp(e.name, n) < 0; });
    return found != std::end(elements) && std::strcmp(found->name, upper) == 0 ? *found : unknownElement;
}

struct Open {
    HtmlToken startTag;
    unsigned flags;
    quint32 name;  // nameKey() of its name
    // The nearest element at or below this one that is not plainly inline:
    // those are never closed by implication nor stop an implied end, so a
    // thousand open B are passed over at once.
    int notPlain;
};

// A hash of an element name in any case; equal names give equal keys.
quint32 nameKey(QStringView name)
{
    quint32 key = 2166136261u;
    for (const QChar c : name)
        key = (key ^ (c.unicode() < 0x80 ? QChar::toLower(c.unicode()) : c.unicode())) * 16777619u;
    return key;
}

// The open elements as the tokens of a text pass by.
class OpenElements
{
public:
    // `text` must be the text the tokens were read from and must outlive this object, as names are
    // cut out of it. Without `pairs` only the stack is kept.
    explicit OpenElements(QStringView text, QList<HtmlElementPair>* pairs = nullptr)
        : text_(text), pairs_(pairs)
    {
    }

    void read(const HtmlToken& token)
    {
        if (token.kind == HtmlTokenKind::StartTag)
            start(token);
        else if (token.kind == HtmlTokenKind::EndTag)
            end(token);
    }

    bool isEmpty() const { return open_.empty(); }
    int depth() const { return int(open_.size()); }
    const HtmlToken& innermost() const { return open_.back().startTag; }

    QList<std::pair<HtmlToken, unsigned>> saved() const
    {
        QList<std::pair<HtmlToken, unsigned>> open;
        open.reserve(qsizetype(open_.size()));
        for (const Open& element : open_)
            open.append({element.startTag, element.flags});
        return open;
    }
    void restore(const QList<std::pair<HtmlToken, unsigned>>& open)
    {
        open_.clear();
        named_.clear();
        for (const auto& [startTag, flags] : open)
            push(startTag, flags);
    }

private:
    void start(const HtmlToken& token)
    {
        const Element& element = elementNamed(htmlTagName(text_, token));
        if (element.flags & Block)
            closeImplied(OpenP, ~unsigned(Inline));
        if (element.closes)
            closeImplied(element.closes, element.stops);
        if (element.flags & Void || token.selfClosing || !token.closed)
            return;
        push(token, element.flags);
    }

    void push(const HtmlToken& startTag, unsigned flags)
    {
        const quint32 name = nameKey(htmlTagName(text_, startTag));
        const int below = open_.empty() ? -1 : open_.back().notPlain;
        open_.push_back({startTag, flags, name, flags == Inline ? below : int(open_.size())});
        ++named_[name];
    }

    void closeTo(size_t keep)
    {
        for (size_t i = keep; i < open_.size(); ++i)
            --named_[open_[i].name];
        open_.resize(keep);
    }

    // Closes the deepest open element of the kinds `closes` that no
    // element of the kinds `stops` encloses, with all inside it.
    void closeImplied(unsigned closes, unsigned stops)
    {
        size_t keep = open_.size();
        for (int i = open_.empty() ? -1 : open_.back().notPlain; i >= 0; i = i > 0 ? open_[i - 1].notPlain : -1) {
            const unsigned flags = open_[size_t(i)].flags;
            if (flags & closes)
                keep = size_t(i);
            else if (flags & stops)
                break;
        }
        closeTo(keep);
    }

    void end(const HtmlToken& token)
    {
        const QStringView name = htmlTagName(text_, token);
        // An end tag of nothing open passes without a walk down the open elements.
        if (named_.value(nameKey(name)) == 0)
            return;
        for (size_t i = open_.size(); i-- > 0;) {
            if (htmlTagName(text_, open_[i].startTag).compare(name, Qt::CaseInsensitive) == 0) {
                if (pairs_ && token.closed)
                    pairs_->append({open_[i].startTag, token});
                closeTo(i);
                return;
            }
        }
    }

    QStringView text_;
    QList<HtmlElementPair>* pairs_;
    std::vector<Open> open_;
    QHash<quint32, int> named_;  // open elements by nameKey()
};

} // namespace

namespace {

// Whether reading may be taken up again after `token`: it is whole, and
// neither opens nor is the content of SCRIPT or STYLE.
bool resumableAfter(QStringView text, const HtmlToken& token)
{
    if (!token.closed || token.kind == HtmlTokenKind::RawText || token.kind == HtmlTokenKind::Text)
        return false;
    if (token.kind != HtmlTokenKind::StartTag)
        return true;
    const QStringView name = htmlTagName(text, token);
    return name.compare(u"script", Qt::CaseInsensitive) != 0 && name.compare(u"style", Qt::CaseInsensitive) != 0;
}

} // namespace

QString endTagToComplete(QStringView text, int at, HtmlReadingPoint* from)
{
    const QStringView before = text.left(at);
    OpenElements open(before);
    HtmlToken last;
    int start = 0;
    if (from && from->read_ && from->position_ <= at) {
        open.restore(from->open_);
        last = from->last_;
        start = from->position_;
    }
    // The point stays before the line of `at`, where typing goes on.
    const int pointLimit = int(before.lastIndexOf(u'\n')) + 1;
    HtmlTokenizer tokenizer(before, start);
    HtmlToken token;
    HtmlToken rawOpener;  // the start tag before the last token
    bool pointSaved = true;  // what is open at the point is in it
    while (tokenizer.next(&token)) {
        const bool resumable = from && token.end() <= pointLimit && resumableAfter(before, token);
        if (!pointSaved && !resumable
            && (token.kind == HtmlTokenKind::StartTag || token.kind == HtmlTokenKind::EndTag)) {
            from->open_ = open.saved();
            pointSaved = true;
        }
        open.read(token);
        rawOpener = last;
        last = token;
        if (resumable) {
            from->position_ = token.end();
            from->last_ = token;
            from->read_ = true;
            pointSaved = false;
        }
    }
    if (!pointSaved)
        from->open_ = open.saved();
    // Inside SCRIPT or STYLE only their own end tag counts.
    if (last.kind == HtmlTokenKind::RawText)
        return htmlTagName(before, rawOpener).toString();
    if (!last.closed)
        return QString();  // in a comment, a tag, a value or a declaration
    if (last.kind == HtmlTokenKind::StartTag) {
        const QStringView name = htmlTagName(before, last);
        if (name.compare(u"script", Qt::CaseInsensitive) == 0
            || name.compare(u"style", Qt::CaseInsensitive) == 0)
            return name.toString();
    }
    return open.isEmpty() ? QString() : htmlTagName(before, open.innermost()).toString();
}

QList<HtmlElementPair> htmlElementPairs(QStringView text)
{
    QList<HtmlElementPair> pairs;
    OpenElements open(text, &pairs);
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token))
        open.read(token);
    // Pairs arrive in the order of their end tags, inner elements before outer ones, and have to
    // be put in start order.
    std::sort(pairs.begin(), pairs.end(), [](const HtmlElementPair& a, const HtmlElementPair& b) {
        return a.startTag.start < b.startTag.start;
    });
    return pairs;
}

HtmlExtent htmlExtent(QStringView text)
{
    HtmlExtent extent;
    OpenElements open(text);
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token)) {
        open.read(token);
        if (open.depth() > extent.depth) {
            extent.depth = open.depth();
            extent.depthAt = token.start;
        }
        if (token.kind == HtmlTokenKind::StartTag) {
            const int attributes = int(htmlAttributes(text, token).size());
            if (attributes > extent.attributes) {
                extent.attributes = attributes;
                extent.attributesAt = token.start;
            }
        }
    }
    return extent;
}
