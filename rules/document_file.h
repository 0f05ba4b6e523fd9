#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include "rules/disk_record.h"
#include "rules/encoding_detection.h"

#include <optional>

// Longest document the editor holds, in characters; a line break counts as one.
inline constexpr int MaxDocumentLength = 524288;

// Largest file worth reading: a UTF-8 mark plus four bytes per character.
// Anything bigger is refused from its size alone.
inline constexpr qint64 MaxDocumentFileSize = 4 * qint64(MaxDocumentLength) + 3;

// Mixed: each line keeps the break it was read with; the text carries them.
enum class LineBreak { CrLf, Lf, Cr, Mixed };
// The characters of one break; a new line in a mixed text gets CR LF.
QString lineBreakCharacters(LineBreak lineBreak);

struct FileFormat {
    TextEncoding encoding = TextEncoding::ShiftJis;
    bool byteOrderMark = false;      // UTF-8 only
    LineBreak lineBreak = LineBreak::CrLf;
};
bool operator==(const FileFormat&, const FileFormat&);
bool operator!=(const FileFormat&, const FileFormat&);

enum class ReadStatus { Ok, CannotOpen, NotRegularFile, TooLong, ZeroByte, InvalidEncoding, NotFaithful };
struct ReadResult {
    ReadStatus status = ReadStatus::CannotOpen;
    QString text;          // '\n' line breaks; with LineBreak::Mixed, the file's own
    FileFormat format;
    QString error;         // Japanese message for the user when status != Ok
    QString reason;        // CannotOpen: the system's reason, where it gave one
    // Byte sequences the encoding cannot read, each in the text as U+FFFD
    // (few enough to open the file read-only), and where the first stands.
    qsizetype undecodable = 0;
    int firstUndecodableLine = 0;
    int firstUndecodableColumn = 0;
    bool ok() const { return status == ReadStatus::Ok; }
};

// Accepts only bytes that encodeDocument() gives back unchanged. Without an
// `encoding` the bytes decide it (see detectEncoding()); with one, they must
// be valid in it. A UTF-8 mark is kept whichever way UTF-8 was chosen. The
// one exception: bytes of which at most one character in a hundred does not
// decode are read with U+FFFD in their place, and say how many (undecodable).
ReadResult decodeDocument(const QByteArray& bytes, std::optional<TextEncoding> encoding = std::nullopt);
ReadResult readDocumentFile(const QString& path, std::optional<TextEncoding> encoding = std::nullopt);

// Opens `file` on `path` for reading if a regular file stands there when it
// is opened. Another kind put in its place after a look at the path is
// refused without waiting for it (opening a pipe waits for a writer). On
// failure `reason` says why, as the system does.
enum class OpenedFile { Regular, NotRegular, Failed };
OpenedFile openRegularFile(QFile* file, const QString& path, QString* reason);

enum class WriteStatus { Ok, Unencodable, ReadOnly, NotRegularFile, CannotOpen, WriteFailed, CommitFailed };
struct EncodeResult { bool ok = false; QByteArray bytes; QString error; };

// Line breaks in text may be '\n', "\r\n", '\r' or U+2029 (as QTextDocument::toRawText() gives them);
// all become the format's break, except with LineBreak::Mixed, where they are
// written as they stand (U+2029 as CR LF).
EncodeResult encodeDocument(const QString& text, const FileFormat& format);
struct WriteResult {
    WriteStatus status = WriteStatus::CannotOpen;
    QString error;    // the message for the user
    QString details;  // the path and the system's reason, where the message leaves them out
    // Ok: the bytes written (see recordOfBytes), to tell them from a file
    // another program puts in their place.
    DiskRecord written;
    bool ok() const { return status == WriteStatus::Ok; }
};

// What the user is told when the file cannot be opened for writing, whatever
// the reason (read-only, missing folder, no access, not a plain file).
QString cannotOpenForWritingText();

// Writes all of `bytes` into `file`. A write the system cuts short (a full
// disk) is tried again for the rest, so that a failure leaves the system's
// reason in file.errorString() rather than a short count without one.
bool writeAll(QFileDevice& file, QByteArrayView bytes);

// Writes atomically: on any failure the file on disk is left as it was. A
// writable file in a folder that cannot take a temporary file is written in
// place, and its old bytes are put back if that fails.
WriteResult writeDocumentFile(const QString& path, const QString& text, const FileFormat& format);

int documentLength(const QString& text);  // characters as the editor counts them ("\r\n" counts one)

// Name of the encoding as shown to the user and as declared in documents, e.g. "Shift_JIS".
QString encodingName(TextEncoding encoding);

// "「😀」(U+1F600) は Shift_JIS で保存できない文字です（2行目、5列目）。"
QString unencodableCharacterText(char32_t c, TextEncoding encoding, int line, int column);
