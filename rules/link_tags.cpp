/*
 * Assembles link and image tags as strings, with the attribute values inserted as they are given.
 */
#include "rules/link_tags.h"

namespace {

QString quoted(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

} // namespace

QString linkTag(const QString& element, const QString& path, const std::optional<QString>& target,
                const QString& selection)
{
    QString opening = QLatin1Char('<') + element + quoted(QStringLiteral("href"), path);
    // A target that is present but empty is still written, as an empty attribute.
    if (target)
        opening += quoted(QStringLiteral("target"), *target);
    opening += QLatin1Char('>');
    // Split at its quotes, <A href="a.html"> gives the part before the path, then a.html as field
    // 1.
    const QString text = selection.isEmpty() ? opening.section(QLatin1Char('"'), 1, 1) : selection;
    return opening + text + QStringLiteral("</") + element + QLatin1Char('>');
}

QString imageTag(const QString& element, const QString& path, const std::optional<QString>& alt)
{
    QString tag = QLatin1Char('<') + element + quoted(QStringLiteral("src"), path);
    if (alt)
        tag += quoted(QStringLiteral("alt"), *alt);
    return tag + QLatin1Char('>');
}
