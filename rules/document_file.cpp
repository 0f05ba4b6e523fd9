#include "rules/document_file.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What stands at a path, links followed. A path that cannot be examined,
// because a folder on the way is closed to this user, is as good as
// missing: nothing there can be opened.
enum class PathKind { Unreachable, RegularFile, Other };

PathKind pathKind(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Unreachable;
    return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return PathKind::Unreachable;
    return info.isFile() ? PathKind::RegularFile : PathKind::Other;
#endif
}

const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);

// Characters QTextDocument turns into paragraph breaks; a file holding them
// would not come back from the editor as it went in.
constexpr char16_t ParagraphSeparator = 0x2029;
constexpr char16_t BeginningOfFrame = 0xFDD0;
constexpr char16_t EndOfFrame = 0xFDD1;

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString codeName(char32_t c)
{
    return QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Shows the character itself only where it is visible on its own.
QString describeCharacter(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    const bool visible = QChar::isPrint(c) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
    if (!visible)
        return codeName(c);
    return QStringLiteral("「%1」(%2)").arg(QString::fromUcs4(&c, 1), codeName(c));
}


bool isShiftJisLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

qsizetype eucJpCharacterSize(uchar b)
{
    return b == 0x8F ? 3 : (b == 0x8E || (b >= 0xA1 && b <= 0xFE)) ? 2 : 1;
}

// Offset of the first byte that does not decode, found by bisecting on
// character boundaries: the decoder itself does not say where it failed.
qsizetype firstInvalidByte(const QByteArray& bytes, qsizetype start, TextEncoding encoding)
{
    const qsizetype size = bytes.size();
    std::vector<bool> characterStarts(size_t(size) + 1, false);
    characterStarts[size_t(size)] = true;
    for (qsizetype i = start; i < size;) {
        characterStarts[size_t(i)] = true;
        if (encoding == TextEncoding::ShiftJis) {
            i += isShiftJisLeadByte(uchar(bytes[i])) ? 2 : 1;
        } else if (encoding == TextEncoding::EucJp) {
            i = qMin(size, i + eucJpCharacterSize(uchar(bytes[i])));
        } else {
            ++i;
            while (i < size && (uchar(bytes[i]) & 0xC0) == 0x80)
                ++i;
        }
    }
    const auto boundaryAtOrBefore = [&](qsizetype offset) {
        while (!characterStarts[size_t(offset)])
            --offset;
        return offset;
    };
    const auto cleanUpTo = [&](qsizetype offset) {
        return decodeStrictly(encoding, QByteArrayView(bytes).sliced(start, boundaryAtOrBefore(offset) - start));
    };
    qsizetype good = start;
    qsizetype bad = size;
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        if (cleanUpTo(middle))
            good = middle;
        else
            bad = middle;
    }
    return boundaryAtOrBefore(good);
}

// Line and column of the character at `index`, any break ending a line.
std::pair<int, int> placeIn(QStringView text, qsizetype index)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < index; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < index && text[i + 1] == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, int(index - lineStart) + 1};
}

