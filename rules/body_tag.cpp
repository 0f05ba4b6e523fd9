/*
 * Joins the tag from left to right; each attribute brings its own leading space, so one left out
 * leaves no gap.
 */
#include "rules/body_tag.h"

QString bodyTag(const QString& element, const QString& backgroundName,
                const std::optional<QString>& background, const QList<NamedColour>& colours,
                bool fixedBackground)
{
    QString tag = QLatin1Char('<') + element;
    // Only nullopt leaves the attribute out; an empty string still writes it with empty quotes.
    if (background)
        tag += QLatin1Char(' ') + backgroundName + QStringLiteral("=\"") + *background + QLatin1Char('"');
    for (const NamedColour& colour : colours)
        tag += QLatin1Char(' ') + colour.name + QLatin1Char('=') + colour.colour;
    if (fixedBackground)
        tag += QStringLiteral(" bgproperties=fixed");
    return tag + QLatin1Char('>');
}
