#include "rules/encoding_detection.h"

#include <QByteArray>
#include <QList>
#include <QVarLengthArray>

namespace {

const char* converterName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EucJp: return "EUC-JP";
    case TextEncoding::Iso2022Jp: return "ISO-2022-JP";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::ShiftJis: break;
    }
    // What Japanese Windows tools write when they say "Shift_JIS".
    return "windows-31j";
}

bool isSevenBit(QByteArrayView bytes)
{
    for (const char b : bytes) {
        if (uchar(b) >= 0x80)
            return false;
    }
    return true;
}

// ICU reads the C1 bytes 0x80-0x8D and 0x90-0xA0 as control characters;
// in EUC-JP they are no characters at all, and a file holding them is not EUC-JP.
bool isEucJpShaped(QByteArrayView bytes)
{
    const auto inRange = [&bytes](qsizetype i, uchar low, uchar high) {
        return i < bytes.size() && uchar(bytes[i]) >= low && uchar(bytes[i]) <= high;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            i += 1;
        } else if (b == 0x8E && inRange(i + 1, 0xA1, 0xDF)) {
            i += 2;
        } else if (b == 0x8F && inRange(i + 1, 0xA1, 0xFE) && inRange(i + 2, 0xA1, 0xFE)) {
            i += 3;
        } else if (b >= 0xA1 && b <= 0xFE && inRange(i + 1, 0xA1, 0xFE)) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool hasIso2022JpEscape(QByteArrayView bytes)
{
    for (qsizetype i = bytes.indexOf('\x1B'); i >= 0 && i + 2 < bytes.size(); i = bytes.indexOf('\x1B', i + 1)) {
        const QByteArrayView next = bytes.sliced(i + 1, 2);
        if (next == "$B" || next == "$@" || next == "(B" || next == "(J")
            return true;
    }
    return false;
}

// Multi-byte characters in valid UTF-8: one lead byte each.
qsizetype utf8Characters(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (const char b : bytes) {
        if (uchar(b) >= 0xC2)
            ++count;
    }
    return count;
}

bool isKana(char16_t c)
{
    return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool isJapanese(char16_t c)
{
    return isKana(c) || (c >= 0x3000 && c <= 0x303F)  // punctuation
        || (c >= 0x4E00 && c <= 0x9FFF)                 // kanji
        || (c >= 0xFF01 && c <= 0xFF65);                // full-width letters and signs, half-width signs
}

// --- how much a reading looks like Japanese text ---------------------------

// Bytes in characters that Japanese text is made of, and bytes in characters
// it hardly holds; odd ones count double.
struct Evidence {
    qsizetype good = 0;
    qsizetype odd = 0;
    qsizetype halfWidth = 0;  // half-width katakana and signs
    qsizetype marks = 0;      // sound marks, small kana and long vowel marks in place
    qsizetype other = 0;      // any other character beyond ASCII
    qsizetype weight() const { return good - 2 * odd; }
    void add(int verdict, qsizetype bytes)
    {
        if (verdict > 0)
            good += bytes;
        else if (verdict < 0)
            odd += bytes;
    }
};

bool among(uchar c, const char* set)
{
    for (; *set; ++set) {
        if (uchar(*set) == c)
            return true;
    }
    return false;
}

// Whether the half-width katakana byte `c` (A1-DF) fits after `previous`, the
// half-width byte before it or 0: sound marks, small kana and the long vowel
// mark follow the kana that take them. 1 fits, 0 says nothing, -1 does not fit.
int halfWidthFits(uchar previous, uchar c)
{
    const bool afterKana = previous >= 0xA7 && previous <= 0xDF;
    if (c <= 0xA5)  // ｡｢｣､･
        return 0;
    if (c == 0xDE)  // ﾞ after ｳ, ｶ-ﾄ, ﾊ-ﾎ
        return previous == 0xB3 || (previous >= 0xB6 && previous <= 0xC4) || (previous >= 0xCA && previous <= 0xCE) ? 1 : -1;
    if (c == 0xDF)  // ﾟ after ﾊ-ﾎ
        return previous >= 0xCA && previous <= 0xCE ? 1 : -1;
    if (c >= 0xA7 && c <= 0xAB)  // ｧｨｩｪｫ: ｲ ｳ ｸ ｼ ﾁ ﾂ ﾃ ﾄ ﾌ ﾞ
        return among(previous, "\xB2\xB3\xB8\xBC\xC1\xC2\xC3\xC4\xCC\xDE") ? 1 : -1;
    if (c >= 0xAC && c <= 0xAE)  // ｬｭｮ: ｷ ｼ ﾁ ﾃ ﾆ ﾋ ﾌ ﾐ ﾘ ﾞ ﾟ
        return among(previous, "\xB7\xBC\xC1\xC3\xC6\xCB\xCC\xD0\xD8\xDE\xDF") ? 1 : -1;
    if (c == 0xAF || c == 0xB0)  // ｯ ｰ
        return afterKana ? 1 : -1;
    if (c == 0xA6)  // ｦ: hardly in katakana words
        return -1;
    return 1;
}

// Assumes `bytes` valid windows-31j.
Evidence shiftJisEvidence(QByteArrayView bytes)
{
    Evidence evidence;
    uchar halfWidthBefore = 0;
    bool rowRun = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            halfWidthBefore = 0;
            rowRun = false;
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            ++evidence.halfWidth;
            evidence.add(halfWidthFits(halfWidthBefore, b), 1);
            halfWidthBefore = b;
            rowRun = false;
            continue;
        }
        ++evidence.other;
        halfWidthBefore = 0;
        const uchar trail = i + 1 < bytes.size() ? uchar(bytes[i + 1]) : 0;
        ++i;
        // EUC-JP's half-width katakana (8E A1-DF) read here as kanji of that
        // one row; a run of them is no text.
        const bool row = b == 0x8E && trail >= 0xA1 && trail <= 0xDF;
        if (row && rowRun) {
            evidence.add(-1, 2);
        } else if (b <= 0x83 || (b >= 0x88 && (b < 0x98 || (b == 0x98 && trail < 0x9F)))) {
            evidence.add(1, 2);  // signs, kana, level 1 kanji
        } else if (b >= 0xF0 && b <= 0xF9) {
            evidence.add(-1, 2);  // user-defined
        }
        rowRun = row;
    }
    return evidence;
}