// Where the byte at `offset` stands, as the user finds it in the editor:
// the bytes from `start` up to it decode in `encoding`.
QString invalidByteText(const QByteArray& bytes, qsizetype start, qsizetype offset, TextEncoding encoding)
{
    QStringDecoder decoder = strictDecoder(encoding);
    const QString before = decoder(QByteArrayView(bytes).sliced(start, offset - start));
    const auto [line, column] = placeIn(before, before.size());
    return QStringLiteral("行 %1, 列 %2: 0x%3").arg(line).arg(column)
        .arg(QString::number(uchar(bytes[offset]), 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

// Bytes at `i` that form one character of Shift_JIS or EUC-JP by their
// shape: 0 where they form none.
qsizetype wellFormedCharacter(QByteArrayView bytes, qsizetype i, TextEncoding encoding)
{
    const auto at = [&](qsizetype k) { return k < bytes.size() ? uchar(bytes[k]) : 0; };
    const auto inRange = [](uchar b, uchar low, uchar high) { return b >= low && b <= high; };
    const uchar b = at(i);
    if (b < 0x80)
        return 1;
    if (encoding == TextEncoding::ShiftJis) {
        if (inRange(b, 0xA1, 0xDF))
            return 1;
        const uchar trail = at(i + 1);
        return isShiftJisLeadByte(b) && (inRange(trail, 0x40, 0x7E) || inRange(trail, 0x80, 0xFC)) ? 2 : 0;
    }
    if (b == 0x8E)
        return inRange(at(i + 1), 0xA1, 0xDF) ? 2 : 0;
    if (b == 0x8F)
        return inRange(at(i + 1), 0xA1, 0xFE) && inRange(at(i + 2), 0xA1, 0xFE) ? 3 : 0;
    return inRange(b, 0xA1, 0xFE) && inRange(at(i + 1), 0xA1, 0xFE) ? 2 : 0;
}

// Bytes that decode in `encoding` but for a few sequences, each read as
// U+FFFD: at most one character in a hundred may be such a stand-in.
std::optional<QString> decodeAlmost(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Iso2022Jp)
        return std::nullopt;  // its shifts make one bad byte spoil the rest
    QString text;
    if (encoding == TextEncoding::Utf8) {
        QStringDecoder decoder = strictDecoder(encoding);
        text = decoder(bytes);
    } else {
        // The converters give U+001A for a code they do not know and drop a
        // character cut off at the end: runs of whole characters are decoded
        // together, and everything else is a stand-in of its own.
        text.reserve(bytes.size());
        qsizetype runStart = 0;
        const auto takeRun = [&](qsizetype end) {
            const QByteArrayView run = bytes.sliced(runStart, end - runStart);
            QStringDecoder decoder = strictDecoder(encoding);
            QString decoded = decoder(run);
            if (decoder.hasError()) {
                if (run.contains('\x1A'))
                    return false;  // a real U+001A could not be told from a stand-in
                decoded.replace(QChar(0x1A), QChar::ReplacementCharacter);
            }
            text += decoded;
            return true;
        };
        for (qsizetype i = 0; i < bytes.size();) {
            const qsizetype size = wellFormedCharacter(bytes, i, encoding);
            if (size > 0) {
                i += size;
                continue;
            }
            if (!takeRun(i))
                return std::nullopt;
            text += QChar::ReplacementCharacter;
            runStart = ++i;
        }
        if (!takeRun(bytes.size()))
            return std::nullopt;
    }
    const qsizetype standIns = text.count(QChar::ReplacementCharacter);
    if (standIns == 0 || standIns * 100 > text.size())
        return std::nullopt;
    return text;
}

// Places holding stand-ins: a character cut in two is one place.
qsizetype standInPlaces(QStringView text)
{
    qsizetype places = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar::ReplacementCharacter && (i == 0 || text[i - 1] != QChar::ReplacementCharacter))
            ++places;
    }
    return places;
}

bool hasNonAscii(QByteArrayView bytes)
{
    for (const char b : bytes) {
        if (uchar(b) >= 0x80)
            return true;
    }
    return false;
}

// UTF-16 units of the character at index: 2 for a surrogate pair, else 1.
qsizetype characterSize(const QString& text, qsizetype index)
{
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2 : 1;
}

char32_t characterAt(const QString& text, qsizetype index)
{
    if (characterSize(text, index) == 2)
        return QChar::surrogateToUcs4(text[index], text[index + 1]);
    return text[index].unicode();
}

