/*
 * Checks that a page's bytes become text plus a format, and that the text goes back to the same
 * bytes, in memory and on disk. Most tests are tables: Qt Test calls the slot ending in _data for
 * the rows, then runs the slot of the same name once for each row. Decoding tests feed what
 * decodeDocument returns straight into encodeDocument, so the format that was read has to carry
 * all that the text leaves out. File tests work in a scratch folder of their own and look at
 * bytes, modes and leftover entries as well as at the returned status.
 */
#include <QtTest>
#include <QTemporaryDir>
#include <QTextDocument>

#include "rules/document_file.h"
#include "common/encoded_text.h"
#include "common/files.h"
#include "common/ordinary_user.h"

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Table columns keep their values by meta type, so the types that addColumn and QFETCH name here
// are declared to Qt's meta-type system.
Q_DECLARE_METATYPE(FileFormat)
Q_DECLARE_METATYPE(ReadStatus)
Q_DECLARE_METATYPE(TextEncoding)

char* toString(ReadStatus status)
{
    // The status value is the index, so the names have to stand in the order in which ReadStatus
    // declares its values. A status added in the middle would shift every later name, and one
    // added at the end would read past the array.
    static const char* const names[] = {"Ok", "CannotOpen", "NotRegularFile", "TooLong", "ZeroByte",
                                        "InvalidEncoding", "NotFaithful"};
    // Qt Test frees the string with delete[] once it has printed it. A literal can't be handed
    // over, so it gets a copy.
    return qstrdup(names[int(status)]);
}

// A failed QCOMPARE prints its values through these overloads; an enum without one has no readable
// form in the message.
char* toString(TextEncoding encoding)
{
    // The Latin-1 bytes are a temporary that ends with this statement, so they have to be copied
    // before it does.
    return qstrdup(encodingName(encoding).toLatin1().constData());
}

char* toString(WriteStatus status)
{
    // Indexed by the value as for ReadStatus: seven names for the values 0 to 6, in the order of
    // the enum.
    static const char* const names[] = {"Ok", "Unencodable", "ReadOnly", "NotRegularFile",
                                        "CannotOpen", "WriteFailed", "CommitFailed"};
    return qstrdup(names[int(status)]);
}

char* toString(const FileFormat& format)
{
    // Indexed by LineBreak, in the order of that enum. utf8(true, LineBreak::Lf) prints as the
    // encoding's name followed by " with BOM, LF".
    static const char* const breaks[] = {"CR LF", "LF", "CR", "mixed"};
    return qstrdup(encodingName(format.encoding).toLatin1()
                   + (format.byteOrderMark ? " with BOM, " : ", ") + breaks[int(format.lineBreak)]);
}

namespace {

// The format the tables expect most often. Its default is also what they expect where the bytes
// give no hint: an empty file, or ASCII without a line break, reads as Shift_JIS with CR LF and no
// mark.
FileFormat shiftJis(LineBreak lineBreak = LineBreak::CrLf)
{
    return FileFormat{TextEncoding::ShiftJis, false, lineBreak};
}

FileFormat utf8(bool mark, LineBreak lineBreak)
{
    // The mark is part of the format and not of the text, so a page that had one gets it back when
    // it is saved.
    return FileFormat{TextEncoding::Utf8, mark, lineBreak};
}

QByteArray hex(const char* digits)
{
    // fromHex skips whatever is not a hex digit, so the blanks in the tables only group the bytes:
    // "93fa 967b 0a" gives five bytes.
    return QByteArray::fromHex(digits);
}

// The three bytes of U+FEFF in UTF-8. Rows put them in front of a page to ask for byteOrderMark,
// and readsInChosenEncoding looks for them at the start of its input.
const QByteArray Mark("\xEF\xBB\xBF");

// The label is only text in the page. Which encoding the bytes are really in is settled by the
// caller when it encodes the result, so a page can be made whose declaration is not true.
QString pageWithMetaCharset(const QString& label)
{
    return QStringLiteral("<html>\r\n<head>\r\n<meta charset=\"%1\">\r\n<title>日本語のページ</title>\r\n</head>\r\n"
                          "<body>\r\n<p>これは日本語の文章です。</p>\r\n</body>\r\n</html>\r\n").arg(label);
}

// The same idea with the longer http-equiv form, in which the charset stands inside the CONTENT
// value after the media type, so both forms of declaration get tested.
QString pageWithHttpEquiv(const QString& label)
{
    return QStringLiteral("<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">\r\n"
                          "<TITLE>お知らせ</TITLE>\r\n</HEAD>\r\n<BODY>\r\n<P>今日は晴れ。明日は雨でしょう。</P>\r\n"
                          "</BODY>\r\n</HTML>\r\n").arg(label);
}

// A scratch folder with the few file operations the write tests need.
class Folder
{
public:
    bool isValid() const { return dir.isValid(); }
    // Joins the name to the folder, whether or not anything is there. An empty name gives the
    // folder itself, which the tests that write-protect it rely on.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Creates the file or empties an existing one first. It makes no folders, so "sub/real.html"
    // needs "sub" to be there already. A short write counts as a failure.
    bool put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QByteArray get(const QString& name) const { return readBytes(path(name)); }
    // What is left in the folder shows whether a temporary file was left behind.
    QStringList entries() const
    {
        // Hidden entries are listed because a temporary file may begin with a dot, and System
        // brings in pipes and dangling links. Sorting by name lets the result be compared with a
        // fixed list.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Gives the file type and the permission bits together; callers mask with 07777 when they want
    // the permissions alone. 0 stands for a name that does not exist.
    mode_t mode(const QString& name) const
    {
        struct stat info {};
        // lstat() describes the link itself. With stat() the link tests would see the file behind
        // it, and S_ISLNK would be false even for a link that was kept.
        return ::lstat(QFile::encodeName(path(name)).constData(), &info) == 0 ? info.st_mode : 0;
    }

private:
    // Removes the folder and what is in it when the Folder goes out of scope. Tests that take
    // permissions away give them back before that, as an ordinary user could not empty a
    // write-protected folder.
    QTemporaryDir dir;
};

} // namespace

// The slots are grouped by subject: decoding, reading files, encoding, writing files. A test runs
// only when it is declared here as a slot, and a table is found only by its name, the test's own
// with _data added.
class TestDocumentFile : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writesTheFormatsLineBreaks_data();
    void writesTheFormatsLineBreaks();
    void readsLineBreaksInEveryEncoding_data();
    void readsLineBreaksInEveryEncoding();
    void detectsEncoding_data();
    void detectsEncoding();
    void japaneseDocuments_data();
    void japaneseDocuments();
    void refusesUnfaithfulContent_data();
    void refusesUnfaithfulContent();
    void readsAlmostValidFiles_data();
    void readsAlmostValidFiles();
    void readsInChosenEncoding_data();
    void readsInChosenEncoding();
    void everyAcceptedShiftJisCodeRoundTrips();
    void everyAcceptedEucJpCodeRoundTrips();
    void lengthLimit_data();
    void lengthLimit();
    void survivesTheTextDocument_data();
    void survivesTheTextDocument();

    void readsFile();
    void refusesFileBySizeBeforeReading_data();
    void refusesFileBySizeBeforeReading();
    void refusesWhatIsNotAFile_data();
    void refusesWhatIsNotAFile();
    void opensOnlyWhatIsARegularFile_data();
    void opensOnlyWhatIsARegularFile();
    void refusesFileItCannotReach_data();
    void refusesFileItCannotReach();

    void encodesLineBreaks_data();
    void encodesLineBreaks();
    void reportsUnencodableCharacter_data();
    void reportsUnencodableCharacter();
    void comparesDecodedBytes_data();
    void comparesDecodedBytes();
    void savesCharactersThatComeBack_data();
    void savesCharactersThatComeBack();
    void everyCharacterSavedComesBack_data();
    void everyCharacterSavedComesBack();
    void documentLength_data();
    void documentLength();

    void writesNewFile();
    void replacesLongerFile();
    void refusesMissingFolder();
    void refusesFolderTarget();
    void refusesFifoTarget();
    void refusesFileItsOwnerMayNotWrite_data();
    void refusesFileItsOwnerMayNotWrite();
    void writesInPlaceInReadOnlyFolder();
    void putsOldBytesBackWhenWritingInPlaceFails_data();
    void putsOldBytesBackWhenWritingInPlaceFails();
    void writesThroughSymbolicLink_data();
    void writesThroughSymbolicLink();
    void keepsPermissions_data();
    void keepsPermissions();
    void keepsOldFileWhenWriteFails();
    void replacedWhileWritten();
    void writesNothingWhenUnencodable();
};

// Every kind of break in the text is written as the format's own; the
// text of a '\n' file goes out as it stands.
void TestDocumentFile::writesTheFormatsLineBreaks_data()
{
    // The line break travels as an int in this table and is cast back to LineBreak in the test.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineBreak");
    QTest::addColumn<QByteArray>("bytes");
    // Holds five breaks of four kinds: LF, CR LF, CR, a paragraph separator, LF. Each must come
    // out once, so the LF row expects exactly five '\n' and no empty line where the CR LF stood.
    const QString mixed = QStringLiteral("a\nb\r\nc\rd") + QChar(0x2029) + QStringLiteral("e\n");
    QTest::newRow("LF, plain") << QStringLiteral("a\nb\n") << int(LineBreak::Lf) << QByteArray("a\nb\n");
    // A paragraph separator needs replacing even in an LF file, so LF text can't simply be passed
    // through when it holds one.
    QTest::newRow("LF, a paragraph separator") << QStringLiteral("a") + QChar(0x2029) + QStringLiteral("b")
                                               << int(LineBreak::Lf) << QByteArray("a\nb");
    QTest::newRow("LF, every kind") << mixed << int(LineBreak::Lf) << QByteArray("a\nb\nc\nd\ne\n");
    QTest::newRow("CR LF, every kind") << mixed << int(LineBreak::CrLf) << QByteArray("a\r\nb\r\nc\r\nd\r\ne\r\n");
    QTest::newRow("CR, every kind") << mixed << int(LineBreak::Cr) << QByteArray("a\rb\rc\rd\re\r");
    // Read from the left this is LF, CR LF, CR: three breaks and not four. Pairing the characters
    // in another way would give a different number of lines.
    QTest::newRow("CR LF, only breaks") << QStringLiteral("\n\r\n\r") << int(LineBreak::CrLf)
                                        << QByteArray("\r\n\r\n\r\n");
    // A CR as the last character has no next character to look at for an LF. It still counts as a
    // whole break and becomes CR LF after the four bytes of the two kanji.
    QTest::newRow("CR LF, a CR at the end") << QStringLiteral("日本\r") << int(LineBreak::CrLf)
                                            << QByteArray("\x93\xfa\x96\x7b\r\n");
    // No text gives no bytes; a final line break is not added.
    QTest::newRow("CR LF, empty") << QString() << int(LineBreak::CrLf) << QByteArray();
}

