#include "palettes/font_tag.h"

#include "insert/option_controls.h"

QString fontTag(const QString& tag, const FontAttributes& attributes, const QString& selection)
{
    QString text = QLatin1Char('<') + tag;
    if (attributes.size)
        text += QLatin1Char(' ') + attributes.sizeName + QLatin1Char('=')
            + QString::number(*attributes.size);
    if (attributes.colour)
        text += QLatin1Char(' ') + attributes.colourName + QLatin1Char('=')
            + ColorText(*attributes.colour);
    if (attributes.face)
        text += QLatin1Char(' ') + attributes.faceName + QStringLiteral("=\"") + *attributes.face
            + QLatin1Char('"');
    return text + QLatin1Char('>') + selection + QStringLiteral("</") + tag + QLatin1Char('>');
}
