#pragma once
#include "rules/built_text.h"

#include <QString>
#include <optional>

inline const QString TableCountMessage = QStringLiteral("行、列には1以上の整数を入力してください。");
inline const QString TableBorderMessage =
    QStringLiteral("border(表の枠の太さ)には\n0以上の整数を入力してください。");

// The border field's own rule, looser than a count: empty, "0", or digits
// that do not begin with "0".
bool borderText(const QString& text);

struct TableAttributes {
    std::optional<QString> border;       // the field's text while "border" is checked
    std::optional<QString> bgcolor;      // the colour text of a checked colour box
    std::optional<QString> bordercolor;
};

// The table skeleton for the typed row and column counts: one tag a line,
// indented by tabs, no line break after "</TABLE>". Refused with the count
// message for a bad count or a table too long for the editor, with the
// border message for a bad border; the counts are checked first.
BuiltText tableTag(const QString& rows, const QString& columns, const TableAttributes& attributes);