void TestDocumentFile::writesTheFormatsLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, lineBreak);
    QFETCH(QByteArray, bytes);
    // All rows use Shift_JIS, so only the line break differs between them. The encoding's own part
    // in this is covered by readsLineBreaksInEveryEncoding.
    const EncodeResult written = encodeDocument(text, shiftJis(LineBreak(lineBreak)));
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.bytes, bytes);
}

void TestDocumentFile::roundTrip_data()
{
    // The text column holds what the editor gets: '\n' for a uniform break of any kind. Which kind
    // it was stands only in the format column.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileFormat>("format");

    // <p>こんにちは</p> CR LF <p>日本語</p> CR LF
    QTest::newRow("Shift_JIS, CR LF")
        << hex("3c703e 82b182f182c982bf82cd 3c2f703e 0d0a 3c703e 93fa967b8cea 3c2f703e 0d0a")
        << QStringLiteral("<p>こんにちは</p>\n<p>日本語</p>\n") << shiftJis();
    // The same two lines with LF here and CR in the next row give the same text. Only the format
    // tells them apart, and without it a save would turn one into the other.
    QTest::newRow("Shift_JIS, LF") << hex("93fa 967b 0a 8cea 0a") << QStringLiteral("日本\n語\n") << shiftJis(LineBreak::Lf);
    QTest::newRow("Shift_JIS, CR") << hex("93fa 967b 0d 8cea 0d") << QStringLiteral("日本\n語\n") << shiftJis(LineBreak::Cr);
    QTest::newRow("half-width kana") << hex("b1b2b3 0d0a") << QStringLiteral("ｱｲｳ\n") << shiftJis();
    // Windows-31J keeps 0x5C a backslash; a JIS X 0201 reading would make it a yen sign.
    QTest::newRow("backslash and tilde") << QByteArray("C:\\dir ~user\r\n") << QStringLiteral("C:\\dir ~user\n") << shiftJis();
    // This kanji can also be read from ED 40, which refusesUnfaithfulContent expects to be turned
    // down: the encoder writes FA 5C, so only this code comes back unchanged.
    QTest::newRow("IBM extension kanji") << hex("fa5c") << QStringLiteral("纊") << shiftJis();
    QTest::newRow("NEC special character") << hex("8754 8782") << QStringLiteral("Ⅰ№") << shiftJis();
    // The mark is taken off the text and remembered in the format. Were it left in the text as
    // well, the save would write it twice.
    QTest::newRow("UTF-8 with BOM") << Mark + QByteArray("<p>日本語</p>\n") << QStringLiteral("<p>日本語</p>\n")
                                    << utf8(true, LineBreak::Lf);
    QTest::newRow("UTF-8 without BOM") << QByteArray("<p>日本語</p>\r\n") << QStringLiteral("<p>日本語</p>\n")
                                       << utf8(false, LineBreak::CrLf);
    // Only the first mark is a mark. The second stays in the text as U+FEFF and is written as an
    // ordinary character, so the bytes still match.
    QTest::newRow("UTF-8, second BOM is text") << Mark + Mark + QByteArray("a") << QStringLiteral("\uFEFFa")
                                               << utf8(true, LineBreak::CrLf);
    // Three bytes and no text: the format has to say UTF-8 with a mark, or saving the empty page
    // would give an empty file.
    QTest::newRow("UTF-8 BOM only") << Mark << QString() << utf8(true, LineBreak::CrLf);
    QTest::newRow("UTF-8, 4-byte character") << QByteArray("😀\n") << QStringLiteral("😀\n") << utf8(false, LineBreak::Lf);
    QTest::newRow("no line break") << QByteArray("<p>") << QStringLiteral("<p>") << shiftJis();
    // With nothing to judge by, the defaults apply. They decide how the first characters typed
    // into a new, empty file are written.
    QTest::newRow("empty file") << QByteArray() << QString() << shiftJis();
    QTest::newRow("last line without break") << QByteArray("a\nb") << QStringLiteral("a\nb") << shiftJis(LineBreak::Lf);
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << QStringLiteral("\n\n") << shiftJis();
    // Mixed breaks: the text keeps each line's own.
    QTest::newRow("CR LF with one LF") << QByteArray("a\r\nb\r\nc\nd\r\n") << QStringLiteral("a\r\nb\r\nc\nd\r\n")
                                       << shiftJis(LineBreak::Mixed);
    QTest::newRow("CR LF with a lone CR") << QByteArray("a\r\nb\rc") << QStringLiteral("a\r\nb\rc")
                                          << shiftJis(LineBreak::Mixed);
    // LF followed by CR is two breaks of different kinds, so this is a mixed file. Taken as one
    // break it could not be written back.
    QTest::newRow("LF CR is not CR LF") << QByteArray("a\n\rb") << QStringLiteral("a\n\rb") << shiftJis(LineBreak::Mixed);
    // A mixed file keeps its '\r' characters in the text, and Mixed tells encodeDocument to leave
    // them as they are. For any other line break in the format the encoder would make them alike.
    QTest::newRow("mixed, UTF-8") << QByteArray("日\r\n本\n") << QStringLiteral("日\r\n本\n") << utf8(false, LineBreak::Mixed);
}

void TestDocumentFile::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(FileFormat, format);

    // No encoding is named, so these rows also test that the encoding is recognised from the
    // bytes.
    const ReadResult read = decodeDocument(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.text, text);
    QCOMPARE(read.format, format);

    // Writes with the format that was read and not with the expected one, which is the way a page
    // takes from opening to saving.
    const EncodeResult written = encodeDocument(read.text, read.format);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.bytes, bytes);
}

// Every kind and mix of line breaks, in every encoding: the text with '\n'
// for each break (or the file's own breaks where they are mixed), the
// format, and the same bytes back; from a file as Open reads it, too.
void TestDocumentFile::readsLineBreaksInEveryEncoding_data()
{
    // The rows are built from two lists instead of being written out: 5 encodings with 12 kinds of
    // break give 60 rows.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileFormat>("format");

    struct Breaks {
        const char* name;
        // Has to hold one entry for each line of the page below; an empty string stands for no
        // break after that line.
        QStringList after;  // what follows each of the four lines
        LineBreak lineBreak;
    };
    // The expected kinds follow one rule: one kind throughout gives that kind, no break at all
    // gives CR LF, and any second kind gives Mixed. A single odd break is enough, as in "CR LF and
    // one LF". "\r\r\n" is a lone CR and then a CR LF, so it is mixed too.
    const QList<Breaks> breaks = {
        {"CR LF", {"\r\n", "\r\n", "\r\n", "\r\n"}, LineBreak::CrLf},
        {"LF", {"\n", "\n", "\n", "\n"}, LineBreak::Lf},
        {"CR", {"\r", "\r", "\r", "\r"}, LineBreak::Cr},
        {"no break", {"", "", "", ""}, LineBreak::CrLf},
        {"last line without a break", {"\r\n", "\r\n", "\r\n", ""}, LineBreak::CrLf},
        {"blank lines, CR", {"\r\r", "\r", "\r\r\r", "\r"}, LineBreak::Cr},
        {"blank lines, CR LF", {"\r\n\r\n", "\r\n", "\r\n", "\r\n\r\n"}, LineBreak::CrLf},
        {"CR LF and one LF", {"\r\n", "\n", "\r\n", "\r\n"}, LineBreak::Mixed},
        {"CR LF and a lone CR at the end", {"\r\n", "\r\n", "\r\n", "\r"}, LineBreak::Mixed},
        {"CR before CR LF", {"\r\r\n", "\r\n", "\r\n", "\r\n"}, LineBreak::Mixed},
        {"LF CR", {"\n\r", "\n\r", "", ""}, LineBreak::Mixed},
        {"LF and CR", {"\n", "\r", "\n", "\r"}, LineBreak::Mixed},
    };
    struct Encoding {
        const char* name;
        TextEncoding encoding;
        bool mark;
    };
    // UTF-8 appears twice, since the mark must survive each kind of break as well. The other
    // encodings have no mark.
    const QList<Encoding> encodings = {
        {"Shift_JIS", TextEncoding::ShiftJis, false},
        {"EUC-JP", TextEncoding::EucJp, false},
        {"ISO-2022-JP", TextEncoding::Iso2022Jp, false},
        {"UTF-8", TextEncoding::Utf8, false},
        {"UTF-8 with BOM", TextEncoding::Utf8, true},
    };
    for (const Encoding& encoding : encodings) {
        // The page declares the encoding it is written in, so detection has the declaration as
        // well as the characters to go by. The kanji and kana used exist in all the encodings
        // listed.
        const QStringList lines = {
            QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">")
                .arg(encodingName(encoding.encoding)),
            QStringLiteral("<TITLE>お知らせ</TITLE>"), QStringLiteral("<P>今日は晴れ。明日は雨でしょう。</P>"),
            QStringLiteral("<P>漢字とかなの文章です。</P>")};
        for (const Breaks& kind : breaks) {
            QString file;
            for (int i = 0; i < lines.size(); ++i)
                file += lines.at(i) + kind.after.at(i);
            // Mixed text is expected as it stands in the file. Otherwise CR LF has to be replaced
            // before the lone CR: the other way round "a\r\nb" would become "a\n\nb". The copy is
            // needed because replace() changes the string it is called on.
            const QString text = kind.lineBreak == LineBreak::Mixed
                ? file
                : QString(file).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            // The name is put together from both lists, so a failure tells which encoding and
            // which breaks were in use.
            QTest::addRow("%s, %s", encoding.name, kind.name)
                << (encoding.mark ? Mark : QByteArray()) + encoded(encoding.encoding, file) << text
                << FileFormat{encoding.encoding, encoding.mark, kind.lineBreak};
        }
    }
}

void TestDocumentFile::readsLineBreaksInEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(FileFormat, format);

    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.put("page.html", bytes));
    // The same bytes go in once from memory and once through a file. Reading a file must not
    // change line breaks on the way, which a file opened in text mode could do.
    for (const ReadResult& read : {decodeDocument(bytes), readDocumentFile(folder.path("page.html"))}) {
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.text, text);
        QCOMPARE(read.format, format);
        // Nothing was replaced by U+FFFD. A page with such characters can count as read too, so
        // ok() alone does not show it.
        QCOMPARE(read.undecodable, qsizetype(0));
        const EncodeResult written = encodeDocument(read.text, read.format);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(written.bytes, bytes);
    }
}

void TestDocumentFile::detectsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    // ASCII has the same bytes in Shift_JIS and in UTF-8, so the content settles nothing and the
    // default is expected.
    QTest::newRow("ASCII only") << QByteArray("<html>\r\n") << TextEncoding::ShiftJis << QStringLiteral("<html>\n");
    QTest::newRow("UTF-8 multi-byte") << QByteArray("é") << TextEncoding::Utf8 << QStringLiteral("é");
    // 82 A0 starts like UTF-8 continuation bytes, so it cannot be UTF-8.
    QTest::newRow("Shift_JIS Japanese") << hex("82a0 82a2") << TextEncoding::ShiftJis << QStringLiteral("あい");
    // E3 81 82 is valid UTF-8 (あ); the A0 after it is not.
    QTest::newRow("Shift_JIS that starts like UTF-8") << hex("e381 82a0") << TextEncoding::ShiftJis << QStringLiteral("縺あ");
    // Valid as both: the rule picks UTF-8.
    QTest::newRow("valid as both") << hex("c3a9") << TextEncoding::Utf8 << QStringLiteral("é");
}