// Assumes `bytes` valid EUC-JP.
Evidence eucJpEvidence(QByteArrayView bytes)
{
    Evidence evidence;
    uchar halfWidthBefore = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        if (b < 0x80) {
            halfWidthBefore = 0;
            continue;
        }
        const uchar trail = i + 1 < bytes.size() ? uchar(bytes[i + 1]) : 0;
        if (b == 0x8E) {
            ++evidence.halfWidth;
            const int fits = halfWidthFits(halfWidthBefore, trail);
            evidence.add(fits, 2);
            evidence.marks += fits > 0 && (trail >= 0xDE || (trail >= 0xA7 && trail <= 0xB0));
            halfWidthBefore = trail;
            ++i;
            continue;
        }
        ++evidence.other;
        halfWidthBefore = 0;
        if (b == 0x8F) {
            evidence.add(-1, 3);  // JIS X 0212
            i += 2;
        } else {
            // Rows 1-5 signs and kana, 16-47 level 1 kanji; 9-15 and past 84 hold
            // nothing standard.
            evidence.add(b <= 0xA5 || (b >= 0xB0 && b <= 0xCF) ? 1 : (b >= 0xA9 && b <= 0xAF) || b >= 0xF5 ? -1 : 0, 2);
            ++i;
        }
    }
    return evidence;
}

bool eucJpOutweighs(const Evidence& asShiftJis, const Evidence& asEucJp)
{
    // Katakana words mostly have a sound mark, a small kana or a long vowel;
    // a few half-width katakana without one may as well be kanji.
    if (asEucJp.other == 0 && asEucJp.halfWidth < EucJpHalfWidthEvidence
        && (asEucJp.halfWidth < 3 || asEucJp.marks == 0 || asEucJp.odd > 0))
        return false;
    return asEucJp.weight() > asShiftJis.weight();
}

