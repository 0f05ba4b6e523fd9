/*
 * Makes a copy of a page for the preview, with legacy colour values rewritten in plain form and
 * empty named anchors placed after block tags. One walk over the tags collects the colour edits
 * and the anchor places as offsets into the source, which itself stays as it is. A style sheet
 * made from BODY's text and link colours is put in front, and a single merging pass then copies
 * the source with both lists worked in. Both must be in ascending order for that, which the walk
 * ensures by reporting in text order.
 */
#include "rules/preview_page.h"

#include "rules/html_tags.h"

#include <algorithm>
#include <iterator>

namespace {

// The CSS colour keywords, sorted.
constexpr const char16_t* ColourNames[] = {
    u"aliceblue", u"antiquewhite", u"aqua", u"aquamarine", u"azure", u"beige", u"bisque",
    u"black", u"blanchedalmond", u"blue", u"blueviolet", u"brown", u"burlywood", u"cadetblue",
    u"chartreuse", u"chocolate", u"coral", u"cornflowerblue", u"cornsilk", u"crimson", u"cyan",
    u"darkblue", u"darkcyan", u"darkgoldenrod", u"darkgray", u"darkgreen", u"darkgrey",
    u"darkkhaki", u"darkmagenta", u"darkolivegreen", u"darkorange", u"darkorchid", u"darkred",
    u"darksalmon", u"darkseagreen", u"darkslateblue", u"darkslategray", u"darkslategrey",
    u"darkturquoise", u"darkviolet", u"deeppink", u"deepskyblue", u"dimgray", u"dimgrey",
    u"dodgerblue", u"firebrick", u"floralwhite", u"forestgreen", u"fuchsia", u"gainsboro",
    u"ghostwhite", u"gold", u"goldenrod", u"gray", u"green", u"greenyellow", u"grey",
    u"honeydew", u"hotpink", u"indianred", u"indigo", u"ivory", u"khaki", u"lavender",
    u"lavenderblush", u"lawngreen", u"lemonchiffon", u"lightblue", u"lightcoral", u"lightcyan",
    u"lightgoldenrodyellow", u"lightgray", u"lightgreen", u"lightgrey", u"lightpink",
    u"lightsalmon", u"lightseagreen", u"lightskyblue", u"lightslategray", u"lightslategrey",
    u"lightsteelblue", u"lightyellow", u"lime", u"limegreen", u"linen", u"magenta", u"maroon",
    u"mediumaquamarine", u"mediumblue", u"mediumorchid", u"mediumpurple", u"mediumseagreen",
    u"mediumslateblue", u"mediumspringgreen", u"mediumturquoise", u"mediumvioletred",
    u"midnightblue", u"mintcream", u"mistyrose", u"moccasin", u"navajowhite", u"navy",
    u"oldlace", u"olive", u"olivedrab", u"orange", u"orangered", u"orchid", u"palegoldenrod",
    u"palegreen", u"paleturquoise", u"palevioletred", u"papayawhip", u"peachpuff", u"peru",
    u"pink", u"plum", u"powderblue", u"purple", u"rebeccapurple", u"red", u"rosybrown",
    u"royalblue", u"saddlebrown", u"salmon", u"sandybrown", u"seagreen", u"seashell", u"sienna",
    u"silver", u"skyblue", u"slateblue", u"slategray", u"slategrey", u"snow", u"springgreen",
    u"steelblue", u"tan", u"teal", u"thistle", u"tomato", u"turquoise", u"violet", u"wheat",
    u"white", u"whitesmoke", u"yellow", u"yellowgreen",
};

bool isColourName(const QString& lower)
{
    // The binary search relies on the table being sorted and in lower case; a name added out of
    // order could make others unfindable. The comparison takes either type on either side because
    // the search calls it both ways round.
    return std::binary_search(std::begin(ColourNames), std::end(ColourNames), lower,
                              [](const auto& a, const auto& b) { return QStringView(a) < QStringView(b); });
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || ((u | 0x20) >= u'a' && (u | 0x20) <= u'f');
}

bool isAsciiSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\f' || u == u'\r';
}