void TestDocumentFile::detectsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);

    const ReadResult read = decodeDocument(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error));
    // The encoding is compared before the text, so that a wrong guess is reported as such and not
    // as garbled characters.
    QCOMPARE(read.format.encoding, encoding);
    QCOMPARE(read.text, text);
}

void TestDocumentFile::japaneseDocuments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextEncoding>("encoding");

    // For the usual case: the text is encoded, and detection has to find that same encoding again.
    const auto row = [](const char* name, TextEncoding encoding, const QString& text) {
        QTest::newRow(name) << encoded(encoding, text) << text << encoding;
    };
    // Keeps the encoding of the bytes apart from the expected one, for rows in which the page says
    // something untrue about itself.
    const auto writtenIn = [](const char* name, TextEncoding writtenIn, const QString& text, TextEncoding readAs) {
        QTest::newRow(name) << encoded(writtenIn, text) << text << readAs;
    };
    // No declaration, so the bytes of the Japanese text are all there is to judge by.
    const QString undeclared = QStringLiteral("<P>ひらがなとカタカナと漢字の文章です。</P>\r\n");
    // Only two Japanese characters stand among a few hundred of markup. A rule that weighs the
    // share of Japanese in the whole page would find next to nothing here.
    const QString tagHeavy = QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr><td align=\"center\" "
        "bgcolor=\"#FFFFCC\"><a href=\"../index.html\"><img src=\"img/back.gif\" alt=\"戻る\" width=\"32\" "
        "height=\"32\" border=\"0\"></a></td></tr></table>\r\n");
    // These katakana are one byte each in Shift_JIS but two in EUC-JP, where 0x8E comes first. Two
    // of the Shift_JIS bytes together can look like one EUC-JP kanji, which makes this text hard
    // to place.
    const QString halfWidth = QStringLiteral("<p>ｶﾀｶﾅ ﾃﾞｰﾀ ﾒﾆｭｰ</p>\r\n");

    // Each of the three encodings comes with both forms of declaration and with none, so that a
    // result can be traced to the declaration or to the bytes.
    row("Shift_JIS, meta charset", TextEncoding::ShiftJis, pageWithMetaCharset("Shift_JIS"));
    row("Shift_JIS, http-equiv", TextEncoding::ShiftJis, pageWithHttpEquiv("Shift_JIS"));
    row("Shift_JIS, undeclared", TextEncoding::ShiftJis, undeclared);
    row("EUC-JP, meta charset", TextEncoding::EucJp, pageWithMetaCharset("EUC-JP"));
    row("EUC-JP, http-equiv", TextEncoding::EucJp, pageWithHttpEquiv("EUC-JP"));
    row("EUC-JP, undeclared", TextEncoding::EucJp, undeclared);
    row("ISO-2022-JP, meta charset", TextEncoding::Iso2022Jp, pageWithMetaCharset("ISO-2022-JP"));
    row("ISO-2022-JP, http-equiv", TextEncoding::Iso2022Jp, pageWithHttpEquiv("ISO-2022-JP"));
    row("ISO-2022-JP, undeclared", TextEncoding::Iso2022Jp, undeclared);

    // Two kanji are four bytes, about the least that can tell Shift_JIS from EUC-JP without a
    // declaration.
    row("Shift_JIS, short", TextEncoding::ShiftJis, QStringLiteral("日本\r\n"));
    row("EUC-JP, short", TextEncoding::EucJp, QStringLiteral("日本\r\n"));
    // Reads as Shift_JIS too ("､｢"), but as half-width punctuation.
    row("EUC-JP, one hiragana", TextEncoding::EucJp, QStringLiteral("あ"));
    row("ISO-2022-JP, short", TextEncoding::Iso2022Jp, QStringLiteral("日本\r\n"));
    // The same markup in three encodings, each of which has to be found from the one alternative
    // text.
    row("Shift_JIS, tag-heavy", TextEncoding::ShiftJis, tagHeavy);
    row("EUC-JP, tag-heavy", TextEncoding::EucJp, tagHeavy);
    row("ISO-2022-JP, tag-heavy", TextEncoding::Iso2022Jp, tagHeavy);
    // Both read in EUC-JP as well: as kanji pairs, and as a run of one row's kanji.
    row("Shift_JIS, half-width katakana only", TextEncoding::ShiftJis, halfWidth);
    row("Shift_JIS, one half-width word", TextEncoding::ShiftJis, QStringLiteral("<h1>ﾎｰﾑﾍﾟｰｼﾞ</h1>\r\n"));
    // The counterpart of the Shift_JIS row with the same text: the 0x8E before each katakana has
    // to lead to EUC-JP.
    row("EUC-JP, half-width katakana only", TextEncoding::EucJp, halfWidth);
    row("EUC-JP, half-width katakana, declared", TextEncoding::EucJp,
        QStringLiteral("<meta charset=euc-jp>\r\n<p>ｱｲｳｴｵ</p>\r\n"));
    // The bytes are pure ASCII and would fit any of the encodings. The declaration alone decides,
    // where the same kind of page without one falls to Shift_JIS.
    row("ASCII declared EUC-JP", TextEncoding::EucJp, QStringLiteral("<meta charset=\"euc-jp\">\r\n"));
    row("ASCII declared ISO-2022-JP", TextEncoding::Iso2022Jp, QStringLiteral("<meta charset=\"iso-2022-jp\">\r\n"));

    // The declaration is a hint and not an order: the page names EUC-JP, but its bytes are
    // Shift_JIS and have to be read as that.
    writtenIn("declaration lies: EUC-JP named, Shift_JIS written", TextEncoding::ShiftJis,
              pageWithMetaCharset("EUC-JP"), TextEncoding::ShiftJis);
    // Valid EUC-JP too; only the commented-out declaration would say so.
    row("EUC-JP declared only inside a comment", TextEncoding::ShiftJis,
        QStringLiteral("<!-- <meta charset=\"EUC-JP\"> -->\r\n<p>ｶﾀｶﾅ ﾃﾞｰﾀ</p>\r\n"));
    // The reverse of the row before: a declaration inside a comment must not pull EUC-JP bytes
    // over to Shift_JIS.
    row("Shift_JIS declared only inside a comment", TextEncoding::EucJp,
        QStringLiteral("<!-- <meta charset=\"Shift_JIS\"> -->\r\n<title>お知らせ</title>\r\n"));

    // C3 BD is valid UTF-8 ("ý"); one such pair does not outweigh the declaration.
    row("Shift_JIS declared, its bytes valid UTF-8", TextEncoding::ShiftJis,
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n<title>ﾃｽ</title>\r\n"));
    // A whole sentence that is valid UTF-8 does outweigh the declaration, unlike the single pair
    // in the row before. The two rows hold the rule from both sides.
    row("UTF-8 under a stale Shift_JIS declaration", TextEncoding::Utf8,
        pageWithHttpEquiv("Shift_JIS") + QStringLiteral("<p>吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。</p>\r\n"));
}

void TestDocumentFile::japaneseDocuments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(TextEncoding, encoding);

    const ReadResult read = decodeDocument(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.format.encoding, encoding);
    // The tables keep the CR LF of the page, while the reader gives '\n' for it; the expected text
    // is brought to that form here.
    QCOMPARE(read.text, QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    const EncodeResult written = encodeDocument(read.text, read.format);
    QVERIFY2(written.ok, qPrintable(written.error));
    // Compared as hex with blanks, so that a failure shows the differing byte itself and not two
    // strings of escapes.
    QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));
}

void TestDocumentFile::refusesUnfaithfulContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReadStatus>("status");
    // Parts the message has to contain. The rest of its wording may change without breaking these
    // rows.
    QTest::addColumn<QStringList>("mentions");

    // The length is given because a byte array built from a plain literal ends at the first zero
    // byte; it would hold just "ab".
    QTest::newRow("zero byte") << QByteArray("ab\0cd", 5) << ReadStatus::ZeroByte << QStringList{"NULバイト"};
    // ASCII letters in UTF-16 have a zero byte each, so such a file is refused by the rule for
    // zero bytes and needs no detection of its own.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE<\0p\0>\0", 8) << ReadStatus::ZeroByte << QStringList{"NULバイト"};

    // Both encodings that were tried are named. Three letters stand before the fault, so it is at
    // column 4.
    QTest::newRow("lone lead byte at end") << QByteArray("abc\x82") << ReadStatus::InvalidEncoding
                                           << QStringList{"Shift_JIS", "UTF-8", "行 1, 列 4: 0x82"};
    // The place is that of the character's first byte: 0x82 at column 3 is reported, though 0xFF
    // after it is the byte that does not fit.
    QTest::newRow("lead byte, bad trail byte") << hex("6162 82ff 6364") << ReadStatus::InvalidEncoding
                                               << QStringList{"行 1, 列 3: 0x82"};
    // Columns count characters and not bytes. 82 A0 is one character, so the code after it is at
    // column 2 although it begins at the third byte.
    QTest::newRow("unassigned code") << hex("82a0 8540") << ReadStatus::InvalidEncoding << QStringList{"行 1, 列 2: 0x85"};
    QTest::newRow("byte outside Shift_JIS") << hex("41 a0") << ReadStatus::InvalidEncoding << QStringList{"行 1, 列 2: 0xA0"};
    // The fault is reported where UTF-8 broke off, after three whole characters. Counted in bytes
    // it would be the tenth.
    QTest::newRow("UTF-8 cut off late") << QByteArray("日本語\xE3\x81") << ReadStatus::InvalidEncoding
                                        << QStringList{"行 1, 列 4: 0xE3"};
    // A mark settles on UTF-8, so there is no falling back to Shift_JIS and the message speaks of
    // the mark. The mark itself takes no column: the one character before the fault makes it
    // column 2.
    QTest::newRow("broken UTF-8 after BOM") << Mark + QByteArray("あ\xE3\x81") << ReadStatus::InvalidEncoding
                                            << QStringList{"BOM", "行 1, 列 2: 0xE3"};
    // Not UTF-8 from its second byte on, but Shift_JIS up to the 0x80.
    QTest::newRow("encoded surrogate") << QByteArray("a\xED\xA0\x80") << ReadStatus::InvalidEncoding
                                       << QStringList{"行 1, 列 3: 0x80"};

    // QTextDocument turns these into paragraph breaks.
    QTest::newRow("paragraph separator") << QByteArray("あ\n\xE2\x80\xA9") << ReadStatus::NotFaithful
                                         << QStringList{"U+2029", "2行目"};
    QTest::newRow("U+FDD0") << QByteArray("あ\xEF\xB7\x90") << ReadStatus::NotFaithful << QStringList{"U+FDD0", "1行目"};
    QTest::newRow("U+FDD1") << QByteArray("あ\xEF\xB7\x91") << ReadStatus::NotFaithful << QStringList{"U+FDD1"};
    QTest::newRow("paragraph separator after CR breaks") << QByteArray("a\rb\r\xE2\x80\xA9") << ReadStatus::NotFaithful
                                                         << QStringList{"U+2029", "3行目"};
    QTest::newRow("the first of two such characters") << QByteArray("あ\xEF\xB7\x91\r\n\xE2\x80\xA9")
                                                      << ReadStatus::NotFaithful << QStringList{"U+FDD1", "1行目"};

    // Codes that read as a character whose own code is another one.
    QTest::newRow("NEC-selected IBM kanji") << hex("0d0a 0d0a ed40") << ReadStatus::NotFaithful
                                            << QStringList{"「纊」(U+7E8A)", "3行目"};
    QTest::newRow("NEC-selected small roman numeral") << hex("eeef") << ReadStatus::NotFaithful << QStringList{"U+2170"};
    QTest::newRow("IBM roman numeral") << hex("82a0 fa4a") << ReadStatus::NotFaithful << QStringList{"U+2160", "1行目"};
    QTest::newRow("NEC math symbol") << hex("8790") << ReadStatus::NotFaithful << QStringList{"U+2252"};

    // ISO-2022-JP that the encoder would write otherwise.
    QTest::newRow("ISO-2022-JP back to JIS Roman") << hex("1b2442 2422 1b284a 0d0a") << ReadStatus::NotFaithful
                                                   << QStringList{"ISO-2022-JP"};
    // The second ESC $ B changes nothing for a reader, and an encoder would not write it, so the
    // bytes could not come back.
    QTest::newRow("ISO-2022-JP, redundant escape") << hex("1b2442 2422 1b2442 2424 1b2842") << ReadStatus::NotFaithful
                                                   << QStringList{"ISO-2022-JP"};
    QTest::newRow("ISO-2022-JP left in kanji at the end") << hex("1b2442 2422") << ReadStatus::NotFaithful
                                                          << QStringList{"ISO-2022-JP"};
    // The katakana reads well but has no form that the encoder would write in this encoding, so
    // the message names the character itself.
    QTest::newRow("ISO-2022-JP half-width katakana") << hex("1b2849 31 1b2842") << ReadStatus::NotFaithful
                                                     << QStringList{"「ｱ」", "ISO-2022-JP"};
    // A kanji takes two bytes and the escape comes after one. This is broken input and not just an
    // unusual spelling, so the status is InvalidEncoding.
    QTest::newRow("ISO-2022-JP cut off inside a kanji") << hex("1b2442 24 1b2842") << ReadStatus::InvalidEncoding
                                                        << QStringList{"ISO-2022-JP"};
}