// Every break kind ('\n', "\r\n", '\r', U+2029) becomes the file's break;
// a mixed text keeps its own.
QString withLineBreaks(const QString& text, LineBreak lineBreak)
{
    if (lineBreak == LineBreak::Mixed) {
        QString result = text;
        return result.replace(ParagraphSeparator, lineBreakCharacters(lineBreak));
    }
    // The text of a file read with '\n' breaks is its own output: shared, not copied.
    if (lineBreak == LineBreak::Lf && !text.contains(QLatin1Char('\r')) && !text.contains(ParagraphSeparator))
        return text;
    const QString newBreak = lineBreakCharacters(lineBreak);
    // Written through a pointer: this runs over the largest document at every
    // open and save, and appending a character at a time costs several times more.
    QString result(lineBreak == LineBreak::CrLf ? 2 * text.size() : text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* const end = text.constEnd();
    for (const QChar* in = text.constBegin(); in != end; ++in) {
        const QChar c = *in;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == ParagraphSeparator) {
            if (c == QLatin1Char('\r') && in + 1 != end && in[1] == QLatin1Char('\n'))
                ++in;
            for (const QChar b : newBreak)
                *out++ = b;
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - result.constData());
    return result;
}

// The line of the character at index in text with the file's breaks.
int lineIn(const QString& text, qsizetype index, LineBreak lineBreak)
{
    const QStringView before = QStringView(text).first(index);
    if (lineBreak == LineBreak::Mixed)
        return int(before.count(QLatin1Char('\n')) + before.count(QLatin1Char('\r')) - before.count(u"\r\n")) + 1;
    const QLatin1Char lineEnd(lineBreak == LineBreak::Cr ? '\r' : '\n');
    return int(before.count(lineEnd)) + 1;
}

ReadResult refusal(ReadStatus status, const QString& error)
{
    ReadResult result;
    result.status = status;
    result.error = error;
    return result;
}

QString tooLongText()
{
    return QStringLiteral("ファイルが長すぎるため開けません（%1文字まで）。").arg(MaxDocumentLength);
}

// Where the text, encoded again, first differs from the bytes it came from.
ReadResult unfaithfulRefusal(const QString& text, const FileFormat& format, const QByteArray& bytes)
{
    // One encoder for the whole text: ISO-2022-JP keeps its shift state from one character to the next.
    QStringEncoder encoder = strictEncoder(format.encoding);
    const QString lineBreak = lineBreakCharacters(format.lineBreak);
    qsizetype position = format.byteOrderMark ? Utf8Mark.size() : 0;
    int line = 1;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = characterSize(text, i);
        const char32_t c = characterAt(text, i);
        const bool lineEnd = c == U'\n' && format.lineBreak != LineBreak::Mixed;
        const QByteArray piece = encoder(lineEnd ? QStringView(lineBreak) : QStringView(text).sliced(i, units));
        const bool same = !encoder.hasError() && piece.size() <= bytes.size() - position
                && QByteArrayView(bytes).sliced(position, piece.size()) == piece;
        if (!same) {
            return refusal(ReadStatus::NotFaithful,
                           QStringLiteral("%1 は元のとおりに %2 で保存し直せない文字のため、開けません（%3行目）。")
                               .arg(describeCharacter(c), encodingName(format.encoding), QString::number(line)));
        }
        position += piece.size();
        if (c == U'\n')
            ++line;
        i += units;
    }
    return refusal(ReadStatus::NotFaithful,
                   QStringLiteral("元のとおりに %1 で保存し直せない内容のため、開けません。").arg(encodingName(format.encoding)));
}

QString someUnencodableText(TextEncoding encoding)
{
    return QStringLiteral("%1 で保存できない文字があります。\n保存を中止しました。").arg(encodingName(encoding));
}

QString unencodableText(char32_t c, TextEncoding encoding, int line)
{
    return QStringLiteral("%1 は %2 で保存できない文字です（%3行目）。\n保存を中止しました。")
        .arg(describeCharacter(c), encodingName(encoding), QString::number(line));
}

