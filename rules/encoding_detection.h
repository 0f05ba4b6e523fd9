#pragma once
// Which encoding a document's bytes are in. Qt Core only: pure functions over
// bytes and text, so that the rules can be tested from tables.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

enum class TextEncoding { ShiftJis, EucJp, Iso2022Jp, Utf8 };

// Stateless converters that never guess: input cut off inside a character is
// an error. Shift_JIS is its Windows form, windows-31j.
QStringDecoder strictDecoder(TextEncoding encoding);
QStringEncoder strictEncoder(TextEncoding encoding);
// Decodes the whole of `bytes`; false when any byte is not valid in `encoding`.
bool decodeStrictly(TextEncoding encoding, QByteArrayView bytes, QString* text = nullptr);
// Whether `bytes` decode strictly to exactly `text`, as decodeStrictly()
// would; compares piece by piece and makes no copy of the text.
bool decodesStrictlyTo(TextEncoding encoding, QByteArrayView bytes, QStringView text);

// An encoding a document names for itself.
struct CharsetDeclaration {
    QString name;                          // as the Encoding Standard names it; empty: no declaration
    std::optional<TextEncoding> encoding;  // set when it is one of ours
    bool found() const { return !name.isEmpty(); }
    bool operator==(const CharsetDeclaration& other) const
    {
        return name == other.name && encoding == other.encoding;
    }
};

// The encoding a label stands for, as the Encoding Standard maps labels
// (case and surrounding white space do not count). Empty for an unknown label.
CharsetDeclaration encodingForLabel(QByteArrayView label);

// The HTML prescan: the first `<meta charset>` or `http-equiv="Content-Type"`
// declaration within the first 1024 bytes, comments skipped. Qt's own
// decoderForHtml() also looks inside comments and past 1024 bytes.
CharsetDeclaration prescanCharset(QByteArrayView bytes);

// Valid UTF-8 with this many multi-byte characters outweighs a declaration of
// a legacy encoding; with fewer, the bytes may be legacy text that happens
// to form UTF-8 (Shift_JIS "ﾃｽ" is C3 BD).
inline constexpr qsizetype Utf8OutweighsDeclaration = 8;

// Bytes valid both as Shift_JIS and as EUC-JP are EUC-JP only when that
// reading looks more like Japanese text: more of it common kanji (JIS level
// 1), kana and punctuation, half-width katakana spelled as words are; where
// the evidence is even, Shift_JIS wins. Half-width katakana alone are EUC-JP
// only when there are at least this many, or three with a sound mark, a
// small kana or a long vowel mark in its place: read as Shift_JIS they are a
// run of kanji from one row, which a short text may hold.
inline constexpr qsizetype EucJpHalfWidthEvidence = 8;
bool plainlyEucJp(QByteArrayView bytes);

struct Detection {
    bool decoded = false;  // false: the bytes are valid in none of the encodings
    TextEncoding encoding = TextEncoding::ShiftJis;
    QString text;          // the bytes decoded in `encoding`
};

// Decides the encoding of `bytes` (any UTF-8 mark already taken off), in
// order: ISO-2022-JP escapes in 7-bit bytes; valid UTF-8 unless a declaration
// outweighs it or it reads as odd characters where windows-31j or EUC-JP
// reads as more plausible Japanese; the document's own declaration when the
// bytes decode in it; windows-31j; EUC-JP when the bytes are valid only in it
// or plainly EUC-JP.
Detection detectEncoding(QByteArrayView bytes);
