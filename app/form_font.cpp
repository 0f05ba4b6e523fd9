/*
 * Builds a font from an ordered list of fallback families, sized in pixels, not points.
 */
#include "app/form_font.h"

QFont formFont(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixels);
    return font;
}
