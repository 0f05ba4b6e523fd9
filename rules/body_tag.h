#pragma once
#include <QList>
#include <QString>

#include <optional>

// A colour attribute and its colour text (six hexadecimal digits).
struct NamedColour {
    QString name;
    QString colour;
};

// The opening BODY tag: the background image in double quotes when given,
// the colours bare in the order given, then the
// fixed background.
QString bodyTag(const QString& element, const QString& backgroundName,
                const std::optional<QString>& background, const QList<NamedColour>& colours,
                bool fixedBackground);
