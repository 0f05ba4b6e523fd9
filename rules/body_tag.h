#pragma once
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// A colour attribute and the colour it is written with.
struct NamedColour {
    QString name;
    QColor colour;
};

// The opening BODY tag: the background image in double quotes when given,
// the colours bare as six hexadecimal digits in the order given, then the
// fixed background.
QString bodyTag(const QString& element, const QString& backgroundName,
                const std::optional<QString>& background, const QList<NamedColour>& colours,
                bool fixedBackground);