// Whether the character at `i` of a UTF-8 reading is one that a Japanese page
// never holds in that place.
bool isOddAt(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x80 || isJapanese(c) || QChar::isSurrogate(c))
        return false;
    if (c <= 0x9F)
        return true;  // C1 control
    const char16_t before = i > 0 ? text[i - 1].unicode() : u' ';
    const char16_t after = i + 1 < text.size() ? text[i + 1].unicode() : u' ';
    const QChar::Category category = QChar::category(char32_t(c));
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing)
        return (before < 0x80 && !QChar::isLetterOrNumber(char32_t(before))) || isJapanese(before);
    if (c <= 0xFF) {
        const bool letter = category == QChar::Letter_Lowercase || category == QChar::Letter_Uppercase;
        return letter && (isJapanese(before) || isJapanese(after));
    }
    // Signs, arrows, box drawing and the like stand anywhere.
    if ((c >= 0x2000 && c <= 0x2BFF) || c >= 0xFE30)
        return false;
    const QChar::Script script = QChar::script(char32_t(c));
    return QChar::script(char32_t(before)) != script && QChar::script(char32_t(after)) != script;
}

// The valid UTF-8 reading against Japanese text: its Japanese characters
// count as two-byte legacy characters would.
Evidence utf8Evidence(QStringView text)
{
    Evidence evidence;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            continue;
        evidence.add(isJapanese(c) ? 1 : isOddAt(text, i) ? -1 : 0, 2);
    }
    return evidence;
}

// --- the Encoding Standard's labels ---------------------------------------

struct LabelGroup {
    const char* name;
    const char* labels;  // separated by single spaces
    std::optional<TextEncoding> encoding;
};