// The bytes of text (with the file's breaks) as far as the encoder sees it:
// a character the encoder has no code for is refused, one it maps to the
// code of another character is not.
EncodeResult encodeAsTheEncoderAllows(const QString& text, const FileFormat& format)
{
    const auto unencodable = [&](qsizetype index) {
        EncodeResult result;
        result.error = unencodableText(characterAt(text, index), format.encoding, lineIn(text, index, format.lineBreak));
        return result;
    };

    // Qt's UTF-8 encoder drops a lone surrogate without an error, and the frame
    // marks would make a file the editor refuses to open; so check them here.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0xD800)
            continue;  // most of any text: nothing to look at
        if (characterSize(text, i) == 2) {
            ++i;
        } else if (c.isSurrogate() || c == BeginningOfFrame || c == EndOfFrame) {
            return unencodable(i);
        }
    }

    QStringEncoder encoder = strictEncoder(format.encoding);
    QByteArray encoded = encoder(text);
    if (encoder.hasError()) {
        QStringEncoder single = strictEncoder(format.encoding);
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype units = characterSize(text, i);
            const QByteArray piece = single(QStringView(text).sliced(i, units));  // converts only when taken
            if (single.hasError())
                return unencodable(i);
            i += units;
        }
        EncodeResult result;
        result.error = someUnencodableText(format.encoding);
        return result;
    }

    // The encoder leaves its last shift open; the file must end back in ASCII.
    if (format.encoding == TextEncoding::Iso2022Jp) {
        const qsizetype lastEscape = encoded.lastIndexOf('\x1B');
        if (lastEscape >= 0 && !encoded.sliced(lastEscape).startsWith("\x1B(B"))
            encoded += "\x1B(B";
    }

    EncodeResult result;
    result.ok = true;
    if (format.encoding == TextEncoding::Utf8 && format.byteOrderMark)
        result.bytes = Utf8Mark + encoded;
    else
        result.bytes = encoded;
    return result;
}

// Index of the character where `changed` first departs from `text`.
qsizetype firstDifference(const QString& text, const QString& changed)
{
    const qsizetype common = qMin(text.size(), changed.size());
    qsizetype index = 0;
    while (index < common && text[index] == changed[index])
        ++index;
    if (index > 0 && index < text.size() && text[index].isLowSurrogate() && text[index - 1].isHighSurrogate())
        --index;
    return index;
}

// Index of the first character that, encoded on its own, does not decode
// back to itself; text.size() when every one does. For bytes the strict
// decoder refuses, which give no text to compare.
qsizetype firstCharacterNotComingBack(const QString& text, TextEncoding encoding)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = characterSize(text, i);
        const QStringView character = QStringView(text).sliced(i, units);
        QStringEncoder encoder = strictEncoder(encoding);
        QByteArray bytes = encoder(character);
        if (encoding == TextEncoding::Iso2022Jp && bytes.startsWith('\x1B'))
            bytes += "\x1B(B";
        QString back;
        if (!decodeStrictly(encoding, bytes, &back) || back != character)
            return i;
        i += units;
    }
    return text.size();
}

} // namespace

bool operator==(const FileFormat& a, const FileFormat& b)
{
    return a.encoding == b.encoding && a.byteOrderMark == b.byteOrderMark && a.lineBreak == b.lineBreak;
}

bool operator!=(const FileFormat& a, const FileFormat& b)
{
    return !(a == b);
}

QString lineBreakCharacters(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::Lf: return QStringLiteral("\n");
    case LineBreak::Cr: return QStringLiteral("\r");
    case LineBreak::CrLf:
    case LineBreak::Mixed: break;
    }
    return QStringLiteral("\r\n");
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::EucJp: return QStringLiteral("EUC-JP");
    case TextEncoding::Iso2022Jp: return QStringLiteral("ISO-2022-JP");
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::ShiftJis: break;
    }
    return QStringLiteral("Shift_JIS");
}

int documentLength(const QString& text)
{
    return int(text.size() - text.count(QLatin1String("\r\n")));
}