void TestDocumentFile::refusesUnfaithfulContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ReadStatus, status);
    QFETCH(QStringList, mentions);

    const ReadResult read = decodeDocument(bytes);
    QCOMPARE(read.status, status);
    // A refused file hands out no text at all, so a caller can't take a partly read page for a
    // whole one.
    QVERIFY(read.text.isEmpty());
    for (const QString& mention : mentions)
        QVERIFY2(read.error.contains(mention), qPrintable(read.error));
}

// Reopening in an encoding the user chose: valid there or refused, never guessed.
// A page of 30 lines whose line `line` holds `bad` before its character `column`.
QByteArray pageWithBadBytes(TextEncoding encoding, int line, int column, const QByteArray& bad)
{
    // Each line has 19 characters, 570 in all without the breaks. That leaves room for a few
    // faults under the limit of one in a hundred, so one bad place must be let through.
    QByteArray page;
    for (int i = 1; i <= 30; ++i) {
        const QString text = QStringLiteral("<P>これは日本語の文章です。</P>");
        // Column 6 puts the bad bytes after the first 5 characters, column 1 puts them at the
        // start. Both halves are encoded apart, so the bad bytes never fall inside a character.
        // With an empty `bad` the line is whole.
        page += i == line ? encoded(encoding, text.left(column - 1)) + bad + encoded(encoding, text.mid(column - 1))
                          : encoded(encoding, text);
        page += "\r\n";
    }
    return page;
}

// Up to one character in a hundred that does not decode: the file opens with
// U+FFFD in its place, and the first is found by line and column. More, and
// the file is refused as before.
void TestDocumentFile::readsAlmostValidFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    // Counts the replaced characters, not the bad bytes.
    QTest::addColumn<int>("count");  // 0: refused
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    const auto cut = [](TextEncoding encoding, const QByteArray& half) {
        return pageWithBadBytes(encoding, 30, 1, QByteArray()).chopped(2) + half;
    };
    QTest::newRow("UTF-8, last character cut") << cut(TextEncoding::Utf8, "\xE6\x97") << TextEncoding::Utf8 << 1 << 30 << 20;
    QTest::newRow("UTF-8, one stray byte") << pageWithBadBytes(TextEncoding::Utf8, 3, 6, "\xFF") << TextEncoding::Utf8 << 1 << 3 << 6;
    QTest::newRow("UTF-8 with mark, stray byte") << Mark + pageWithBadBytes(TextEncoding::Utf8, 2, 1, "\x80")
                                                 << TextEncoding::Utf8 << 1 << 2 << 1;
    QTest::newRow("Shift_JIS, last character cut") << cut(TextEncoding::ShiftJis, "\x93") << TextEncoding::ShiftJis << 1 << 30 << 20;
    QTest::newRow("Shift_JIS, one stray byte") << pageWithBadBytes(TextEncoding::ShiftJis, 5, 4, "\xA0")
                                               << TextEncoding::ShiftJis << 1 << 5 << 4;
    // 0xFF begins no character in EUC-JP, so it is one fault on its own and the character after it
    // is read as usual.
    QTest::newRow("EUC-JP, one stray byte") << pageWithBadBytes(TextEncoding::EucJp, 7, 8, "\xFF") << TextEncoding::EucJp
                                            << 1 << 7 << 8;
    QTest::newRow("EUC-JP, last character cut") << cut(TextEncoding::EucJp, "\xC6") << TextEncoding::EucJp << 1 << 30 << 20;
    // Each of the 30 lines has one "の", so this gives 30 faults, and 20 more follow at the end. 50
    // in a page of about 600 characters is far over one in a hundred.
    QByteArray many = pageWithBadBytes(TextEncoding::Utf8, 1, 1, QByteArray());
    many.replace("\xE3\x81\xAE", "\xFF");  // every "の"
    many += QByteArray(20, '\xFF');
    QTest::newRow("UTF-8, too many") << many << TextEncoding::Utf8 << 0 << 0 << 0;
}

void TestDocumentFile::readsAlmostValidFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(int, count);
    QFETCH(int, line);
    QFETCH(int, column);
    const ReadResult read = decodeDocument(bytes);
    // The refused row sets only the bytes and the count. Its message has to give line and column,
    // as the user can find those in an editor, and no byte offset.
    if (count == 0) {
        QCOMPARE(read.status, ReadStatus::InvalidEncoding);
        QVERIFY2(read.error.contains(QStringLiteral("行 ")) && !read.error.contains(QStringLiteral("バイト目")),
                 qPrintable(read.error));
        return;
    }
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.format.encoding, encoding);
    QCOMPARE(read.undecodable, qsizetype(count));
    // The count and the text have to agree: what could not be decoded is visible to the user as
    // U+FFFD.
    QVERIFY(read.text.contains(QChar::ReplacementCharacter));
    QCOMPARE(read.firstUndecodableLine, line);
    QCOMPARE(read.firstUndecodableColumn, column);
    // Read again as the encoding named, the same.
    const ReadResult again = decodeDocument(bytes, encoding);
    // Naming the encoding takes another way in than detecting it, and the allowance for faults has
    // to be the same on both.
    QVERIFY(again.ok());
    QCOMPARE(again.text, read.text);
}

void TestDocumentFile::readsInChosenEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<QString>("textOrMention");  // the text read, or a part of the message

    QTest::newRow("Shift_JIS kana as EUC-JP") << hex("82a0 82a2") << TextEncoding::EucJp << ReadStatus::InvalidEncoding
                                              << "EUC-JP として正しくないため、開けません（行 1, 列 1: 0x82）";
    // C6 is a half-width katakana of one byte in Shift_JIS and takes column 2, so the fault shows
    // at the next byte, FC, in column 3.
    QTest::newRow("EUC-JP as Shift_JIS") << hex("41 c6fc cbdc") << TextEncoding::ShiftJis << ReadStatus::InvalidEncoding
                                         << "行 1, 列 3: 0xFC";
    QTest::newRow("8-bit bytes as ISO-2022-JP") << hex("41 82a0") << TextEncoding::Iso2022Jp << ReadStatus::InvalidEncoding
                                                << "ISO-2022-JP として正しくない";
    // Valid in both encodings, but two kanji in EUC-JP where Shift_JIS has katakana. The user's
    // choice stands, even when the other reading looks more likely.
    QTest::newRow("Shift_JIS half-width katakana as EUC-JP") << hex("b6c0 b6c5") << TextEncoding::EucJp << ReadStatus::Ok
                                                             << QStringLiteral("鏡凝");
    QTest::newRow("EUC-JP half-width katakana as EUC-JP") << hex("8eb6 8ec0") << TextEncoding::EucJp << ReadStatus::Ok
                                                          << QStringLiteral("ｶﾀ");
    QTest::newRow("ASCII as ISO-2022-JP") << QByteArray("<p>\r\n") << TextEncoding::Iso2022Jp << ReadStatus::Ok
                                          << QStringLiteral("<p>\n");
    // The mark is taken off here as well, and the test checks that the format remembers it.
    QTest::newRow("UTF-8 mark kept") << Mark + QByteArray("日") << TextEncoding::Utf8 << ReadStatus::Ok << QStringLiteral("日");
    // The same two bytes are detected as UTF-8 in detectsEncoding. Asked for as Shift_JIS they
    // become two katakana, and no error is reported.
    QTest::newRow("UTF-8 as Shift_JIS, then not faithful") << QByteArray("é") << TextEncoding::ShiftJis << ReadStatus::Ok
                                                           << QStringLiteral("ﾃｩ");
}

void TestDocumentFile::readsInChosenEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(ReadStatus, status);
    QFETCH(QString, textOrMention);

    const ReadResult read = decodeDocument(bytes, encoding);
    QCOMPARE(read.status, status);
    if (!read.ok()) {
        // One column serves two uses: for a refused row it holds a part of the message, for the
        // others the text.
        QVERIFY2(read.error.contains(textOrMention), qPrintable(read.error));
        return;
    }
    QCOMPARE(read.text, textOrMention);
    QCOMPARE(read.format.encoding, encoding);
    // Checked against the input itself, so every accepted row tests it, with a mark or without.
    QCOMPARE(read.format.byteOrderMark, bytes.startsWith(Mark));
    // Even a reading that is not what the writer meant gives the file's own bytes back, so saving
    // a page opened in the wrong encoding does not damage it.
    QCOMPARE(encodeDocument(read.text, read.format).bytes, bytes);
}

