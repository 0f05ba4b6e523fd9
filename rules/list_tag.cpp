/*
 * Builds an empty list from a count typed as text; a count that does not parse and a result that
 * is too long are refused alike, before the items are repeated.
 */
#include "rules/list_tag.h"

#include "rules/counts.h"
#include "rules/document_file.h"

BuiltText listTag(const QString& element, const QString& type, const QString& count)
{
    const std::optional<int> items = naturalNumber(count);
    if (!items)
        return BuiltText::refusedWith(ListCountMessage);

    const QString opening = QLatin1Char('<') + element + QStringLiteral(" type=\"") + type
        + QStringLiteral("\">\r\n");
    // Each item brings its own line break, so the closing tag starts a line of its own.
    const QString item = QStringLiteral("\t<LI>\r\n");
    const QString closing = QStringLiteral("</") + element + QLatin1Char('>');
    // Measured before anything is built, like the table.
    if (!fitsEditor(documentLength(opening) + documentLength(closing), documentLength(item), *items))
        return BuiltText::refusedWith(ListCountMessage);
    return BuiltText::of(opening + item.repeated(*items) + closing);
}