ReadResult decodeDocument(const QByteArray& bytes, std::optional<TextEncoding> encoding)
{
    if (bytes.size() > MaxDocumentFileSize)
        return refusal(ReadStatus::TooLong, tooLongText());
    if (bytes.contains('\0'))
        return refusal(ReadStatus::ZeroByte, QStringLiteral("ファイルにNULバイト(0x00)が含まれているため、開けません。"));

    FileFormat format;
    QString decoded;
    std::optional<QString> almost;  // read with stand-ins for what does not decode
    if (bytes.startsWith(Utf8Mark) && encoding.value_or(TextEncoding::Utf8) == TextEncoding::Utf8) {
        format.encoding = TextEncoding::Utf8;
        format.byteOrderMark = true;
        if (!decodeStrictly(TextEncoding::Utf8, QByteArrayView(bytes).sliced(Utf8Mark.size()), &decoded)) {
            almost = decodeAlmost(QByteArrayView(bytes).sliced(Utf8Mark.size()), TextEncoding::Utf8);
            const qsizetype offset = firstInvalidByte(bytes, Utf8Mark.size(), TextEncoding::Utf8);
            if (!almost) {
                return refusal(ReadStatus::InvalidEncoding,
                               QStringLiteral("UTF-8 の BOM がありますが、UTF-8 として正しくない内容のため、開けません（%1）。")
                                   .arg(invalidByteText(bytes, Utf8Mark.size(), offset, TextEncoding::Utf8)));
            }
        }
    } else if (encoding) {
        format.encoding = *encoding;
        if (!decodeStrictly(*encoding, bytes, &decoded) && !(almost = decodeAlmost(bytes, *encoding))) {
            // ISO-2022-JP has no fixed character boundaries to bisect on.
            const QString where = *encoding == TextEncoding::Iso2022Jp
                ? QString()
                : QStringLiteral("（%1）").arg(invalidByteText(bytes, 0, firstInvalidByte(bytes, 0, *encoding), *encoding));
            return refusal(ReadStatus::InvalidEncoding,
                           QStringLiteral("ファイルが %1 として正しくないため、開けません%2。").arg(encodingName(*encoding), where));
        }
    } else {
        Detection detected = detectEncoding(bytes);
        if (!detected.decoded && detected.encoding == TextEncoding::Iso2022Jp) {
            return refusal(ReadStatus::InvalidEncoding,
                           QStringLiteral("ファイルが ISO-2022-JP として正しくないため、開けません。"));
        }
        if (!detected.decoded) {
            // The encoding that reads all but the fewest sequences, if any reads nearly all.
            for (const TextEncoding candidate : {TextEncoding::Utf8, TextEncoding::ShiftJis, TextEncoding::EucJp}) {
                std::optional<QString> text = decodeAlmost(bytes, candidate);
                if (text && (!almost || standInPlaces(*text) < standInPlaces(*almost))) {
                    almost = std::move(text);
                    detected.encoding = candidate;
                }
            }
        }
        if (!detected.decoded && !almost) {
            // Name the place where the file breaks off as the encoding it looks like
            // up to there: UTF-8 once a multi-byte sequence has gone by, else Shift_JIS.
            const qsizetype utf8Offset = firstInvalidByte(bytes, 0, TextEncoding::Utf8);
            const bool utf8 = hasNonAscii(bytes.first(utf8Offset));
            const TextEncoding looksLike = utf8 ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
            const qsizetype offset = utf8 ? utf8Offset : firstInvalidByte(bytes, 0, TextEncoding::ShiftJis);
            return refusal(ReadStatus::InvalidEncoding,
                           QStringLiteral("ファイルが Shift_JIS、EUC-JP、UTF-8 のどれとしても正しくないため、開けません（%1）。")
                               .arg(invalidByteText(bytes, 0, offset, looksLike)));
        }
        format.encoding = detected.encoding;
        if (!almost)
            decoded = std::move(detected.text);
    }
    if (almost)
        decoded = std::move(*almost);

    // Line breaks counted and made '\n' a line at a time, not a character at a time.
    qsizetype crLfCount = 0;
    qsizetype crCount = 0;
    QString text = decoded;
    if (decoded.contains(QLatin1Char('\r'))) {
        text = QString(decoded.size(), Qt::Uninitialized);
        QChar* out = text.data();
        qsizetype from = 0;
        for (qsizetype cr = decoded.indexOf(QLatin1Char('\r')); cr >= 0; cr = decoded.indexOf(QLatin1Char('\r'), from)) {
            out = std::copy(decoded.cbegin() + from, decoded.cbegin() + cr, out);
            *out++ = QLatin1Char('\n');
            const bool withLf = cr + 1 < decoded.size() && decoded[cr + 1] == QLatin1Char('\n');
            ++(withLf ? crLfCount : crCount);
            from = cr + (withLf ? 2 : 1);
        }
        out = std::copy(decoded.cbegin() + from, decoded.cend(), out);
        text.truncate(out - text.constData());
    }
    const qsizetype lfCount = decoded.count(QLatin1Char('\n')) - crLfCount;
    const bool mixed = (crLfCount > 0) + (lfCount > 0) + (crCount > 0) > 1;
    format.lineBreak = mixed ? LineBreak::Mixed : lfCount > 0 ? LineBreak::Lf : crCount > 0 ? LineBreak::Cr : LineBreak::CrLf;

    if (text.size() > MaxDocumentLength)
        return refusal(ReadStatus::TooLong, tooLongText());

    qsizetype unkept = -1;  // the first character the editor cannot keep
    for (const char16_t c : {ParagraphSeparator, BeginningOfFrame, EndOfFrame}) {
        const qsizetype at = text.indexOf(QChar(c));
        if (at >= 0 && (unkept < 0 || at < unkept))
            unkept = at;
    }
    if (unkept >= 0) {
        return refusal(ReadStatus::NotFaithful,
                       QStringLiteral("%1 は編集画面でそのまま保てない文字のため、開けません（%2行目）。")
                           .arg(describeCharacter(text[unkept].unicode()), QString::number(lineIn(text, unkept, LineBreak::Lf))));
    }

    ReadResult result;
    if (almost) {
        // The stand-ins do not give the bytes back: the document opens read-only.
        result.undecodable = standInPlaces(text);
        const auto [line, column] = placeIn(text, text.indexOf(QChar::ReplacementCharacter));
        result.firstUndecodableLine = line;
        result.firstUndecodableColumn = column;
    }
    // A mixed text goes on with the file's own breaks, line by line.
    if (mixed)
        text = decoded;
    // The decoded text holds the file's own breaks, all of one kind unless
    // mixed: what the text gives back with the format's breaks.
    if (!almost) {
        const EncodeResult encoded = encodeAsTheEncoderAllows(decoded, format);
        if (!encoded.ok || encoded.bytes != bytes)
            return unfaithfulRefusal(text, format, bytes);
    }

    result.status = ReadStatus::Ok;
    result.text = text;
    result.format = format;
    return result;
}

