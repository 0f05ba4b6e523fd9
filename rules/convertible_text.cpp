/*
 * Walks the document token by token, collects the spans that may change, then rebuilds the range
 * from converted spans and the untouched text between them. The conversion is called once for each
 * span, so it does not see text from both sides of a tag together. The range must satisfy 0 <=
 * from <= to <= text.size(), as it is sliced without a check.
 */
#include "rules/convertible_text.h"

#include "rules/html_tokens.h"

#include <QList>

namespace {

struct Span {
    qsizetype start;
    qsizetype end;
};

// The parts of `token` that `reach` lets a conversion change.
void appendSpans(QStringView text, const HtmlToken& token, ConversionReach reach, QList<Span>* spans)
{
    const qsizetype start = token.start;
    const qsizetype end = token.start + token.length;
    switch (token.kind) {
    case HtmlTokenKind::Text:
        spans->append({start, end});
        break;
    case HtmlTokenKind::RawText:
        if (reach == ConversionReach::TextAndContent)
            spans->append({start, end});
        break;
    case HtmlTokenKind::Comment:
        if (reach == ConversionReach::TextAndContent) {
            // Between "<!--" and "-->"; an unclosed comment runs to the end.
            const qsizetype inner = qMin(start + 4, end);
            // The bounds keep the span from running backwards: a closed comment of five characters
            // at 0 has inner 4 and end - 3 = 2, which becomes an empty span at 4.
            spans->append({inner, token.closed ? qMax(inner, end - 3) : end});
        }
        break;
    case HtmlTokenKind::StartTag:
    case HtmlTokenKind::EndTag:
        if (reach == ConversionReach::TextAndValues && token.kind == HtmlTokenKind::StartTag) {
            for (const HtmlAttribute& attribute : htmlAttributes(text, token)) {
                if (attribute.valueStart >= 0)
                    spans->append({attribute.valueStart, attribute.valueStart + attribute.valueLength});
            }
        }
        break;
    case HtmlTokenKind::Declaration:
        break;
    }
}

// The attribute value holding all of [from, to), if one does.
bool insideOneValue(QStringView text, const HtmlToken& tag, qsizetype from, qsizetype to)
{
    if (tag.kind != HtmlTokenKind::StartTag)
        return false;
    for (const HtmlAttribute& attribute : htmlAttributes(text, tag)) {
        if (attribute.valueStart >= 0 && attribute.valueStart <= from
            && to <= attribute.valueStart + attribute.valueLength)
            return true;
    }
    return false;
}

} // namespace

QString convertRange(QStringView text, qsizetype from, qsizetype to, ConversionReach reach,
                     const TextConversion& convert)
{
    QList<Span> spans;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token)) {
        const qsizetype end = token.start + token.length;
        if (end <= from && !(from == to && end == from))
            continue;
        // The second condition matters for an empty range: a token starting right at it is still
        // looked at.
        if (token.start >= to && token.start > from)
            break;
        // Returns at once, so the value is converted in one call and spans collected before are
        // dropped.
        if (token.start <= from && to <= end && (token.kind == HtmlTokenKind::StartTag)
            && insideOneValue(text, token, from, to))
            return convert(text.sliced(from, to - from));
        appendSpans(text, token, reach, &spans);
    }

    QString out;
    out.reserve(to - from);
    qsizetype done = from;
    for (const Span& span : spans) {
        // Clips the span to what is still to be written. For "ab<b>cd</b>" and the range 1 to 6,
        // the spans 0-2 and 5-7 shrink to 1-2 and 5-6: "b" and "c" are converted, and "<b>" is
        // copied between them.
        const qsizetype start = qMax(span.start, done);
        const qsizetype end = qMin(span.end, to);
        if (start >= end)
            continue;
        out += text.sliced(done, start - done);
        out += convert(text.sliced(start, end - start));
        done = end;
    }
    // Copies what follows the last span, or the whole range when no span fell into it.
    out += text.sliced(done, to - done);
    return out;
}
