#include "rules/text_shaping.h"

#include <QChar>

namespace {

bool standsAlone(char32_t c)
{
    if (c < 0x80)
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:  // joiners, direction marks
        return false;
    default:
        break;
    }
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return false;  // variation selectors
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLI:
    case QChar::DirFSI:
        return false;  // drawn out of the text's order, some signs too
    default:
        break;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Common:
        return c <= 0xFFFF;  // beyond: emoji, whose sequences are ligatures
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        return false;
    }
}

} // namespace

bool drawsRightUnshaped(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80)
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        if (!standsAlone(c))
            return false;
    }
    return true;
}