void TestDocumentFile::everyAcceptedEucJpCodeRoundTrips()
{
    // All pairs of bytes from 80 to FF, 128 x 128 = 16384, and then the three-byte codes that
    // begin with 8F, 94 x 94 = 8836. Most pairs that are no EUC-JP are simply refused below.
    QList<QByteArray> codes;
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x80; trail <= 0xFF; ++trail)
            codes.append(QByteArray(1, char(lead)) + char(trail));
    }
    for (int first = 0xA1; first <= 0xFE; ++first) {
        for (int second = 0xA1; second <= 0xFE; ++second)
            codes.append(QByteArray("\x8F") + char(first) + char(second));
    }
    // Counted because a decoder that refused everything would pass the loop without a single
    // comparison.
    int accepted = 0;
    for (const QByteArray& bytes : codes) {
        // The encoding is named, as detection could take a lone pair of bytes for Shift_JIS or
        // UTF-8.
        const ReadResult read = decodeDocument(bytes, TextEncoding::EucJp);
        if (!read.ok())
            continue;
        ++accepted;
        const EncodeResult written = encodeDocument(read.text, read.format);
        QVERIFY2(written.ok && written.bytes == bytes, bytes.toHex().constData());
    }
    // JIS X 0208, its NEC row, the half-width katakana and JIS X 0212.
    QVERIFY2(accepted > 12000, QByteArray::number(accepted).constData());
}

void TestDocumentFile::everyAcceptedShiftJisCodeRoundTrips()
{
    // Goes through 128 x 192 = 24576 pairs. The second byte starts at 40, where the trail bytes of
    // Shift_JIS start.
    for (int lead = 0x80; lead <= 0xFF; ++lead) {
        for (int trail = 0x40; trail <= 0xFF; ++trail) {
            const QByteArray bytes = QByteArray(1, char(lead)) + char(trail);
            // Detection decides here, so a pair such as C3 A9 is read as UTF-8. It is held to the
            // same rule, because the bytes are written with the format that was read.
            const ReadResult read = decodeDocument(bytes);
            // Being refused is a good answer for a code. Only one that is accepted and then
            // written differently would change a file without a word.
            if (!read.ok())
                continue;
            const EncodeResult written = encodeDocument(read.text, read.format);
            QVERIFY2(written.ok && written.bytes == bytes, bytes.toHex().constData());
        }
    }
}

void TestDocumentFile::lengthLimit_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReadStatus>("status");

    // The limit is on the length of the text in UTF-16 units with each line break as one, not on
    // the bytes. The rows that halve it count on an even number.
    const int max = MaxDocumentLength;
    QTest::newRow("at the limit") << QByteArray(max, 'a') << ReadStatus::Ok;
    QTest::newRow("one over") << QByteArray(max + 1, 'a') << ReadStatus::TooLong;
    // Each "a\r\n" is three bytes but a length of 2, so max / 2 of them come to exactly the limit.
    QTest::newRow("CR LF counts one") << QByteArray("a\r\n").repeated(max / 2) << ReadStatus::Ok;
    QTest::newRow("CR LF, one over") << QByteArray("a\r\n").repeated(max / 2) + 'a' << ReadStatus::TooLong;
    // About three times as many bytes as the limit has characters, and still allowed: the size in
    // bytes must not be compared with the length limit.
    QTest::newRow("three bytes a character") << Mark + QByteArray("あ").repeated(max) << ReadStatus::Ok;
    // An emoji is a surrogate pair and counts as 2, so half as many reach the limit; one letter
    // more in the next row is too long.
    QTest::newRow("4-byte characters at the limit") << QByteArray("😀").repeated(max / 2) << ReadStatus::Ok;
    QTest::newRow("4-byte character counts two") << QByteArray("😀").repeated(max / 2) + 'a' << ReadStatus::TooLong;
    QTest::newRow("larger than any document") << QByteArray(MaxDocumentFileSize + 1, 'a') << ReadStatus::TooLong;
}

void TestDocumentFile::lengthLimit()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ReadStatus, status);

    const ReadResult read = decodeDocument(bytes);
    QCOMPARE(read.status, status);
    // The leading :: is needed. This class has a test slot called documentLength, which would hide
    // the function being tested. Rows that are accepted sit exactly on the limit, so the length
    // can be compared and not just bounded.
    if (read.ok())
        QCOMPARE(::documentLength(read.text), MaxDocumentLength);
    else
        QVERIFY2(read.error.contains(QString::number(MaxDocumentLength)), qPrintable(read.error));
}

void TestDocumentFile::survivesTheTextDocument_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Holds a blank line, a tab, a tilde and a backslash between the kanji, which an editor might
    // be tempted to tidy.
    QTest::newRow("Shift_JIS, CR LF") << hex("93fa 967b 0d0a 0d0a 8cea 09 7e 5c");
    QTest::newRow("CR only") << QByteArray("a\rb\r");
    // Characters the document keeps although toPlainText() would change them.
    QTest::newRow("UTF-8, unusual characters")
        << QByteArray("a\xC2\xA0" "b\xE2\x80\xA8" "c\xEF\xBB\xBF" "d\xEF\xBF\xBC" "e\x0C\x0B\xC2\x85\n\xEF\xBF\xBE\n");
}

// The editor gives back its text through toRawText(); what it was given must come out unchanged.
void TestDocumentFile::survivesTheTextDocument()
{
    QFETCH(QByteArray, bytes);

    const ReadResult read = decodeDocument(bytes);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QTextDocument document;
    document.setPlainText(read.text);
    // toRawText() gives U+2029 between paragraphs, which encodeDocument turns into the line break
    // of the format. toPlainText() would also turn a no-break space into a plain one, and the
    // bytes would differ.
    const EncodeResult written = encodeDocument(document.toRawText(), read.format);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.bytes, bytes);
}

void TestDocumentFile::readsFile()
{
    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.put("page.html", hex("93fa967b 0d0a")));

    const ReadResult read = readDocumentFile(folder.path("page.html"));
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.text, QStringLiteral("日本\n"));
    QCOMPARE(read.format, shiftJis());

    // Again with its length, so that the zero byte and the letter after it get into the file.
    QVERIFY(folder.put("zero.html", QByteArray("a\0b", 3)));
    const ReadResult refused = readDocumentFile(folder.path("zero.html"));
    QCOMPARE(refused.status, ReadStatus::ZeroByte);
    // decodeDocument knows no file name. Read from a file, the message has to say which file was
    // refused.
    QVERIFY2(refused.error.contains(QDir::toNativeSeparators(folder.path("zero.html"))), qPrintable(refused.error));
}

// Two sizes one byte apart, with different statuses, show on which side of the reading the refusal
// happened.
void TestDocumentFile::refusesFileBySizeBeforeReading_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ReadStatus>("status");

    // The file is all zero bytes: only a file that was read can be refused for them.
    QTest::newRow("largest that is read") << MaxDocumentFileSize << ReadStatus::ZeroByte;
    // Its zero bytes would give ZeroByte had it been read, so TooLong shows that the size was
    // enough.
    QTest::newRow("one byte more") << MaxDocumentFileSize + 1 << ReadStatus::TooLong;
}

void TestDocumentFile::refusesFileBySizeBeforeReading()
{
    QFETCH(qint64, size);
    QFETCH(ReadStatus, status);

    Folder folder;
    QVERIFY(folder.isValid());
    QFile file(folder.path("big.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing an empty file fills it with zero bytes, without a buffer of that size in the test.
    QVERIFY(file.resize(size));
    file.close();

    // The closed QFile still knows its name and is used for nothing else here.
    const ReadResult read = readDocumentFile(file.fileName());
    QCOMPARE(read.status, status);
    QVERIFY2(read.error.contains(QDir::toNativeSeparators(file.fileName())), qPrintable(read.error));
}

void TestDocumentFile::refusesWhatIsNotAFile_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::newRow("folder") << false;
    QTest::newRow("named pipe") << true;
}

void TestDocumentFile::refusesWhatIsNotAFile()
{
    QFETCH(bool, pipe);

    Folder folder;
    QVERIFY(folder.isValid());
    // The name is that of a page, so the refusal has to come from what is there and not from the
    // ending.
    const QString path = folder.path("thing.html");
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else
        QVERIFY(QDir().mkdir(path));

    // Opening the pipe would wait for a writer forever.
    const ReadResult read = readDocumentFile(path);
    // The kind of thing is reported, and not a failure to open, so the message can tell the user
    // what is wrong.
    QCOMPARE(read.status, ReadStatus::NotRegularFile);
    QVERIFY2(read.error.contains(QDir::toNativeSeparators(path)), qPrintable(read.error));
}

// What stands at the path when it is opened decides, whatever a look before
// saw: a pipe put in a file's place is refused at once, not waited on.
void TestDocumentFile::opensOnlyWhatIsARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<OpenedFile>("opened");
    // The three results part two kinds of failure: something is there but is no plain file, or
    // nothing could be opened, in which case the system gave a reason.
    QTest::newRow("regular file") << "file" << OpenedFile::Regular;
    QTest::newRow("named pipe") << "pipe" << OpenedFile::NotRegular;
    QTest::newRow("folder") << "folder" << OpenedFile::NotRegular;
    // This word matches none of the branches in the test, so nothing is created at the path.
    QTest::newRow("missing") << "missing" << OpenedFile::Failed;
}

void TestDocumentFile::opensOnlyWhatIsARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(OpenedFile, opened);
    Folder folder;
    QVERIFY(folder.isValid());
    const QString path = folder.path("page.html");
    if (kind == QLatin1String("file"))
        QVERIFY(folder.put("page.html", "<P>a</P>"));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    QFile file;
    QString reason;
    QCOMPARE(openRegularFile(&file, path, &reason), opened);
    // The QFile may be left open only for a regular file; a caller that looks at isOpen() must not
    // find a pipe or a folder there.
    QCOMPARE(file.isOpen(), opened == OpenedFile::Regular);
    // Reading the whole text shows that the file is left at its start, with nothing used up by the
    // check.
    if (opened == OpenedFile::Regular)
        QCOMPARE(file.readAll(), QByteArray("<P>a</P>"));
    // The reason has to be the system's own text for a missing file, and not some later or general
    // error.
    if (opened == OpenedFile::Failed)
        QCOMPARE(reason, qt_error_string(ENOENT));
}

// A missing file, and one behind a folder this user may not enter (stat()
// fails with EACCES), cannot be opened; neither is a folder or a special
// file, and the closed one cannot be written either.
void TestDocumentFile::refusesFileItCannotReach_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("missing") << false;
    QTest::newRow("behind a closed folder") << true;
}