QString hexColour(int red, int green, int blue)
{
    // Each part is padded to two digits, so 255, 0 and 10 give "#FF000A".
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool isColourAttribute(QStringView name)
{
    for (QStringView known : {u"color", u"bgcolor", u"text", u"link", u"vlink", u"alink"}) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Where the preview can find its way back to the source.
bool startsBlock(QStringView element)
{
    for (QStringView block : {u"body", u"p", u"div", u"center", u"h1", u"h2", u"h3", u"h4", u"h5",
                              u"h6", u"li", u"dt", u"dd", u"td", u"th", u"pre", u"blockquote",
                              u"address", u"caption", u"br", u"hr"}) {
        if (element.compare(block, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The value without its quotes; null for a value cut off by a line break
// or a character reference, which is left as it is.
QStringView unquoted(QStringView value)
{
    // Null and empty differ here: the value "" in quotes gives an empty view that is not null, and
    // the caller still rewrites it.
    if (value.isEmpty())
        return {};
    const QChar quote = value.front();
    if (quote != u'"' && quote != u'\'')
        return value;
    // A lone quote is both the first and the last character, so the length has to be tested too.
    if (value.size() < 2 || value.back() != quote)
        return {};
    return value.mid(1, value.size() - 2);
}

} // namespace

// Gives a colour keyword in lower case or "#RRGGBB", or an empty string for a blank value or
// "transparent". Anything else yields some colour: "chucknorris" becomes "c00c0000000", is padded
// to 12 digits, splits into "c00c", "0000" and "0000", and ends as "#C00000".
QString browserColour(QStringView value)
{
    // The legacy colour rules of HTML, which browsers apply to these attributes.
    while (!value.isEmpty() && isAsciiSpace(value.front()))
        value = value.mid(1);
    while (!value.isEmpty() && isAsciiSpace(value.back()))
        value.chop(1);
    if (value.isEmpty() || value.compare(u"transparent", Qt::CaseInsensitive) == 0)
        return {};
    const QString lower = value.toString().toLower();
    if (isColourName(lower))
        return lower;
    if (value.size() == 4 && value.front() == u'#' && isHexDigit(value[1]) && isHexDigit(value[2])
        && isHexDigit(value[3])) {
        // Multiplying by 17 doubles a hex digit: in "#F80", F gives 255, 8 gives 136 and 0 stays
        // 0, so the result is "#FF8800". Without the "#", three digits take the path below
        // instead, where "abc" becomes "#0A0B0C".
        const auto digit = [&](int i) { return QStringView(value.mid(i, 1)).toInt(nullptr, 16) * 17; };
        return hexColour(digit(1), digit(2), digit(3));
    }
    // A character outside the BMP becomes "00": its two UTF-16 units are
    // not hex digits, so each becomes "0" below.
    QString digits = value.left(128).toString();
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    for (QChar& c : digits) {
        if (!isHexDigit(c))
            c = u'0';
    }
    // The test for empty matters for a lone "#": it becomes "000" and so black, where a size of 0
    // would pass as a multiple of 3.
    while (digits.isEmpty() || digits.size() % 3 != 0)
        digits.append(u'0');
    qsizetype length = digits.size() / 3;
    // The parts are views into `digits`, which must not change from here on.
    QStringView parts[3] = {QStringView(digits).mid(0, length), QStringView(digits).mid(length, length),
                            QStringView(digits).mid(2 * length, length)};
    if (length > 8) {
        for (QStringView& part : parts)
            part = part.right(8);
        length = 8;
    }
    // Leading zeros go only while all three parts have one, so the proportions between the colours
    // hold: three parts "000F" shrink to "0F", where cutting to two digits at once would have left
    // "00".
    while (length > 2 && parts[0].front() == u'0' && parts[1].front() == u'0' && parts[2].front() == u'0') {
        for (QStringView& part : parts)
            part = part.mid(1);
        --length;
    }
    // At most two hex digits remain in each part, so the numbers below lie between 0 and 255.
    for (QStringView& part : parts)
        part = part.left(2);
    return hexColour(parts[0].toInt(nullptr, 16), parts[1].toInt(nullptr, 16), parts[2].toInt(nullptr, 16));
}

PreviewPage previewPage(QStringView source)
{
    // A piece of the source to replace: `removed` characters from `at` give way to `text`.
    struct Edit {
        qsizetype at;
        qsizetype removed;
        QString text;
    };
    QList<Edit> colours;  // in the order of the text
    QList<qsizetype> places;
    PreviewPage page;
    HtmlTagHandlers handlers;
    handlers.startTagEnd = [&](QStringView element, qsizetype after) {
        if (element.compare(u"frameset", Qt::CaseInsensitive) == 0)
            page.hasFrameset = true;
        // The anchor goes after the tag's ">", so it lies inside the element and not in front of
        // it.
        if (startsBlock(element))
            places.append(after);
    };
    QString bodyText;  // the first BODY's text and link colours
    QString bodyLink;
    handlers.attribute = [&](QStringView element, QStringView name, qsizetype start, qsizetype length) {
        if (!isColourAttribute(name))
            return;
        const QStringView value = unquoted(source.mid(start, length));
        if (value.isNull())
            return;
        const QString colour = browserColour(value);
        // The range covers the old quotes where there were some, and the new text brings its own,
        // so an unquoted value comes out quoted. A colour that browserColour() leaves empty is
        // written as an empty value.
        colours.append({start, length, QLatin1Char('"') + colour + QLatin1Char('"')});
        if (element.compare(u"body", Qt::CaseInsensitive) == 0) {
            // The first colour that is not empty is kept, even when a later BODY tag gives
            // another.
            if (name.compare(u"text", Qt::CaseInsensitive) == 0 && bodyText.isEmpty())
                bodyText = colour;
            else if (name.compare(u"link", Qt::CaseInsensitive) == 0 && bodyLink.isEmpty())
                bodyLink = colour;
        }
    };
    walkHtmlTags(source, handlers);

    // Every place up to the limit, else places evenly apart.
    const qsizetype step = (places.size() + PreviewMarkLimit - 1) / PreviewMarkLimit;
    for (qsizetype i = 0; i < places.size(); i += qMax<qsizetype>(step, 1))
        page.marks.append(places.at(i));

    // The browser has no reading of BODY's text and link; a style sheet
    // ahead of the page's own says the same, and the page's own rules win.
    QString sheet;
    // The colours come from browserColour(), so what enters the sheet is a keyword or "#RRGGBB"
    // and not the page's own wording.
    if (!bodyText.isEmpty())
        sheet += QStringLiteral("body { color: %1 } ").arg(bodyText);
    if (!bodyLink.isEmpty())
        sheet += QStringLiteral("a:link { color: %1 } ").arg(bodyLink);
    if (!sheet.isEmpty())
        page.html = QStringLiteral("<STYLE>") + sheet + QStringLiteral("</STYLE>");

    // A mark is never inside a value: the two lists merge by place.
    page.html.reserve(page.html.size() + source.size() + page.marks.size() * 32);
    // The source up to `copied` has been dealt with, either copied or replaced.
    qsizetype copied = 0;
    qsizetype mark = 0;
    // One turn more than there are edits: the last one has the end of the source as its limit and
    // brings the remaining marks and text. For "<P><FONT COLOR=red>" the first turn copies "<P>",
    // adds the anchor for place 3, copies up to 15 and writes the quoted colour; the second copies
    // the ">" from 18.
    for (qsizetype colour = 0; colour <= colours.size(); ++colour) {
        const qsizetype until = colour < colours.size() ? colours.at(colour).at : source.size();
        for (; mark < page.marks.size() && page.marks.at(mark) <= until; ++mark) {
            const qsizetype at = page.marks.at(mark);
            page.html += source.mid(copied, at - copied);
            // The number in the name is the index into page.marks, which leads from an anchor back
            // to its place in the source.
            page.html += QStringLiteral("<a name=\"%1%2\"></a>").arg(PreviewMarkPrefix).arg(mark);
            copied = at;
        }
        page.html += source.mid(copied, until - copied);
        copied = until;
        if (colour < colours.size()) {
            page.html += colours.at(colour).text;
            // Steps over the old value, so the next copy starts right behind it.
            copied += colours.at(colour).removed;
        }
    }
    return page;
}
