/*
 * Inserts a BASE tag so that relative names resolve against a given address. The place is just
 * after the first head start tag, else after an opening declaration, else at the very start.
 */
#include "rules/base_href.h"

#include "rules/html_tags.h"

namespace {

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'
        || c == QChar::ParagraphSeparator;
}

// Just past a DOCTYPE or XML declaration that opens the page, else 0.
qsizetype afterDeclaration(QStringView page)
{
    qsizetype i = 0;
    while (i < page.size() && isSpace(page.at(i)))
        ++i;
    const QStringView rest = page.mid(i);
    if (!rest.startsWith(u"<!doctype", Qt::CaseInsensitive) && !rest.startsWith(u"<?xml", Qt::CaseInsensitive))
        return 0;
    // For "<!DOCTYPE html><p>" this returns 15, the offset of "<p>". A declaration that is never
    // closed counts as none.
    const qsizetype close = page.indexOf(u'>', i);
    return close < 0 ? 0 : close + 1;
}

} // namespace

QString withBaseHref(QStringView page, const QString& href)
{
    QString lines = page.toString();
    // One character for one, so offsets found in this copy also fit page.
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    qsizetype at = -1;
    HtmlTagHandlers handlers;
    handlers.startTagEnd = [&at](QStringView element, qsizetype after) {
        if (at < 0 && element.compare(u"head", Qt::CaseInsensitive) == 0)
            at = after;
    };
    walkHtmlTags(lines, handlers);
    // A tag ahead of the DOCTYPE would put browsers in quirks mode.
    if (at < 0)
        at = afterDeclaration(page);
    QString result = page.left(at).toString();
    // href goes in unescaped, so it must not contain a double quote.
    result += QStringLiteral("<BASE href=\"%1\">").arg(href);
    result += page.mid(at);
    return result;
}