void TestDocumentFile::refusesFileItCannotReach()
{
    QFETCH(bool, closed);
    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir().mkdir(folder.path("inner")));
    const QString path = folder.path("inner/page.html");
    const QByteArray inner = QFile::encodeName(folder.path("inner"));
    // QTemporaryDir makes its folder for its owner alone. The way has to be opened for another
    // user, so that only the inner folder can stop the read.
    QVERIFY(OrdinaryUser::openWayTo(folder.path("inner")));
    if (closed) {
        writeBytes(path, "<P>x</P>\r\n");
        // Done after the file was written and the way opened, as both need to get into the folder.
        QCOMPARE(::chmod(inner.constData(), 0), 0);  // not even its owner may enter
    }
    // Declared outside the block because they are checked after the user has been switched back.
    ReadResult read;
    WriteResult written;
    {
        // Root is not held up by permission bits, so the refusal can only be seen as an ordinary
        // user. The object's scope sets how long that lasts.
        const OrdinaryUser user;
        QVERIFY(user.isActive());
        read = readDocumentFile(path);
        if (closed)
            written = writeDocumentFile(path, QStringLiteral("a"), shiftJis());
    }
    // Comes before the other checks because a failed QCOMPARE leaves the test at once; the folder
    // would stay closed, and the last check has to read the file in it.
    QCOMPARE(::chmod(inner.constData(), 0755), 0);
    QCOMPARE(read.status, ReadStatus::CannotOpen);
    QVERIFY2(read.error.contains(QDir::toNativeSeparators(path)), qPrintable(read.error));
    if (closed) {
        QCOMPARE(written.status, WriteStatus::CannotOpen);
        // The user gets the short text about a read-only file, the same as for the other targets
        // that can't be written.
        QCOMPARE(written.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
        QCOMPARE(readBytes(path), QByteArray("<P>x</P>\r\n"));
    }
}

void TestDocumentFile::encodesLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("LF to CR LF") << QStringLiteral("a\nb\n") << shiftJis() << QByteArray("a\r\nb\r\n");
    // The editor hands over paragraph separators and the file gets CR LF; U+2029 itself must never
    // reach the bytes.
    QTest::newRow("paragraph separator to CR LF") << QStringLiteral("a\u2029b") << shiftJis() << QByteArray("a\r\nb");
    QTest::newRow("both to CR") << QStringLiteral("a\nb\u2029c") << shiftJis(LineBreak::Cr) << QByteArray("a\rb\rc");
    // Two separators in a row are two breaks, so an empty last line is kept.
    QTest::newRow("paragraph separator to LF") << QStringLiteral("a\u2029\u2029") << shiftJis(LineBreak::Lf) << QByteArray("a\n\n");
    // Text that already holds CR LF must not become two breaks, which would add a blank line after
    // each line.
    QTest::newRow("CR LF in text is one break") << QStringLiteral("a\r\nb") << shiftJis(LineBreak::Lf) << QByteArray("a\nb");
    QTest::newRow("CR in text is a break") << QStringLiteral("a\rb") << shiftJis(LineBreak::CrLf) << QByteArray("a\r\nb");
    QTest::newRow("Japanese in Shift_JIS") << QStringLiteral("日本\u2029") << shiftJis() << hex("93fa967b 0d0a");
    QTest::newRow("UTF-8 with BOM") << QStringLiteral("日\n") << utf8(true, LineBreak::Lf) << Mark + QByteArray("日\n");
    QTest::newRow("UTF-8 without BOM") << QStringLiteral("日\n") << utf8(false, LineBreak::CrLf) << QByteArray("日\r\n");
    // A format can name a mark together with any encoding, for instance after a change of
    // encoding. Only UTF-8 writes it; in Shift_JIS those bytes would be stray characters at the
    // top of the page.
    QTest::newRow("BOM only for UTF-8") << QStringLiteral("a") << FileFormat{TextEncoding::ShiftJis, true, LineBreak::CrLf}
                                        << QByteArray("a");
}

void TestDocumentFile::encodesLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(FileFormat, format);
    QFETCH(QByteArray, bytes);

    const EncodeResult written = encodeDocument(text, format);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.bytes, bytes);
}

void TestDocumentFile::reportsUnencodableCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QStringList>("mentions");

    QTest::newRow("emoji, LF breaks") << QStringLiteral("a\nb\nx😀") << shiftJis()
                                      << QStringList{"「😀」(U+1F600) は Shift_JIS で保存できない文字です（3行目）。"};
    // Line numbers have to come out the same for the editor's separators as for '\n'.
    QTest::newRow("emoji, paragraph separators") << QStringLiteral("a\u2029b\u2029😀") << shiftJis() << QStringList{"3行目"};
    QTest::newRow("emoji, CR LF breaks") << QStringLiteral("a\r\nb\r\n😀") << shiftJis() << QStringList{"3行目"};
    QTest::newRow("accented letter") << QStringLiteral("café") << shiftJis() << QStringList{"「é」(U+00E9)", "1行目"};
    // A best-fit mapping to 0x5C would come back as a backslash.
    QTest::newRow("yen sign") << QStringLiteral("\u00A5100") << shiftJis() << QStringList{"U+00A5"};
    // Qt's UTF-8 encoder drops these silently.
    QTest::newRow("lone surrogate") << QStringLiteral("a\nb") + QChar(0xD800) << utf8(false, LineBreak::Lf)
                                    << QStringList{"U+D800", "UTF-8", "2行目"};
    QTest::newRow("lone low surrogate") << QChar(0xDC00) + QStringLiteral("a") << utf8(true, LineBreak::Lf) << QStringList{"U+DC00"};

    // Encoded without an error as the code of "№" (U+2116), which is what
    // would come back: the save would change the text.
    const QString oneWay = QStringLiteral("\uF86F");
    // "№" comes first and can be saved, although it shares its code with the character after it.
    // The message has to name the one that would not come back, and as it has no usual shape it is
    // given by code only.
    QTest::newRow("U+F86F in Shift_JIS") << QStringLiteral("a\nb\n№x") + oneWay << shiftJis()
                                         << QStringList{"U+F86F は Shift_JIS で保存できない文字です（3行目）。\n保存を中止しました。"};
    QTest::newRow("U+F86F in Shift_JIS, CR breaks") << QStringLiteral("a\u2029") + oneWay << shiftJis(LineBreak::Cr)
                                                    << QStringList{"U+F86F", "2行目"};
    QTest::newRow("U+F86F in Shift_JIS, CR LF in text") << QStringLiteral("a\r\nb\r\n") + oneWay << shiftJis()
                                                        << QStringList{"U+F86F", "3行目"};
    // The yen sign and the kana need escapes around the character, which makes the bytes hard to
    // match with the text. The line must still be right.
    QTest::newRow("U+F86F in ISO-2022-JP") << QStringLiteral("¥\n") + oneWay + QStringLiteral("あ")
                                           << FileFormat{TextEncoding::Iso2022Jp, false, LineBreak::CrLf}
                                           << QStringList{"U+F86F は ISO-2022-JP で保存できない文字です（2行目）。"};
    // Both characters have the same code, so the bytes repeat; the comparison has to accept the
    // first and stop at the second.
    QTest::newRow("U+F86F in ISO-2022-JP, after №") << QStringLiteral("№") + oneWay
                                                    << FileFormat{TextEncoding::Iso2022Jp, false, LineBreak::Lf}
                                                    << QStringList{"U+F86F", "1行目"};
    // EUC-JP writes C1 controls as bytes that are no EUC-JP, and the file
    // would not open again.
    QTest::newRow("C1 control in EUC-JP") << QStringLiteral("あ\nい\u0085") << FileFormat{TextEncoding::EucJp, false, LineBreak::CrLf}
                                          << QStringList{"U+0085 は EUC-JP で保存できない文字です（2行目）。"};
    // The same character is refused in all three Japanese encodings, each time with the name of
    // the encoding in use.
    QTest::newRow("U+F86F in EUC-JP") << QStringLiteral("№\n") + oneWay << FileFormat{TextEncoding::EucJp, false, LineBreak::Lf}
                                      << QStringList{"U+F86F は EUC-JP で保存できない文字です（2行目）。"};
}

void TestDocumentFile::reportsUnencodableCharacter()
{
    QFETCH(QString, text);
    QFETCH(FileFormat, format);
    QFETCH(QStringList, mentions);

    const EncodeResult written = encodeDocument(text, format);
    QVERIFY(!written.ok);
    // No bytes come back with a failure, so a caller that misses the flag has no half page to
    // write.
    QVERIFY(written.bytes.isEmpty());
    for (const QString& mention : mentions)
        QVERIFY2(written.error.contains(mention), qPrintable(written.error));
}

void TestDocumentFile::comparesDecodedBytes_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("same");

    // Long enough for characters to be cut between the pieces decoded.
    const QString longText = QStringLiteral("a") + QStringLiteral("あ").repeated(20000);
    // The single "a" moves the two-byte characters to odd places: 1 + 2 x 20000 = 40001 bytes. A
    // piece with an even number of bytes therefore ends in the middle of a character.
    const QByteArray longShiftJis = encoded(TextEncoding::ShiftJis, longText);
    QTest::newRow("same") << TextEncoding::ShiftJis << hex("82a0") << QStringLiteral("あ") << true;
    QTest::newRow("nothing") << TextEncoding::ShiftJis << QByteArray() << QString() << true;
    // These bytes decode to "№" and not to U+F86F. Encoding succeeds for both characters, so only
    // this comparison tells them apart.
    QTest::newRow("one-way code") << TextEncoding::ShiftJis << hex("8782") << QStringLiteral("\uF86F") << false;
    // The text matches up to the last byte. A half character left over at the end has to count as
    // a difference.
    QTest::newRow("character cut off at the end") << TextEncoding::ShiftJis << hex("82a0 82") << QStringLiteral("あ") << false;
    // This row and the next differ in length only, one with text left over and one with bytes.
    // Both have to be noticed.
    QTest::newRow("text goes on") << TextEncoding::ShiftJis << hex("82a0") << QStringLiteral("あい") << false;
    QTest::newRow("bytes go on") << TextEncoding::ShiftJis << hex("82a0 82a2") << QStringLiteral("あ") << false;
    QTest::newRow("across pieces") << TextEncoding::ShiftJis << longShiftJis << longText << true;
    // The difference is in the last character, so stopping after the first pieces would miss it.
    QTest::newRow("across pieces, last differs") << TextEncoding::ShiftJis << longShiftJis << longText.chopped(1) + QStringLiteral("い")
                                                 << false;
    // Loses the second byte of the last character, so the end of the last piece is tested and not
    // just the joins between them.
    QTest::newRow("across pieces, cut off") << TextEncoding::ShiftJis << longShiftJis.chopped(1) << longText << false;
    QTest::newRow("EUC-JP across pieces") << TextEncoding::EucJp << encoded(TextEncoding::EucJp, longText) << longText << true;
    QTest::newRow("EUC-JP C1 control") << TextEncoding::EucJp << hex("85") << QStringLiteral("\u0085") << false;
    // ISO-2022-JP switches between kanji and ASCII by escapes, so the state has to be carried from
    // one piece to the next along with any half character. The text ends in kanji, and the escape
    // back to ASCII is added here.
    QTest::newRow("ISO-2022-JP across pieces") << TextEncoding::Iso2022Jp
                                               << encoded(TextEncoding::Iso2022Jp, longText) + "\x1B(B" << longText << true;
}

// The check behind every save: the bytes decoded in pieces, as the whole
// would decode.
void TestDocumentFile::comparesDecodedBytes()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, same);
    // One function compares while it decodes; the lines after it decode everything at once and
    // compare then. Both have to give the table's answer, so the two can't drift apart.
    QCOMPARE(decodesStrictlyTo(encoding, bytes, text), same);
    QString whole;
    // The && matters: after a failed decoding, the contents of `whole` say nothing.
    QCOMPARE(decodeStrictly(encoding, bytes, &whole) && whole == text, same);
}

