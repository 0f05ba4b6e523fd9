/*
 * Turns a page into callbacks, one tag at a time: the tokenizer finds the start tags, and the
 * attributes of each that have a value are reported before its end, so the offsets a caller
 * receives only go up.
 */
#include "rules/html_tags.h"

#include "rules/html_tokens.h"

void walkHtmlTags(QStringView text, const HtmlTagHandlers& handlers)
{
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(&token)) {
        if (token.kind != HtmlTokenKind::StartTag)
            continue;
        const QStringView element = htmlTagName(text, token);
        if (handlers.attribute) {
            for (const HtmlAttribute& attribute : htmlAttributes(text, token)) {
                if (attribute.valueStart < 0)
                    continue;
                // The value as written, quotes included.
                const int quotes = attribute.quote ? 1 : 0;
                const qsizetype start = attribute.valueStart - quotes;
                // A quoted value that is still open runs to the end of the text, and counting a
                // closing quote there would go one past it.
                const qsizetype end = qMin<qsizetype>(attribute.valueStart + attribute.valueLength + quotes,
                                                      text.size());
                handlers.attribute(element, text.mid(attribute.nameStart, attribute.nameLength), start,
                                   end - start);
            }
        }
        if (token.closed && handlers.startTagEnd)
            handlers.startTagEnd(element, token.end());
    }
}
