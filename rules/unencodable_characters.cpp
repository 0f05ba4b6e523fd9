/*
 * Finds the characters that would not survive a save in an encoding, and either replaces them with
 * references or reports where the first one is. EncodingCheck tries a character out by encoding
 * and decoding it, then remembers the answer. The functions that walk a text go by whole code
 * points through characterAt and use the caller's check, so one check passed to several calls
 * spares repeated trials. placeOf turns an index into the line and column for the message.
 */
#include "rules/unencodable_characters.h"

#include "rules/character_references.h"
#include "rules/document_file.h"

namespace {

constexpr quint8 NotAsked = 0;
constexpr quint8 Holds = 1;
constexpr quint8 DoesNotHold = 2;

// Characters every encoding here writes and reads back as they are.
bool plainAscii(char32_t c)
{
    return (c >= 0x20 && c < 0x7F) || c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::ParagraphSeparator;
}

// Reads the code point at `index`, which must lie inside the text, and sets `units` to how far to
// advance. An unpaired surrogate comes back as its own value with one unit, so a walk still moves
// on.
char32_t characterAt(QStringView text, qsizetype index, qsizetype* units)
{
    const QChar c = text[index];
    if (c.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[index + 1]);
    }
    *units = 1;
    return c.unicode();
}

} // namespace

EncodingCheck::EncodingCheck(TextEncoding encoding)
    : encoding_(encoding)
    , bmp_(0x10000, NotAsked)
{
}

bool EncodingCheck::holds(char32_t c)
{
    if (plainAscii(c))
        return true;
    if (c < 0x10000) {
        // A reference into the table, so the answer assigned below is stored for the next call.
        // Characters up to U+FFFF cost one byte each here; the rarer ones above go into the hash.
        quint8& known = bmp_[c];
        if (known == NotAsked)
            known = ask(c) ? Holds : DoesNotHold;
        return known == Holds;
    }
    const auto found = beyondBmp_.constFind(c);
    if (found != beyondBmp_.constEnd())
        return *found;
    const bool answer = ask(c);
    beyondBmp_.insert(c, answer);
    return answer;
}

bool EncodingCheck::ask(char32_t c) const
{
    if (QChar::isSurrogate(c) || c == 0xFDD0 || c == 0xFDD1)  // the editor's own frame marks
        return false;
    // An ASCII letter after it brings ISO-2022-JP back to ASCII, as a file ends.
    QString probe = QString::fromUcs4(&c, 1);
    probe += QLatin1Char('a');
    // A new encoder for each trial, so no shift state is carried over from the character before.
    QStringEncoder encoder = strictEncoder(encoding_);
    const QByteArray bytes = encoder(probe);
    if (encoder.hasError())
        return false;
    QString back;
    // Encoding without an error is not enough: a character written as a similar one would come
    // back different and fails this comparison.
    return decodeStrictly(encoding_, bytes, &back) && back == probe;
}

QString toCharacterReferences(QStringView text, EncodingCheck* check)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const char32_t c = characterAt(text, i, &units);
        // The check does not hold a lone surrogate, so without the second test it would be turned
        // into a reference.
        if (check->holds(c) || QChar::isSurrogate(c))
            out += text.sliced(i, units);
        else
            out += numericReference(c);
        i += units;
    }
    return out;
}

qsizetype firstUnencodable(QStringView text, EncodingCheck* check)
{
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        if (!check->holds(characterAt(text, i, &units)))
            return i;
        i += units;
    }
    return -1;
}

TextPlace placeOf(QStringView text, qsizetype index)
{
    TextPlace place;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < index; ++i) {
        if (text[i] == u'\n') {
            ++place.line;
            lineStart = i + 1;
        }
    }
    // Pairs before `index` on this line are counted once instead of twice. In "a\n😀b" the 'b' has
    // index 4 and its line starts at 2; one pair lies between, so the column is 4 - 2 - 1 + 1 = 2.
    int pairs = 0;
    for (qsizetype i = lineStart + 1; i < index; ++i)
        pairs += text[i].isLowSurrogate() && text[i - 1].isHighSurrogate();
    place.column = int(index - lineStart) - pairs + 1;
    return place;
}

QString unencodableCharacterText(QStringView text, qsizetype index, TextEncoding encoding)
{
    qsizetype units = 1;
    const char32_t c = characterAt(text, index, &units);
    const TextPlace place = placeOf(text, index);
    return unencodableCharacterText(c, encoding, place.line, place.column);
}