void TestDocumentFile::savesCharactersThatComeBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileFormat>("format");
    QTest::addColumn<QByteArray>("bytes");

    const FileFormat eucJp{TextEncoding::EucJp, false, LineBreak::Lf};
    const FileFormat iso2022Jp{TextEncoding::Iso2022Jp, false, LineBreak::Lf};
    // Characters from the vendor rows of Shift_JIS, each by the one code that reads back as
    // itself.
    QTest::newRow("NEC and IBM characters in Shift_JIS") << QStringLiteral("①髙№\n") << shiftJis(LineBreak::Lf)
                                                         << hex("8740 fbfc 8782 0a");
    QTest::newRow("NEC row in EUC-JP") << QStringLiteral("①№") << eucJp << hex("ada1 ade2");
    // These two need three bytes each, beginning with 8F.
    QTest::newRow("JIS X 0212 in EUC-JP") << QStringLiteral("丂˘") << eucJp << hex("8fb0a1 8fa2af");
    // JIS Roman has the yen sign and the overline where ASCII has the backslash and the tilde. So
    // 5C and 7E follow one escape, and after the escape to ASCII 5C is a backslash.
    QTest::newRow("JIS Roman in ISO-2022-JP") << QStringLiteral("¥‾\\") << iso2022Jp << hex("1b284a 5c7e 1b2842 5c");
    // The bytes end with the escape back to ASCII. A file left in kanji mode would be refused when
    // opened again.
    QTest::newRow("NEC row in ISO-2022-JP") << QStringLiteral("①№") << iso2022Jp << hex("1b2442 2d21 2d62 1b2842");
}

// Text whose bytes read back as itself is saved as before.
void TestDocumentFile::savesCharactersThatComeBack()
{
    QFETCH(QString, text);
    QFETCH(FileFormat, format);
    QFETCH(QByteArray, bytes);

    const EncodeResult written = encodeDocument(text, format);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.bytes, bytes);
    // The encoding is named because texts this short could be detected as something else.
    const ReadResult read = decodeDocument(bytes, format.encoding);
    QVERIFY2(read.ok(), qPrintable(read.error));
    QCOMPARE(read.text, text);
}

// UTF-8 is left out: the three encodings here are the ones whose converters hold only part of
// Unicode.
void TestDocumentFile::everyCharacterSavedComesBack_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("Shift_JIS") << TextEncoding::ShiftJis;
    QTest::newRow("EUC-JP") << TextEncoding::EucJp;
    QTest::newRow("ISO-2022-JP") << TextEncoding::Iso2022Jp;
}

// Whatever the converters map one way, a character is saved only where its
// bytes read back as it.
void TestDocumentFile::everyCharacterSavedComesBack()
{
    QFETCH(TextEncoding, encoding);
    const FileFormat format{encoding, false, LineBreak::Lf};
    // As in the test of the EUC-JP codes, the count keeps the loop from passing with nothing
    // saved.
    int saved = 0;
    // Starts at the space, which leaves out CR and LF, as they would be taken for line breaks, and
    // the escape character of ISO-2022-JP. Ends with the last code that is a single UTF-16 unit.
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        // A paragraph separator is the editor's line break.
        if (QChar::isSurrogate(c) || c == 0x2029)
            continue;
        const QString text = QString::fromUcs4(&c, 1);
        const EncodeResult written = encodeDocument(text, format);
        // A refused character is not a fault here; reportsUnencodableCharacter looks at what the
        // user is told.
        if (!written.ok)
            continue;
        ++saved;
        const ReadResult read = decodeDocument(written.bytes, encoding);
        // The code is given in four hex digits, as most of these characters would be hard to make
        // out in a test log.
        QVERIFY2(read.ok() && read.text == text, qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
    }
    // JIS X 0208 at least, whatever else each encoding holds.
    QVERIFY2(saved > 7000, QByteArray::number(saved).constData());
}

void TestDocumentFile::documentLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");

    // The length is what the editor counts: UTF-16 units, with any line break as one. These rows
    // give the numbers that lengthLimit builds on.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("LF") << QStringLiteral("a\nb") << 3;
    // a, break, b, break: 4, though the string has 6 characters.
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << 4;
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << 3;
    QTest::newRow("4-byte character") << QStringLiteral("😀") << 2;
}

void TestDocumentFile::documentLength()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    // The :: reaches the function under test; without it the name would mean this slot.
    QCOMPARE(::documentLength(text), length);
}

void TestDocumentFile::writesNewFile()
{
    Folder folder;
    QVERIFY(folder.isValid());
    const QString path = folder.path("new.html");

    // The text has the editor's separator in it, as it would when saving from the window.
    const WriteResult result = writeDocumentFile(path, QStringLiteral("日本\u2029語"), shiftJis());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(folder.get("new.html"), hex("93fa967b 0d0a 8cea"));
    // Just the page itself: any temporary file used for the save has to be gone.
    QCOMPARE(folder.entries(), QStringList{"new.html"});

    const ReadResult read = readDocumentFile(path);
    // Written from U+2029 and read back as '\n', so the two forms of the text are not equal
    // although the page is the same.
    QCOMPARE(read.text, QStringLiteral("日本\n語"));
    QCOMPARE(read.format, shiftJis());
}

