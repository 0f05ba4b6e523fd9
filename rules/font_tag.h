#pragma once
#include <QString>
#include <optional>

// The attributes of a font tag; each is written only when present.
struct FontAttributes {
    std::optional<int> size;        // 1 to 7
    std::optional<QString> colour;  // six hexadecimal digits
    std::optional<QString> face;    // copied unchanged, quoted even when empty
    // The names are the captions of the check boxes that switch them on.
    QString sizeName = QStringLiteral("size");
    QString colourName = QStringLiteral("color");
    QString faceName = QStringLiteral("face");
};

// "<tag size=N color=RRGGBB face="name">selection</tag>": the attributes
// always in this order, only the face in quotes.
QString fontTag(const QString& tag, const FontAttributes& attributes, const QString& selection);