const LabelGroup labelGroups[] = {
    {"UTF-8", "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8", TextEncoding::Utf8},
    // cp932 is no label of the standard, but Windows pages use it for windows-31j.
    {"Shift_JIS", "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis cp932", TextEncoding::ShiftJis},
    {"EUC-JP", "cseucpkdfmtjapanese euc-jp x-euc-jp", TextEncoding::EucJp},
    {"ISO-2022-JP", "csiso2022jp iso-2022-jp", TextEncoding::Iso2022Jp},
    {"IBM866", "866 cp866 csibm866 ibm866", {}},
    {"ISO-8859-2", "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2", {}},
    {"ISO-8859-3", "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3", {}},
    {"ISO-8859-4", "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4", {}},
    {"ISO-8859-5", "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 iso_8859-5:1988", {}},
    {"ISO-8859-6", "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
                   "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987", {}},
    {"ISO-8859-7", "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
                   "iso_8859-7 iso_8859-7:1987 sun_eu_greek", {}},
    {"ISO-8859-8", "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
                   "iso_8859-8 iso_8859-8:1988 visual", {}},
    {"ISO-8859-8-I", "csiso88598i iso-8859-8-i logical", {}},
    {"ISO-8859-10", "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6", {}},
    {"ISO-8859-13", "iso-8859-13 iso8859-13 iso885913", {}},
    {"ISO-8859-14", "iso-8859-14 iso8859-14 iso885914", {}},
    {"ISO-8859-15", "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9", {}},
    {"ISO-8859-16", "iso-8859-16", {}},
    {"KOI8-R", "cskoi8r koi koi8 koi8-r koi8_r", {}},
    {"KOI8-U", "koi8-ru koi8-u", {}},
    {"macintosh", "csmacintosh mac macintosh x-mac-roman", {}},
    {"windows-874", "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874", {}},
    {"windows-1250", "cp1250 windows-1250 x-cp1250", {}},
    {"windows-1251", "cp1251 windows-1251 x-cp1251", {}},
    {"windows-1252", "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
                     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252", {}},
    {"windows-1253", "cp1253 windows-1253 x-cp1253", {}},
    {"windows-1254", "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 "
                     "l5 latin5 windows-1254 x-cp1254", {}},
    {"windows-1255", "cp1255 windows-1255 x-cp1255", {}},
    {"windows-1256", "cp1256 windows-1256 x-cp1256", {}},
    {"windows-1257", "cp1257 windows-1257 x-cp1257", {}},
    {"windows-1258", "cp1258 windows-1258 x-cp1258", {}},
    {"x-mac-cyrillic", "x-mac-cyrillic x-mac-ukrainian", {}},
    {"GBK", "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk", {}},
    {"gb18030", "gb18030", {}},
    {"Big5", "big5 big5-hkscs cn-big5 csbig5 x-x-big5", {}},
    {"EUC-KR", "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
               "ksc_5601 windows-949", {}},
    {"replacement", "csiso2022kr hz-gb-2312 iso-2022-cn iso-2022-cn-ext iso-2022-kr replacement", {}},
    {"UTF-16BE", "unicodefffe utf-16be", {}},
    {"UTF-16LE", "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le", {}},
    {"x-user-defined", "x-user-defined", {}},
};

bool isAsciiWhitespace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// --- the prescan ------------------------------------------------------------

// The encoding named in a `content` attribute's value ("text/html; charset=...").
CharsetDeclaration encodingInContent(QByteArrayView value)
{
    qsizetype position = 0;
    for (;;) {
        const qsizetype found = value.indexOf("charset", position);
        if (found < 0)
            return {};
        position = found + 7;
        while (position < value.size() && isAsciiWhitespace(value[position]))
            ++position;
        if (position >= value.size() || value[position] != '=')
            continue;
        ++position;
        while (position < value.size() && isAsciiWhitespace(value[position]))
            ++position;
        if (position >= value.size())
            return {};
        const char first = value[position];
        if (first == '"' || first == '\'') {
            const qsizetype end = value.sliced(position + 1).indexOf(first);
            if (end < 0)
                return {};
            return encodingForLabel(value.sliced(position + 1, end));
        }
        qsizetype end = position;
        while (end < value.size() && !isAsciiWhitespace(value[end]) && value[end] != ';')
            ++end;
        return encodingForLabel(value.sliced(position, end - position));
    }
}

class Prescan
{
public:
    explicit Prescan(QByteArrayView bytes) : bytes_(bytes.first(qMin(bytes.size(), PrescanLimit))) {}

    CharsetDeclaration run()
    {
        for (; position_ < bytes_.size(); ++position_) {
            if (startsWith("<!--")) {
                // "<!-->" closes at once: the dashes may be those that opened it.
                const qsizetype end = bytes_.sliced(position_ + 2).indexOf("-->");
                if (end < 0)
                    return {};
                position_ += 2 + end + 2;
            } else if (startsWithIgnoringCase("<meta") && position_ + 5 < bytes_.size()
                       && (isAsciiWhitespace(bytes_[position_ + 5]) || bytes_[position_ + 5] == '/')) {
                position_ += 5;
                bool ranOut = false;
                const CharsetDeclaration found = meta(&ranOut);
                if (ranOut)
                    return {};
                if (found.found())
                    return found;
            } else if (bytes_[position_] == '<' && (isLetterAt(position_ + 1) || (at(position_ + 1) == '/' && isLetterAt(position_ + 2)))) {
                while (position_ < bytes_.size() && !isAsciiWhitespace(bytes_[position_]) && bytes_[position_] != '>')
                    ++position_;
                Attribute attribute;
                Got got;
                while ((got = nextAttribute(&attribute)) == Got::Attribute) {
                }
                if (got == Got::End)
                    return {};
            } else if (startsWith("<!") || startsWith("</") || startsWith("<?")) {
                const qsizetype end = bytes_.sliced(position_ + 1).indexOf('>');
                if (end < 0)
                    return {};
                position_ += 1 + end;
            }
        }
        return {};
    }

private:
    static constexpr qsizetype PrescanLimit = 1024;

    struct Attribute {
        QByteArray name;
        QByteArray value;
    };
    enum class Got { Attribute, None, End };

    char at(qsizetype i) const { return i < bytes_.size() ? bytes_[i] : '\0'; }
    bool isLetterAt(qsizetype i) const
    {
        const char c = asciiLower(at(i));
        return c >= 'a' && c <= 'z';
    }
    bool startsWith(const char* text) const { return bytes_.sliced(position_).startsWith(text); }
    bool startsWithIgnoringCase(const char* text) const
    {
        for (qsizetype i = 0; text[i]; ++i) {
            if (position_ + i >= bytes_.size() || asciiLower(bytes_[position_ + i]) != text[i])
                return false;
        }
        return true;
    }

    // The attributes of a <meta> element; leaves the position on its '>'.
    CharsetDeclaration meta(bool* ranOut)
    {
        QList<QByteArray> names;
        bool gotPragma = false;
        enum class Pragma { Unknown, Needed, NotNeeded } needPragma = Pragma::Unknown;
        CharsetDeclaration charset;
        Attribute attribute;
        for (;;) {
            const Got got = nextAttribute(&attribute);
            if (got == Got::End) {
                *ranOut = true;
                return {};
            }
            if (got == Got::None)
                break;
            if (names.contains(attribute.name))
                continue;
            names.append(attribute.name);
            if (attribute.name == "http-equiv") {
                gotPragma = gotPragma || attribute.value == "content-type";
            } else if (attribute.name == "content") {
                const CharsetDeclaration inContent = encodingInContent(attribute.value);
                if (inContent.found() && !charset.found()) {
                    charset = inContent;
                    needPragma = Pragma::Needed;
                }
            } else if (attribute.name == "charset") {
                charset = encodingForLabel(attribute.value);
                needPragma = Pragma::NotNeeded;
            }
        }
        if (needPragma == Pragma::Unknown || (needPragma == Pragma::Needed && !gotPragma) || !charset.found())
            return {};
        // A byte stream that can be prescanned is no UTF-16.
        if (charset.name == QLatin1String("UTF-16BE") || charset.name == QLatin1String("UTF-16LE"))
            return encodingForLabel("utf-8");
        if (charset.name == QLatin1String("x-user-defined"))
            return encodingForLabel("windows-1252");
        return charset;
    }

    // The standard's "get an attribute": names and values come lower-cased.
    Got nextAttribute(Attribute* attribute)
    {
        attribute->name.clear();
        attribute->value.clear();
        while (position_ < bytes_.size() && (isAsciiWhitespace(bytes_[position_]) || bytes_[position_] == '/'))
            ++position_;
        if (position_ >= bytes_.size())
            return Got::End;
        if (bytes_[position_] == '>')
            return Got::None;
        for (;; ++position_) {
            if (position_ >= bytes_.size())
                return Got::End;
            const char c = bytes_[position_];
            if (c == '=' && !attribute->name.isEmpty())
                break;
            if (isAsciiWhitespace(c)) {
                while (position_ < bytes_.size() && isAsciiWhitespace(bytes_[position_]))
                    ++position_;
                if (position_ >= bytes_.size())
                    return Got::End;
                if (bytes_[position_] != '=')
                    return Got::Attribute;
                break;
            }
            if (c == '/' || c == '>')
                return Got::Attribute;
            attribute->name += asciiLower(c);
        }
        ++position_;  // past '='
        while (position_ < bytes_.size() && isAsciiWhitespace(bytes_[position_]))
            ++position_;
        if (position_ >= bytes_.size())
            return Got::End;
        const char first = bytes_[position_];
        if (first == '"' || first == '\'') {
            for (++position_;; ++position_) {
                if (position_ >= bytes_.size())
                    return Got::End;
                if (bytes_[position_] == first) {
                    ++position_;
                    return Got::Attribute;
                }
                attribute->value += asciiLower(bytes_[position_]);
            }
        }
        if (first == '>')
            return Got::Attribute;
        for (;; ++position_) {
            if (position_ >= bytes_.size())
                return Got::End;
            const char c = bytes_[position_];
            if (isAsciiWhitespace(c) || c == '>')
                return Got::Attribute;
            attribute->value += asciiLower(c);
        }
    }

    QByteArrayView bytes_;
    qsizetype position_ = 0;
};

QStringDecoder decoderFor(TextEncoding encoding, QStringConverter::Flags flags)
{
    if (encoding == TextEncoding::Utf8) {
        // The caller takes off a leading mark; a second one is text and must stay.
        return QStringDecoder(QStringDecoder::Utf8, flags | QStringConverter::Flag::ConvertInitialBom);
    }
    return QStringDecoder(converterName(encoding), flags);
}

// The checks stop at the first byte that does not fit, where the decoder
// would go through the whole file.
bool hasStrictShape(TextEncoding encoding, QByteArrayView bytes)
{
    return encoding == TextEncoding::EucJp ? isEucJpShaped(bytes)
        : encoding == TextEncoding::Iso2022Jp ? isSevenBit(bytes)
        : encoding == TextEncoding::Utf8 ? bytes.isValidUtf8()
        : true;
}

} // namespace