void TestDocumentFile::replacesLongerFile()
{
    Folder folder;
    QVERIFY(folder.isValid());
    // Far longer than the six bytes written over it. If the file were overwritten without being
    // cut, the rest of the old text would still follow.
    QVERIFY(folder.put("page.html", QByteArray(10000, 'x')));

    const WriteResult result = writeDocumentFile(folder.path("page.html"), QStringLiteral("short\n"), utf8(false, LineBreak::Lf));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(folder.get("page.html"), QByteArray("short\n"));
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

void TestDocumentFile::refusesMissingFolder()
{
    Folder folder;
    QVERIFY(folder.isValid());
    // The folder is not made for the user; the check at the end finds nothing new beside it
    // either.
    const QString path = folder.path("missing/page.html");

    const WriteResult result = writeDocumentFile(path, QStringLiteral("a"), shiftJis());
    QCOMPARE(result.status, WriteStatus::CannotOpen);
    QCOMPARE(result.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
    // The short message does not say which file it was about. The path is in the details.
    QVERIFY2(result.details.contains(QDir::toNativeSeparators(path)), qPrintable(result.details));
    QVERIFY(folder.entries().isEmpty());
}

void TestDocumentFile::refusesFolderTarget()
{
    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir().mkdir(folder.path("page.html")));
    // Something inside makes it possible to see that the folder was neither emptied nor replaced.
    QVERIFY(folder.put("page.html/inside.txt", "kept"));

    const WriteResult result = writeDocumentFile(folder.path("page.html"), QStringLiteral("a"), shiftJis());
    QCOMPARE(result.status, WriteStatus::NotRegularFile);
    QCOMPARE(result.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
    QVERIFY2(result.details.contains(QDir::toNativeSeparators(folder.path("page.html"))), qPrintable(result.details));
    // The target must still be a folder, with its file unchanged, after the refusal.
    QVERIFY(QFileInfo(folder.path("page.html")).isDir());
    QCOMPARE(folder.get("page.html/inside.txt"), QByteArray("kept"));
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

void TestDocumentFile::refusesFifoTarget()
{
    Folder folder;
    QVERIFY(folder.isValid());
    QCOMPARE(::mkfifo(QFile::encodeName(folder.path("pipe.html")).constData(), 0644), 0);

    // A rename over the pipe would put a plain file in its place.
    const WriteResult result = writeDocumentFile(folder.path("pipe.html"), QStringLiteral("a"), shiftJis());
    QCOMPARE(result.status, WriteStatus::NotRegularFile);
    QCOMPARE(result.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
    // The mode tells a pipe from a plain file, which the list of names alone would not.
    QVERIFY(S_ISFIFO(folder.mode("pipe.html")));
    QCOMPARE(folder.entries(), QStringList{"pipe.html"});
}

void TestDocumentFile::refusesFileItsOwnerMayNotWrite_data()
{
    // Octal modes as ints; the cast to mode_t follows where they are used.
    QTest::addColumn<int>("mode");
    QTest::newRow("0444") << 0444;
    QTest::newRow("0400") << 0400;
    QTest::newRow("0555") << 0555;
    // Others may write it, but not its owner: still read-only.
    QTest::newRow("0466") << 0466;
}

// Whoever runs the program, root included (as CI does): the file is kept
// as it was and the user is told it is read-only.
void TestDocumentFile::refusesFileItsOwnerMayNotWrite()
{
    QFETCH(int, mode);
    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.put("page.html", "old"));
    // Set after the file was written, as put() could not open it for writing as an ordinary user
    // afterwards.
    QCOMPARE(::chmod(QFile::encodeName(folder.path("page.html")).constData(), mode_t(mode)), 0);

    const WriteResult result = writeDocumentFile(folder.path("page.html"), QStringLiteral("new"), shiftJis());
    // The answer has to come from the owner's permission bits. Trying to open the file would
    // succeed for root, and renaming a new file over it asks only for rights in the folder.
    QCOMPARE(result.status, WriteStatus::ReadOnly);
    QCOMPARE(result.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
    QVERIFY2(result.details.contains(QDir::toNativeSeparators(folder.path("page.html"))), qPrintable(result.details));
    QCOMPARE(folder.get("page.html"), QByteArray("old"));
    // The mask drops the file type, which mode() returns along with the permissions.
    QCOMPARE(int(folder.mode("page.html") & 07777), mode);
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

// No temporary file can go beside it, so the file is written in place; it
// keeps its mode and nothing else appears in the folder.
void TestDocumentFile::writesInPlaceInReadOnlyFolder()
{
    Folder folder;
    QVERIFY(folder.isValid());
    // Longer than the five or so bytes that replace it, so a write in place that does not shorten
    // the file would show.
    QVERIFY(folder.put("page.html", QByteArray(5000, 'x')));
    const QByteArray file = QFile::encodeName(folder.path("page.html"));
    const QByteArray dir = QFile::encodeName(folder.path(QString()));
    // Any user may write the file itself, so the folder is the only thing in the way.
    QCOMPARE(::chmod(file.constData(), 0666), 0);
    QVERIFY(OrdinaryUser::openWayTo(folder.path(QString())));
    // Without write permission in the folder no entry can be added or renamed, which rules out a
    // temporary file beside the page. The way has to be opened before this.
    QCOMPARE(::chmod(dir.constData(), 0555), 0);

    WriteResult result;
    {
        const OrdinaryUser user;
        QVERIFY(user.isActive());
        result = writeDocumentFile(folder.path("page.html"), QStringLiteral("日本\n"), shiftJis());
    }
    // Given back before the checks, so that a failing one does not leave a folder that can't be
    // removed.
    QCOMPARE(::chmod(dir.constData(), 0755), 0);
    QVERIFY2(result.ok(), qPrintable(result.error + result.details));
    QCOMPARE(folder.get("page.html"), hex("93fa967b 0d0a"));
    // 0666 shows that the file is still the same one; a new file would normally lose some of these
    // bits to the umask.
    QCOMPARE(int(folder.mode("page.html") & 07777), 0666);
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

// A write in place that fails part way puts the old bytes back, also when
// the disk would not take them again either: the longer file's room is
// taken before any old byte is overwritten.
void TestDocumentFile::putsOldBytesBackWhenWritingInPlaceFails_data()
{
    // A line is 12 bytes long, so the old file has 1200 bytes in one row and 96000 in the other,
    // on either side of the limit of 65536.
    QTest::addColumn<int>("oldLines");
    QTest::newRow("old file within the limit") << 100;
    QTest::newRow("old file beyond the limit") << 8000;
}

void TestDocumentFile::putsOldBytesBackWhenWritingInPlaceFails()
{
    QFETCH(int, oldLines);
    Folder folder;
    QVERIFY(folder.isValid());
    const QByteArray old = QByteArray("<p>old</p>\r\n").repeated(oldLines);
    QVERIFY(folder.put("page.html", old));
    const QByteArray file = QFile::encodeName(folder.path("page.html"));
    const QByteArray dir = QFile::encodeName(folder.path(QString()));
    QCOMPARE(::chmod(file.constData(), 0666), 0);
    QVERIFY(OrdinaryUser::openWayTo(folder.path(QString())));
    // Closes the folder as in the test before, so that the save has to write in place.
    QCOMPARE(::chmod(dir.constData(), 0555), 0);

    WriteResult result;
    {
        const OrdinaryUser user;
        QVERIFY(user.isActive());
        // Made after the user and so released before it, when the block ends. A limit on the file
        // size stands in for a full disk: writing stops part way.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isActive());
        // 20000 lines of 12 bytes with CR LF are 240000 bytes, well over the limit whichever old
        // file it is.
        result = writeDocumentFile(folder.path("page.html"), QStringLiteral("<p>new</p>\n").repeated(20000), shiftJis());
    }
    QCOMPARE(::chmod(dir.constData(), 0755), 0);
    QCOMPARE(result.status, WriteStatus::WriteFailed);
    QCOMPARE(result.error, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
    QVERIFY2(result.details.contains(QDir::toNativeSeparators(folder.path("page.html"))), qPrintable(result.details));
    // The details have to end by saying that the old contents are back, which the comparison below
    // confirms for the file itself.
    QVERIFY2(result.details.endsWith(QStringLiteral("元の内容に戻しました。")), qPrintable(result.details));
    // The system's reason, not a short count taken for success.
    QVERIFY2(!result.details.contains(QStringLiteral("Unknown error")), qPrintable(result.details));
    // Every byte counts here, also in the row whose file is larger than the limit allows to be
    // written.
    QCOMPARE(folder.get("page.html"), old);
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

void TestDocumentFile::writesThroughSymbolicLink_data()
{
    QTest::addColumn<QStringList>("links");   // each link points to the next name, the last to the file
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetExists");

    // The links hold bare names, so they are resolved from the folder the link is in and not from
    // the current one.
    QTest::newRow("relative link") << QStringList{"link.html"} << "real.html" << true;
    QTest::newRow("link into a subfolder") << QStringList{"link.html"} << "sub/real.html" << true;
    QTest::newRow("chain of links") << QStringList{"link.html", "middle.html"} << "real.html" << true;
    // The file the link names does not exist yet. The save has to create it there and not put it
    // in place of the link.
    QTest::newRow("dangling link") << QStringList{"link.html"} << "real.html" << false;
}

void TestDocumentFile::writesThroughSymbolicLink()
{
    QFETCH(QStringList, links);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);

    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir().mkdir(folder.path("sub")));
    if (targetExists)
        QVERIFY(folder.put(target, "old contents"));
    // For the chain, link.html gets middle.html as its target and middle.html gets real.html. A
    // link can be made before the thing it points to, so the order does not matter.
    for (int i = 0; i < links.size(); ++i) {
        const QString pointsTo = i + 1 < links.size() ? links[i + 1] : target;
        QCOMPARE(::symlink(QFile::encodeName(pointsTo).constData(), QFile::encodeName(folder.path(links[i])).constData()), 0);
    }

    const WriteResult result = writeDocumentFile(folder.path(links.first()), QStringLiteral("new\n"), shiftJis());
    QVERIFY2(result.ok(), qPrintable(result.error));
    // Looks at the target by its own name, since reading through the link would also succeed if
    // the link had become a file.
    QCOMPARE(folder.get(target), QByteArray("new\r\n"));
    // Each link in the chain has to remain a link, the middle one included. Renaming a new file
    // over the first would have cut the chain.
    for (const QString& link : links)
        QVERIFY2(S_ISLNK(folder.mode(link)), qPrintable(link));
}

void TestDocumentFile::keepsPermissions_data()
{
    QTest::addColumn<int>("mode");
    // These modes differ from what a new file usually gets, so one that is saved by way of a new
    // file has to have them carried over.
    QTest::newRow("0640") << 0640;
    QTest::newRow("0604") << 0604;
    QTest::newRow("0755") << 0755;
}

void TestDocumentFile::keepsPermissions()
{
    QFETCH(int, mode);

    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.put("page.html", "old"));
    // chmod() is not subject to the umask, so the file gets exactly the mode in the table.
    QCOMPARE(::chmod(QFile::encodeName(folder.path("page.html")).constData(), mode_t(mode)), 0);

    const WriteResult result = writeDocumentFile(folder.path("page.html"), QStringLiteral("new"), shiftJis());
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(folder.get("page.html"), QByteArray("new"));
    QCOMPARE(int(folder.mode("page.html") & 07777), mode);
}

void TestDocumentFile::keepsOldFileWhenWriteFails()
{
    Folder folder;
    QVERIFY(folder.isValid());
    const QByteArray old = QByteArray("<p>old</p>\r\n").repeated(100);
    // 1200 bytes, within the limit. The new text comes to 240000, so only the new one can fail.
    QVERIFY(folder.put("page.html", old));
    const QString text = QStringLiteral("<p>new</p>\n").repeated(20000);

    WriteResult result;
    {
        // The folder may be written here, unlike in the tests that write in place, so the new
        // bytes need not touch the old file.
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isActive());
        result = writeDocumentFile(folder.path("page.html"), text, shiftJis());
    }
    // Either status will do: buffered bytes may hit the limit while they are written or only when
    // the save is finished.
    QVERIFY2(result.status == WriteStatus::WriteFailed || result.status == WriteStatus::CommitFailed, qPrintable(result.error));
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(folder.path("page.html"))), qPrintable(result.error));
    QCOMPARE(folder.get("page.html"), old);
    // A failed save must not leave its unfinished temporary file beside the page.
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

// Another program renames its own file over the page again and again while
// pelto writes it: the page is always one whole file, pelto's or theirs,
// never a mixture. The save renames its temporary file over the page, so
// whichever rename comes last wins; nothing is ever written into a file in
// place, where the other's bytes would show through.
void TestDocumentFile::replacedWhileWritten()
{
    Folder folder;
    QVERIFY(folder.isValid());
    const QString page = folder.path("page.html");
    const QString text = QStringLiteral("<p>ours</p>\n").repeated(20000);
    // The same lines as in `text`, but as bytes with CR LF, since that is what the save writes.
    // The two sides differ in line length, 13 and 23 bytes, so a mixture or a cut file can match
    // neither.
    const QByteArray ours = QByteArray("<p>ours</p>\r\n").repeated(20000);
    const QByteArray theirs = QByteArray("<p>theirs, longer</p>\r\n").repeated(20000);
    QVERIFY(folder.put("page.html", theirs));

    // Both are used by the two threads at once, so they are atomic.
    std::atomic_bool done { false };
    std::atomic_int renames { 0 };
    std::thread other([&] {
        const QByteArray temporary = QFile::encodeName(folder.path("theirs.tmp"));
        const QByteArray target = QFile::encodeName(page);
        while (!done) {
            QFile file(QString::fromLocal8Bit(temporary));
            // When the file can't be written the thread just ends; a run in which it renamed
            // nothing is caught by the check on `renames`.
            if (!file.open(QIODevice::WriteOnly) || file.write(theirs) != theirs.size())
                return;
            // Closing brings the last buffered bytes into the file. Renamed before that, the page
            // could be seen incomplete, and the fault would be the test's own.
            file.close();
            if (std::rename(temporary.constData(), target.constData()) == 0)
                ++renames;
        }
    });
    // Many rounds, because where the other rename falls within a save is left to chance.
    for (int i = 0; i < 200; ++i) {
        const WriteResult result = writeDocumentFile(page, text, shiftJis());
        if (!result.ok()) {
            // QFAIL returns from the test, and a std::thread destroyed before it is joined ends
            // the whole program. So the other thread is told to stop and waited for first.
            done = true;
            other.join();
            QFAIL(qPrintable(result.error + result.details));
        }
        QVERIFY(result.written.exists);
        // Read while the other thread goes on. A rename swaps the whole file at once, so either
        // version is right here, but nothing in between.
        const QByteArray now = folder.get("page.html");
        if (now != ours && now != theirs) {
            done = true;
            other.join();
            QFAIL(qPrintable(QStringLiteral("a mixture of %1 bytes").arg(now.size())));
        }
    }
    done = true;
    other.join();
    // Without a single rename by the other side, the loop has shown nothing about the two meeting.
    QVERIFY(renames > 0);
    const QByteArray last = folder.get("page.html");
    QVERIFY(last == ours || last == theirs);
    // What the save says it wrote tells its file from theirs.
    const DiskRecord written = writeDocumentFile(page, text, shiftJis()).written;
    // The other thread has ended, so nothing can come between this save and the look at the disk.
    QVERIFY(sameContents(written, recordFile(page)));
    // The counterpart: a record of the other program's bytes must not pass for the file just
    // saved.
    QVERIFY(!sameContents(recordOfBytes(theirs), recordFile(page)));
    QCOMPARE(folder.entries(), QStringList { "page.html" });
}

void TestDocumentFile::writesNothingWhenUnencodable()
{
    Folder folder;
    QVERIFY(folder.isValid());
    QVERIFY(folder.put("page.html", "old"));

    // The first character could be saved and the second not. The whole text has to be encoded
    // before the file is opened, or the old page would be lost.
    const WriteResult over = writeDocumentFile(folder.path("page.html"), QStringLiteral("a😀"), shiftJis());
    QCOMPARE(over.status, WriteStatus::Unencodable);
    QVERIFY2(over.error.contains("U+1F600"), qPrintable(over.error));
    QCOMPARE(folder.get("page.html"), QByteArray("old"));

    // The same for a new name: not even an empty file may appear.
    const WriteResult fresh = writeDocumentFile(folder.path("new.html"), QStringLiteral("a😀"), shiftJis());
    QCOMPARE(fresh.status, WriteStatus::Unencodable);
    QCOMPARE(folder.entries(), QStringList{"page.html"});
}

// Makes the main() that runs the slots above. The .moc file is included because the class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestDocumentFile)
#include "tst_document_file.moc"