ReadResult readDocumentFile(const QString& path, std::optional<TextEncoding> encoding)
{
    const auto withPath = [&path](ReadResult result) {
        result.error += QLatin1Char('\n') + nativePath(path);
        return result;
    };
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Unreachable)
        return withPath(refusal(ReadStatus::CannotOpen, QStringLiteral("ファイルを開けません。")));
    const auto notRegular = [&] {
        return withPath(refusal(ReadStatus::NotRegularFile, QStringLiteral("フォルダーや特殊なファイルは開けません。")));
    };
    // Checked before opening, so that a device is not even opened.
    if (kind != PathKind::RegularFile)
        return notRegular();
    QFile file;
    const auto cannotRead = [&](const QString& message, const QString& reason) {
        ReadResult result = withPath(refusal(ReadStatus::CannotOpen, message.arg(reason)));
        result.reason = reason;
        return result;
    };
    QString reason;
    switch (openRegularFile(&file, path, &reason)) {
    case OpenedFile::Regular:
        break;
    case OpenedFile::NotRegular:
        return notRegular();
    case OpenedFile::Failed:
        return cannotRead(QStringLiteral("ファイルを開けません（%1）。"), reason);
    }
    if (file.size() > MaxDocumentFileSize)
        return withPath(refusal(ReadStatus::TooLong, tooLongText()));
    // Bounded by the size limit even if the file grows while it is read.
    QByteArray bytes;
    bytes.reserve(qMin(file.size(), MaxDocumentFileSize));
    char buffer[65536];
    for (;;) {
        const qint64 count = file.read(buffer, sizeof buffer);
        if (count < 0)
            return cannotRead(QStringLiteral("ファイルを読み込めません（%1）。"), file.errorString());
        if (count == 0)
            break;
        if (bytes.size() + count > MaxDocumentFileSize)
            return withPath(refusal(ReadStatus::TooLong, tooLongText()));
        bytes.append(buffer, count);
    }

    ReadResult result = decodeDocument(bytes, encoding);
    if (!result.ok())
        result = withPath(result);
    return result;
}