QStringDecoder strictDecoder(TextEncoding encoding)
{
    return decoderFor(encoding, QStringConverter::Flag::Stateless);
}

QStringEncoder strictEncoder(TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QStringEncoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    return QStringEncoder(converterName(encoding), QStringConverter::Flag::Stateless);
}

bool decodeStrictly(TextEncoding encoding, QByteArrayView bytes, QString* text)
{
    if (!hasStrictShape(encoding, bytes)) {
        if (text)
            text->clear();
        return false;
    }
    QStringDecoder decoder = strictDecoder(encoding);
    QString decoded = decoder(bytes);
    if (text)
        *text = std::move(decoded);
    return !decoder.hasError();
}

bool decodesStrictlyTo(TextEncoding encoding, QByteArrayView bytes, QStringView text)
{
    if (!hasStrictShape(encoding, bytes))
        return false;
    // Without the stateless flag the decoder carries a character cut between
    // pieces over to the next one.
    QStringDecoder decoder = decoderFor(encoding, {});
    constexpr qsizetype Piece = 16384;
    QVarLengthArray<QChar, Piece> buffer(decoder.requiredSpace(Piece + 4));
    qsizetype matched = 0;
    for (qsizetype start = 0; start < bytes.size(); start += Piece) {
        const QChar* end = decoder.appendToBuffer(buffer.data(), bytes.sliced(start, qMin(Piece, bytes.size() - start)));
        const QStringView decoded(buffer.data(), end);
        if (decoded.size() > text.size() - matched || decoded != text.sliced(matched, decoded.size()))
            return false;
        matched += decoded.size();
    }
    // A line break is no trail byte in any of the encodings: a character cut
    // off at the end turns up as an error here.
    const QChar* end = decoder.appendToBuffer(buffer.data(), "\n");
    return !decoder.hasError() && matched == text.size() && QStringView(buffer.data(), end) == u"\n";
}

