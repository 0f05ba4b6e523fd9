/*
 * Builds the tag by appending to one string: the opening, then the attributes that are set, each
 * led by its own space, then the selection and the end tag, all values copied in unchanged.
 */
#include "rules/font_tag.h"

QString fontTag(const QString& tag, const FontAttributes& attributes, const QString& selection)
{
    QString text = QLatin1Char('<') + tag;
    if (attributes.size)
        text += QLatin1Char(' ') + attributes.sizeName + QLatin1Char('=')
            + QString::number(*attributes.size);
    if (attributes.colour)
        text += QLatin1Char(' ') + attributes.colourName + QLatin1Char('=') + *attributes.colour;
    if (attributes.face)
        text += QLatin1Char(' ') + attributes.faceName + QStringLiteral("=\"") + *attributes.face
            + QLatin1Char('"');
    return text + QLatin1Char('>') + selection + QStringLiteral("</") + tag + QLatin1Char('>');
}
