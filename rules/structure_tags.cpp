/*
 * Builds tags by plain joining: attribute() turns each optional value into a piece of text or
 * nothing, and the tag functions string the pieces together.
 */
#include "rules/structure_tags.h"

namespace {

// The leading space comes with the piece, so callers add none. An empty value is not an absent
// one: it still gives " align=".
QString attribute(const char* name, const std::optional<QString>& value)
{
    if (!value)
        return QString();
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + *value;
}

} // namespace

QString headingTag(const QString& tag, const QString& level, const std::optional<QString>& align,
                   const QString& selection)
{
    return QLatin1Char('<') + tag + level + attribute("align", align) + QLatin1Char('>')
        + selection + QStringLiteral("</") + tag + level + QLatin1Char('>');
}

QString paragraphTag(const QString& tag, const std::optional<QString>& align,
                     const QString& selection)
{
    // Without a level the tag name stands alone: "P" gives "<P>text</P>".
    return headingTag(tag, QString(), align, selection);
}

QString ruleTag(const QString& tag, const std::optional<QString>& align,
                const std::optional<QString>& size, const std::optional<QString>& width)
{
    return QLatin1Char('<') + tag + attribute("align", align) + attribute("size", size)
        + attribute("width", width) + QLatin1Char('>');
}
