/*
 * Converts text between half and full width one UTF-16 unit at a time, by a fixed offset for ASCII
 * and by a table for kana. Each conversion allocates a result as long as the input and fills it
 * through a pointer; the kana conversion can come out shorter, because a sound mark may merge with
 * the kana before it. joinsHalfWidthKana asks the same table and withMark as that conversion, so
 * both agree on which pairs belong together.
 */
#include "rules/width_conversions.h"

namespace {

constexpr char16_t IdeographicSpace = 0x3000;
constexpr char16_t FullWidthFirst = 0xFF01;  // ！
constexpr char16_t FullWidthLast = 0xFF5E;   // ～
// 0xFEE0, the same distance for the whole range: 'A' is 0x41 and its full-width form 0xFF21.
constexpr char16_t FullWidthOffset = 0xFF01 - 0x21;

constexpr char16_t HalfKanaFirst = 0xFF61;  // ｡
constexpr char16_t HalfKanaLast = 0xFF9F;   // ﾟ
constexpr char16_t HalfVoicedMark = 0xFF9E;
constexpr char16_t HalfSemiVoicedMark = 0xFF9F;

// U+FF61..U+FF9F in order.
constexpr char16_t fullWidthKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ',
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ',
    u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ',
    u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ',
    u'ン', u'゛', u'゜',
};
// The table is indexed by distance from U+FF61, so a dropped entry would shift all that follow.
// This stops the build unless there are 63.
static_assert(sizeof(fullWidthKana) / sizeof(fullWidthKana[0]) == HalfKanaLast - HalfKanaFirst + 1);

bool isHalfWidthKana(QChar c)
{
    return c.unicode() >= HalfKanaFirst && c.unicode() <= HalfKanaLast;
}

// The kana `full` with a voiced (or semi-voiced) mark, or 0 where it takes none.
char16_t withMark(char16_t full, bool semiVoiced)
{
    // The ハ row runs in threes, plain, voiced, semi-voiced, so plain kana sit at offsets 0, 3, 6,
    // 9 and 12, and ハ + 2 is パ.
    if (semiVoiced)
        return full >= u'ハ' && full <= u'ホ' && (full - u'ハ') % 3 == 0 ? char16_t(full + 2) : 0;
    // From カ to ヂ plain and voiced kana alternate, so an even offset is a plain one and the next
    // code is its voiced form. The small ッ after ヂ breaks that rhythm, which is why ツ starts a
    // range of its own.
    if ((full >= u'カ' && full <= u'ヂ' && (full - u'カ') % 2 == 0)    // カ..チ
        || (full >= u'ツ' && full <= u'ト' && (full - u'ツ') % 2 == 0)  // ツ テ ト
        || (full >= u'ハ' && full <= u'ホ' && (full - u'ハ') % 3 == 0))
        return char16_t(full + 1);
    // The voiced forms of these three lie elsewhere in the block, not next to the plain kana.
    switch (full) {
    case u'ウ': return u'ヴ';
    case u'ワ': return u'ヷ';
    case u'ヲ': return u'ヺ';
    default: return 0;
    }
}

} // namespace

QString toHalfWidthAlnum(QStringView text)
{
    // The uninitialized buffer is filled completely, since each branch writes one unit for one
    // unit read.
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= FullWidthFirst && u <= FullWidthLast)
            *out++ = QChar(char16_t(u - FullWidthOffset));
        else if (u == IdeographicSpace)
            *out++ = QLatin1Char(' ');
        else
            *out++ = c;
    }
    return result;
}

QString toFullWidthAlnum(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, tabs and line breaks lie below 0x20 and pass through unchanged.
        if (u > 0x20 && u < 0x7F)
            *out++ = QChar(char16_t(u + FullWidthOffset));
        else if (u == 0x20)
            *out++ = QChar(IdeographicSpace);
        else
            *out++ = c;
    }
    return result;
}

QString toFullWidthKana(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isHalfWidthKana(c)) {
            *out++ = c;
            continue;
        }
        const char16_t full = fullWidthKana[c.unicode() - HalfKanaFirst];
        if (i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            if (next == HalfVoicedMark || next == HalfSemiVoicedMark) {
                // For ｶﾞ this gives ガ, and the mark is skipped. For ｱﾞ it gives 0, so ア is written
                // and the mark becomes ゛ on the next round.
                if (const char16_t joined = withMark(full, next == HalfSemiVoicedMark)) {
                    *out++ = QChar(joined);
                    ++i;
                    continue;
                }
            }
        }
        *out++ = QChar(full);
    }
    // Cuts off the places left over by joined marks: ｶﾞ reserved two units and wrote one.
    result.truncate(out - result.constData());
    return result;
}

bool joinsHalfWidthKana(QStringView text, qsizetype index)
{
    if (index <= 0 || index >= text.size() || !isHalfWidthKana(text[index - 1]))
        return false;
    const char16_t mark = text[index].unicode();
    if (mark != HalfVoicedMark && mark != HalfSemiVoicedMark)
        return false;
    // True for ｶﾞ at index 1, false for ｱﾞ, where the mark stays a character of its own.
    return withMark(fullWidthKana[text[index - 1].unicode() - HalfKanaFirst], mark == HalfSemiVoicedMark) != 0;
}
