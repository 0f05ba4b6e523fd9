/*
 * Checks typed counts and whether repeated text fits the document, keeping clear of integer
 * overflow.
 */
#include "rules/counts.h"

#include "rules/document_file.h"

#include <limits>

bool NaturalNumberText(const QString& text)
{
    if (text.isEmpty() || text.front() == QLatin1Char('0'))
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<int> naturalNumber(const QString& text)
{
    // Ten digits always fit 64 bits; 2147483648 passes here and is refused by the int limit below.
    if (!NaturalNumberText(text) || text.size() > 10)
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool fitsEditor(qint64 fixed, qint64 each, qint64 count)
{
    const qint64 room = MaxDocumentLength - fixed;
    if (room < 0 || count < 0)
        return false;
    // With room 10 and each 3, the division gives 3: three copies fit, a fourth does not.
    return each <= 0 || count <= room / each;
}

QString tooLongForDocumentText()
{
    return QStringLiteral("文書が%1文字を超えるため、挿入できません。").arg(MaxDocumentLength);
}
