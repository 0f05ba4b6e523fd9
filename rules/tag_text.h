#pragma once
#include <QString>

// Texts of the simple tag buttons; the tag name is the clicked button's caption.
inline QString wrappedTag(const QString& tag, const QString& selection)
{
    return QLatin1Char('<') + tag + QLatin1Char('>') + selection + QStringLiteral("</") + tag
        + QLatin1Char('>');
}

// The caption carries the attribute ("DIV align=left"); the end tag is fixed.
inline QString wrappedDiv(const QString& caption, const QString& selection)
{
    return QLatin1Char('<') + caption + QLatin1Char('>') + selection + QStringLiteral("</DIV>");
}

inline QString singleTag(const QString& tag)
{
    return QLatin1Char('<') + tag + QLatin1Char('>');
}