CharsetDeclaration encodingForLabel(QByteArrayView label)
{
    qsizetype start = 0;
    qsizetype end = label.size();
    while (start < end && isAsciiWhitespace(label[start]))
        ++start;
    while (end > start && isAsciiWhitespace(label[end - 1]))
        --end;
    QByteArray wanted = label.sliced(start, end - start).toByteArray();
    for (char& c : wanted)
        c = asciiLower(c);
    if (wanted.isEmpty())
        return {};
    for (const LabelGroup& group : labelGroups) {
        const QByteArrayView labels(group.labels);
        for (qsizetype start = 0; start < labels.size();) {
            qsizetype end = labels.indexOf(' ', start);
            if (end < 0)
                end = labels.size();
            if (labels.sliced(start, end - start) == wanted)
                return CharsetDeclaration{QString::fromLatin1(group.name), group.encoding};
            start = end + 1;
        }
    }
    return {};
}

CharsetDeclaration prescanCharset(QByteArrayView bytes)
{
    return Prescan(bytes).run();
}

bool plainlyEucJp(QByteArrayView bytes)
{
    return eucJpOutweighs(shiftJisEvidence(bytes), eucJpEvidence(bytes));
}

Detection detectEncoding(QByteArrayView bytes)
{
    Detection result;
    const auto chosen = [&result](TextEncoding encoding, QString&& text) {
        result.decoded = true;
        result.encoding = encoding;
        result.text = std::move(text);
        return result;
    };

    QString text;
    const bool sevenBit = isSevenBit(bytes);
    if (sevenBit && hasIso2022JpEscape(bytes)) {
        if (decodeStrictly(TextEncoding::Iso2022Jp, bytes, &text))
            return chosen(TextEncoding::Iso2022Jp, std::move(text));
        result.encoding = TextEncoding::Iso2022Jp;  // what it claimed to be
        return result;
    }

    const std::optional<TextEncoding> declared = prescanCharset(bytes).encoding;
    if (sevenBit) {
        // ASCII reads alike in all four; the declaration says what to save in.
        const TextEncoding encoding = declared.value_or(TextEncoding::ShiftJis);
        decodeStrictly(encoding, bytes, &text);
        return chosen(encoding, std::move(text));
    }

    // The legacy reading that looks most like Japanese: the declared one, else
    // windows-31j unless EUC-JP outweighs it. Its evidence only where asked for.
    const auto legacy = [&bytes, &declared](QString* legacyText, Evidence* evidence) -> std::optional<TextEncoding> {
        if (declared && *declared != TextEncoding::Utf8 && decodeStrictly(*declared, bytes, legacyText)) {
            if (evidence) {
                *evidence = *declared == TextEncoding::ShiftJis ? shiftJisEvidence(bytes)
                    : *declared == TextEncoding::EucJp         ? eucJpEvidence(bytes)
                                                                : Evidence();
            }
            return declared;
        }
        // Most Shift_JIS fails the EUC-JP byte check at its first kana, so
        // the second try costs next to nothing.
        const bool shiftJis = decodeStrictly(TextEncoding::ShiftJis, bytes, legacyText);
        QString asEucJp;
        if (!decodeStrictly(TextEncoding::EucJp, bytes, &asEucJp)) {
            if (!shiftJis)
                return {};
            if (evidence)
                *evidence = shiftJisEvidence(bytes);
            return TextEncoding::ShiftJis;
        }
        const Evidence asEucJpEvidence = eucJpEvidence(bytes);
        if (shiftJis) {
            const Evidence asShiftJisEvidence = shiftJisEvidence(bytes);
            if (!eucJpOutweighs(asShiftJisEvidence, asEucJpEvidence)) {
                if (evidence)
                    *evidence = asShiftJisEvidence;
                return TextEncoding::ShiftJis;
            }
        }
        if (evidence)
            *evidence = asEucJpEvidence;
        *legacyText = std::move(asEucJp);
        return TextEncoding::EucJp;
    };

    QString legacyText;
    Evidence legacyEvidence;
    if (decodeStrictly(TextEncoding::Utf8, bytes, &text)) {
        if (declared == TextEncoding::Utf8)
            return chosen(TextEncoding::Utf8, std::move(text));
        if (declared && utf8Characters(bytes) < Utf8OutweighsDeclaration && decodeStrictly(*declared, bytes, &legacyText))
            return chosen(*declared, std::move(legacyText));
        // Valid UTF-8 stands unless it reads as more odd characters than
        // Japanese ones and a legacy reading looks more like Japanese. A large
        // page with a stray odd character is not decoded once more.
        const Evidence asUtf8 = utf8Evidence(text);
        if (asUtf8.odd > 0 && asUtf8.weight() <= 0) {
            const std::optional<TextEncoding> other = legacy(&legacyText, &legacyEvidence);
            if (other && legacyEvidence.weight() > asUtf8.weight())
                return chosen(*other, std::move(legacyText));
        }
        return chosen(TextEncoding::Utf8, std::move(text));
    }
    if (const std::optional<TextEncoding> other = legacy(&legacyText, nullptr))
        return chosen(*other, std::move(legacyText));
    return result;
}
