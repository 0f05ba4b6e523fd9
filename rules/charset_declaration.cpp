/*
 * Runs the HTML tokenizer over the text and tests each token as an XML declaration and as a meta
 * tag. A charset attribute gives its value directly; the other forms go through nameAfterWord,
 * which finds the keyword and lets nameAfter read the name behind its "=". A length of 0 means
 * "nothing here" in all these helpers. The ranges are offsets into the whole text, so replacing an
 * earlier name by one of another length shifts the later range.
 */
#include "rules/charset_declaration.h"

#include "rules/html_tokens.h"

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool named(QStringView text, qsizetype start, qsizetype length, QLatin1String name)
{
    return text.sliced(start, length).compare(name, Qt::CaseInsensitive) == 0;
}

// After "charset" (or "encoding"): white space, "=", white space, then the
// name, quoted or up to white space or ";". Empty range: none.
TextRange nameAfter(QStringView text, qsizetype from, qsizetype end)
{
    qsizetype i = from;
    while (i < end && isSpace(text[i]))
        ++i;
    if (i >= end || text[i] != u'=')
        return {};
    ++i;
    while (i < end && isSpace(text[i]))
        ++i;
    if (i < end && (text[i] == u'"' || text[i] == u'\'')) {
        const QChar quote = text[i];
        // The search stops at `end`, so a quote behind the token or the attribute value cannot
        // close the name.
        const qsizetype close = text.first(end).indexOf(quote, i + 1);
        if (close < 0)
            return {};
        return {i + 1, close - i - 1};
    }
    // In "text/html; charset=utf-8" the "=" is at 18, so the unquoted name starts at 19 and runs
    // to the end: {19, 5}.
    qsizetype stop = i;
    while (stop < end && !isSpace(text[stop]) && text[stop] != u';' && text[stop] != u'"' && text[stop] != u'\'')
        ++stop;
    return {i, stop - i};
}

// The first `word` in text[from, end), case aside, followed by a name.
TextRange nameAfterWord(QStringView text, qsizetype from, qsizetype end, QLatin1String word)
{
    qsizetype at = from;
    for (;;) {
        at = text.first(end).indexOf(word, at, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        const TextRange found = nameAfter(text, at + word.size(), end);
        if (found.length > 0)
            return found;
        // A word with no name behind it does not end the search: in "charset; charset=utf-8" the
        // first hit stops at ";" and the second gives the name.
        at += word.size();
    }
}

TextRange xmlEncoding(QStringView text, const HtmlToken& token)
{
    if (token.kind != HtmlTokenKind::Declaration || token.start != 0
        || !text.sliced(0, token.length).startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive))
        return {};
    // The 5 skips "<?xml", which the test above has just matched.
    return nameAfterWord(text, 5, token.length, QLatin1String("encoding"));
}

TextRange metaCharset(QStringView text, const HtmlToken& tag)
{
    if (tag.kind != HtmlTokenKind::StartTag || !named(text, tag.nameStart, tag.nameLength, QLatin1String("meta")))
        return {};
    const QList<HtmlAttribute> attributes = htmlAttributes(text, tag);
    bool contentType = false;
    TextRange content;
    for (const HtmlAttribute& attribute : attributes) {
        // A negative start marks an attribute without a value; there is nothing to slice.
        if (attribute.valueStart < 0)
            continue;
        if (named(text, attribute.nameStart, attribute.nameLength, QLatin1String("charset")))
            return {attribute.valueStart, attribute.valueLength};
        // The two attributes may come in either order, so both are collected and judged after the
        // loop.
        if (named(text, attribute.nameStart, attribute.nameLength, QLatin1String("http-equiv")))
            contentType = named(text, attribute.valueStart, attribute.valueLength, QLatin1String("content-type"));
        else if (named(text, attribute.nameStart, attribute.nameLength, QLatin1String("content")))
            content = {attribute.valueStart, attribute.valueLength};
    }
    if (!contentType || content.length == 0)
        return {};
    return nameAfterWord(text, content.start, content.start + content.length, QLatin1String("charset"));
}

} // namespace

QList<TextRange> charsetDeclarationValues(QStringView text)
{
    QList<TextRange> values;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token)) {
        if (const TextRange xml = xmlEncoding(text, token); xml.length > 0)
            values.append(xml);
        if (const TextRange meta = metaCharset(text, token); meta.length > 0) {
            values.append(meta);
            // Only a meta tag that really gave a name ends the scan; others are passed over.
            break;
        }
    }
    return values;
}