OpenedFile openRegularFile(QFile* file, const QString& path, QString* reason)
{
    file->setFileName(path);
#ifdef Q_OS_UNIX
    // Without waiting, then a look at what was opened; reads wait again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = qt_error_string(errno);
        return OpenedFile::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenedFile::NotRegular;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *reason = qt_error_string(errno);
        ::close(fd);
        return OpenedFile::Failed;
    }
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = file->errorString();
        ::close(fd);
        return OpenedFile::Failed;
    }
    return OpenedFile::Regular;
#else
    if (file->open(QIODevice::ReadOnly))
        return OpenedFile::Regular;
    *reason = file->errorString();
    return OpenedFile::Failed;
#endif
}

EncodeResult encodeDocument(const QString& text, const FileFormat& format)
{
    const QString output = withLineBreaks(text, format.lineBreak);
    EncodeResult result = encodeAsTheEncoderAllows(output, format);
    // UTF-8 gives back every character it takes.
    if (!result.ok || format.encoding == TextEncoding::Utf8)
        return result;

    // The converters map a few characters one way only (U+F86F is written as
    // the code of "№"; EUC-JP writes C1 controls as bytes that are no EUC-JP):
    // the bytes must read back as the text, or the save would change it. One
    // pass over the bytes; the place is looked for only when they differ.
    if (decodesStrictlyTo(format.encoding, result.bytes, output))
        return result;
    QString back;
    const bool decoded = decodeStrictly(format.encoding, result.bytes, &back);
    const qsizetype index = decoded ? firstDifference(output, back) : firstCharacterNotComingBack(output, format.encoding);
    EncodeResult refused;
    refused.error = index < output.size()
        ? unencodableText(characterAt(output, index), format.encoding, lineIn(output, index, format.lineBreak))
        : someUnencodableText(format.encoding);
    return refused;
}

QString cannotOpenForWritingText()
{
    return QStringLiteral("読取専用のファイルです。\n上書きできません。");
}

bool writeAll(QFileDevice& file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

namespace {

// Old bytes kept in memory to put back after a failed write in place; a
// larger file is not written in place at all.
constexpr qint64 MaxKeptBytes = 64 * 1024 * 1024;

WriteResult writeFailure(WriteStatus status, const QString& error)
{
    return WriteResult{status, error, QString(), DiskRecord()};
}

WriteResult writeSuccess(const QByteArray& bytes)
{
    return WriteResult{WriteStatus::Ok, QString(), QString(), recordOfBytes(bytes)};
}

// The file could not be opened for writing: one message for every reason,
// the path and the reason as details.
WriteResult cannotOpen(WriteStatus status, const QString& path, const QString& reason)
{
    return WriteResult{status, cannotOpenForWritingText(),
                       QStringLiteral("%1\n（%2）").arg(nativePath(path), reason), DiskRecord()};
}

// A file may be written only where its owner may write it; the bits count
// for every user, root included.
bool mayBeWritten(const QFileInfo& info)
{
    return info.permission(QFileDevice::WriteOwner) && info.isWritable();
}

// Follows a chain of links to the file that is really written, even when the
// last link points to nothing yet. Fails on a loop, which QSaveFile would
// replace with a plain file; writing in place needs the real file too.
bool resolveLinks(const QString& path, QString* target)
{
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            *target = current;
            return true;
        }
        current = info.symLinkTarget();
        if (current.isEmpty())
            return false;
    }
    return false;
}

