// The table builder with rows, columns and border from the input's first
// three lines: the border rule, the order of the refusals, and the length
// limit against a reference measured in 128 bits.
#include "fuzz_support.h"
#include "rules/counts.h"
#include "rules/document_file.h"
#include "rules/table_tag.h"

namespace {

bool isDigits(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList fields = inputFields(inputText(data, size), 3);
    const QString& rows = fields[0];
    const QString& columns = fields[1];
    const QString& border = fields[2];

    const bool borderAccepted = border.isEmpty()
        || (isDigits(border) && (border.size() == 1 || border.front() != QLatin1Char('0')));
    check(borderText(border) == borderAccepted, "empty, 0, or digits without a leading zero", {border});

    // The border field is only read while its box is checked.
    for (const bool borderChecked : {true, false}) {
        TableAttributes attributes;
        if (borderChecked)
            attributes.border = border;
        const BuiltText built = tableTag(rows, columns, attributes);

        const std::optional<int> rowCount = naturalNumber(rows);
        const std::optional<int> columnCount = naturalNumber(columns);
        if (!rowCount || !columnCount) {
            check(built.refusal == TableCountMessage, "a bad count is refused first", {rows, columns, border});
            continue;
        }
        if (borderChecked && !borderAccepted) {
            check(built.refusal == TableBorderMessage, "a bad border is refused", {rows, columns, border});
            continue;
        }

        const QString opening = borderChecked && !border.isEmpty()
            ? QStringLiteral("<TABLE border=\"") + border + QStringLiteral("\">\r\n")
            : QStringLiteral("<TABLE>\r\n");
        // Lengths as the editor counts them: "\r\n" is one character.
        using Wide = __int128;
        const Wide rowLength = 6 + Wide(*columnCount) * 12 + 7;  // "\t<TR>", cells, "\t</TR>"
        const Wide expected = documentLength(opening) + Wide(*rowCount) * rowLength + 8;  // "</TABLE>"
        if (expected > MaxDocumentLength) {
            check(built.refusal == TableCountMessage, "a table too long for the editor is refused",
                  {rows, columns, border});
            continue;
        }
        check(!built.refused(), "a table that fits is built", {rows, columns, border});
        check(documentLength(built.text) == expected, "the table's length", {rows, columns, border});
        check(built.text.startsWith(opening) && built.text.endsWith(QStringLiteral("\t</TR>\r\n</TABLE>")),
              "the opening as typed and the closing", {rows, columns, border, built.text.left(80)});
        check(built.text.count(QStringLiteral("<TR>")) == *rowCount
                  && built.text.count(QStringLiteral("<TD></TD>")) == qint64(*rowCount) * *columnCount,
              "rows times columns cells", {rows, columns, border});
    }
    return 0;
}
