/*
 * Supplies the font names for the face box, from the installed families or from a source set in
 * their place; both go through fontListOf(), so a replacement list gets the same treatment.
 */
#include "palettes/font_list.h"

#include <QFontDatabase>

namespace {

std::function<QStringList()>& familySource()
{
    // Built on the first call and empty until set, which screenFonts() reads as "use the installed
    // families".
    static std::function<QStringList()> source;
    return source;
}

QStringList installedFamilies()
{
    QStringList families;
    const QStringList all = QFontDatabase::families();
    for (const QString& family : all) {
        // Private families are the system's own UI faces, not for documents.
        if (!QFontDatabase::isPrivateFamily(family))
            families.append(family);
    }
    return families;
}

} // namespace

QStringList screenFonts()
{
    const auto& source = familySource();
    return fontListOf(source ? source() : installedFamilies());
}

void setFontFamilySource(std::function<QStringList()> source)
{
    familySource() = std::move(source);
}
