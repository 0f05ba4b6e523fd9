/*
 * Builds an empty HTML table from typed counts and attributes. Input is checked first, then the
 * finished length is computed from the pieces, and only a table that fits is put together.
 */
#include "rules/table_tag.h"

#include "rules/counts.h"
#include "rules/document_file.h"

namespace {

const QString RowStart = QStringLiteral("\t<TR>\r\n");
const QString Cell = QStringLiteral("\t\t<TD></TD>\r\n");
const QString RowEnd = QStringLiteral("\t</TR>\r\n");
const QString Closing = QStringLiteral("</TABLE>");

QString opening(const TableAttributes& attributes)
{
    QString text = QStringLiteral("<TABLE");
    // An empty border passes borderText() but writes no attribute. The two colours are written
    // whenever they are present.
    if (attributes.border && !attributes.border->isEmpty())
        text += QStringLiteral(" border=\"") + *attributes.border + QLatin1Char('"');
    if (attributes.bgcolor)
        text += QStringLiteral(" bgcolor=") + *attributes.bgcolor;
    if (attributes.bordercolor)
        text += QStringLiteral(" bordercolor=") + *attributes.bordercolor;
    return text + QStringLiteral(">\r\n");
}

} // namespace

bool borderText(const QString& text)
{
    // Zero needs its own case because it is no natural number.
    return text.isEmpty() || text == QLatin1String("0") || NaturalNumberText(text);
}

BuiltText tableTag(const QString& rows, const QString& columns, const TableAttributes& attributes)
{
    const std::optional<int> rowCount = naturalNumber(rows);
    const std::optional<int> columnCount = naturalNumber(columns);
    if (!rowCount || !columnCount)
        return BuiltText::refusedWith(TableCountMessage);
    if (attributes.border && !borderText(*attributes.border))
        return BuiltText::refusedWith(TableBorderMessage);

    const QString head = opening(attributes);
    // Measured before anything is built: a table the editor cannot hold is
    // refused like a bad count instead of filling the memory.
    const qint64 rowLength = documentLength(RowStart) + qint64(*columnCount) * documentLength(Cell)
        + documentLength(RowEnd);
    // The row length was multiplied in 64 bits, so a huge column count reaches this test without
    // wrapping round in an int.
    if (!fitsEditor(documentLength(head) + documentLength(Closing), rowLength, *rowCount))
        return BuiltText::refusedWith(TableCountMessage);

    // Two columns make a row of four lines; three such rows with the opening and closing lines
    // make 14.
    const QString row = RowStart + Cell.repeated(*columnCount) + RowEnd;
    return BuiltText::of(head + row.repeated(*rowCount) + Closing);
}