bool writeAt(QFile& file, qint64 offset, QByteArrayView bytes)
{
    return file.seek(offset) && writeAll(file, bytes);
}

// For an existing file whose folder cannot take the temporary file of an
// atomic save: the bytes go straight into the file, and its old bytes are
// written back when that fails part way.
WriteResult writeInPlace(const QString& path, const QString& target, const QByteArray& bytes)
{
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return cannotOpen(WriteStatus::CannotOpen, path, file.errorString());
    if (file.size() > MaxKeptBytes)
        return cannotOpen(WriteStatus::CannotOpen, path, QStringLiteral("元の内容が大きすぎて保持できません"));
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return cannotOpen(WriteStatus::CannotOpen, path, file.errorString());

    // What goes beyond the old bytes is written first: a disk that cannot
    // take the longer file stops the save before any old byte is overwritten.
    const qsizetype kept = qMin(old.size(), bytes.size());
    const bool grown = writeAt(file, old.size(), QByteArrayView(bytes).sliced(kept));
    if (grown && writeAt(file, 0, QByteArrayView(bytes).first(kept)) && file.resize(bytes.size())) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return writeSuccess(bytes);
    }
    const QString reason = file.errorString();
    if (!file.isOpen())
        file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    const bool restored = file.isOpen() && (!grown || writeAt(file, 0, old)) && file.resize(old.size());
    const QString outcome = restored ? QStringLiteral("元の内容に戻しました。")
                                     : QStringLiteral("元の内容に戻せませんでした。");
    return WriteResult{WriteStatus::WriteFailed, cannotOpenForWritingText(),
                       QStringLiteral("%1\n（%2）\n%3").arg(nativePath(path), reason, outcome), DiskRecord()};
}

} // namespace

WriteResult writeDocumentFile(const QString& path, const QString& text, const FileFormat& format)
{
    const EncodeResult encoded = encodeDocument(text, format);
    if (!encoded.ok)
        return writeFailure(WriteStatus::Unencodable, encoded.error);

    QString target;
    if (!resolveLinks(path, &target))
        return cannotOpen(WriteStatus::CannotOpen, path, QStringLiteral("リンク先をたどれません"));
    const QFileInfo info(target);
    const PathKind kind = pathKind(target);
    const bool exists = kind != PathKind::Unreachable;
    // QSaveFile would rename over a pipe or a device and put a plain file in its place.
    if (kind == PathKind::Other)
        return cannotOpen(WriteStatus::NotRegularFile, path, QStringLiteral("フォルダーや特殊なファイルです"));
    if (exists && !mayBeWritten(info))
        return cannotOpen(WriteStatus::ReadOnly, path, QStringLiteral("書き込みが許可されていません"));

    const QString untouched = exists ? QStringLiteral("\n元のファイルはそのままです。") : QString();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        if (exists)
            return writeInPlace(path, target, encoded.bytes);
        return cannotOpen(WriteStatus::CannotOpen, path, file.errorString());
    }
    if (!writeAll(file, encoded.bytes)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return writeFailure(WriteStatus::WriteFailed,
                            QStringLiteral("ファイルへの書き込みに失敗したため、保存できません。%1\n%2\n（%3）")
                                .arg(untouched, nativePath(path), reason));
    }
    if (!file.commit()) {
        return writeFailure(WriteStatus::CommitFailed,
                            QStringLiteral("ファイルの保存を完了できませんでした。%1\n%2\n（%3）")
                                .arg(untouched, nativePath(path), file.errorString()));
    }
    return writeSuccess(encoded.bytes);
}

QString unencodableCharacterText(char32_t c, TextEncoding encoding, int line, int column)
{
    return QStringLiteral("%1 は %2 で保存できない文字です（%3行目、%4列目）。")
        .arg(describeCharacter(c), encodingName(encoding), QString::number(line), QString::number(column));
}
