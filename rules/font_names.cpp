#include "rules/font_names.h"

#include <algorithm>

QStringList fontListOf(const QStringList& families)
{
    QStringList fonts = families;
    const QString extra = QStringLiteral("Default");
    if (!fonts.contains(extra))
        fonts.append(extra);
    // Ties in case fall back to the exact text, so the order never depends on
    // the order the system listed them in.
    std::sort(fonts.begin(), fonts.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return fonts;
}

int presetFontIndex(const QStringList& fonts)
{
    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    const QString times = QStringLiteral("Times New Roman");
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts.at(i) == gothic || fonts.at(i) == times)
            return i;
    }
    return -1;
}
