/*
 * Writes a RecoveryCopy as bytes, reads one back, and tells whether the process named in it still
 * runs. The writer and the reader share the first line and the name tables, so a change to either
 * must suit both. Reading goes from the first line through the JSON header to the text and gives
 * up at the first thing it can't accept. The process check rules out a dead or different process
 * step by step, and where a fact is unknown it leans towards "running".
 */
#include "rules/recovery_copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The line break belongs to the mark: the header starts right at Magic.size().
const QByteArray Magic("pelto recovery copy 1\n");

// Every encoding the file module knows, by the name it shows.
const TextEncoding KnownEncodings[] = {TextEncoding::ShiftJis, TextEncoding::EucJp,
                                       TextEncoding::Iso2022Jp, TextEncoding::Utf8};

struct LineBreakName {
    LineBreak lineBreak;
    const char* name;
};
// A line break without an entry here would be written with no "lineBreak" at all, and the reader
// refuses such a copy.
const LineBreakName LineBreakNames[] = {
    {LineBreak::CrLf, "CRLF"}, {LineBreak::Lf, "LF"}, {LineBreak::Cr, "CR"}, {LineBreak::Mixed, "MIXED"}};

#ifdef Q_OS_LINUX
// Empty when the file can't be read; isRunning() then skips the comparison of boots.
QString readBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll().trimmed());
}

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks
// since boot. The name in parentheses may hold spaces, so count after it.
qint64 readStartTicks(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    // The last parenthesis, because the name may hold some of its own: in "812 (a) b) S 1 ..." the
    // first would cut too early.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return 0;
    // Skipping ") " puts field 3 at index 0, so field 22 is at index 19.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields after the name start at field 3.
    return fields.size() > 19 ? fields.at(19).toLongLong() : 0;
}
#endif

} // namespace

ProcessIdentity currentProcess()
{
    ProcessIdentity self;
    self.pid = QCoreApplication::applicationPid();
#ifdef Q_OS_LINUX
    self.bootId = readBootId();
    self.startTicks = readStartTicks(self.pid);
#endif
    return self;
}

bool isRunning(const ProcessIdentity& process)
{
    // Zero and negative numbers must stop here: to kill() they mean groups of processes, not one.
    if (process.pid <= 0)
        return false;
#ifdef Q_OS_LINUX
    const QString boot = readBootId();
    if (!process.bootId.isEmpty() && !boot.isEmpty() && boot != process.bootId)
        return false;  // written before the last restart
#endif
#if defined(Q_OS_UNIX)
    // Signal 0 delivers nothing and only asks whether the process exists. Any error but ESRCH,
    // such as EPERM for another user's process, still means that it does.
    if (::kill(pid_t(process.pid), 0) != 0 && errno == ESRCH)
        return false;
#if defined(Q_OS_LINUX)
    if (process.startTicks != 0) {
        // 0 means the start time could not be read, which proves nothing, so the process counts as
        // running.
        const qint64 started = readStartTicks(process.pid);
        if (started != 0 && started != process.startTicks)
            return false;  // the number now belongs to another process
    }
#endif
    return true;
#elif defined(Q_OS_WIN)
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(process.pid));
    // A refusal still shows that a process with this number exists.
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so opening
    // it is not proof enough.
    const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return running;
#else
    return true;  // no way to tell: never offer another process's text
#endif
}

QByteArray formatRecoveryCopy(const RecoveryCopy& copy)
{
    QJsonObject header;
    header.insert(QStringLiteral("path"), copy.documentPath);
    header.insert(QStringLiteral("encoding"), encodingName(copy.format.encoding));
    header.insert(QStringLiteral("byteOrderMark"), copy.format.byteOrderMark);
    for (const LineBreakName& entry : LineBreakNames) {
        if (entry.lineBreak == copy.format.lineBreak)
            header.insert(QStringLiteral("lineBreak"), QLatin1String(entry.name));
    }
    // In UTC the written time doesn't depend on the zone of the machine that reads it.
    header.insert(QStringLiteral("time"), copy.time.toUTC().toString(Qt::ISODateWithMs));
    header.insert(QStringLiteral("pid"), copy.process.pid);
    header.insert(QStringLiteral("boot"), copy.process.bootId);
    header.insert(QStringLiteral("started"), copy.process.startTicks);
    if (copy.discarded)
        header.insert(QStringLiteral("discarded"), true);
    // The length is counted in these UTF-8 bytes, not in characters: "あ" counts 3.
    const QByteArray text = copy.text.toUtf8();
    // A copy cut short (a full disk, a copy of the folder that stopped) can
    // end at a character's edge and read as a shorter text: the length tells.
    header.insert(QStringLiteral("bytes"), qint64(text.size()));
    // Compact JSON holds no raw line break, and one inside a path is escaped, so the first '\n'
    // after the mark ends the header.
    return Magic + QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + text;
}

std::optional<RecoveryCopy> parseRecoveryCopy(const QByteArray& bytes)
{
    if (!bytes.startsWith(Magic))
        return std::nullopt;
    const qsizetype headerEnd = bytes.indexOf('\n', Magic.size());
    if (headerEnd < 0)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument json =
        QJsonDocument::fromJson(bytes.mid(Magic.size(), headerEnd - Magic.size()), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject header = json.object();

    RecoveryCopy copy;
    const QJsonValue path = header.value(QStringLiteral("path"));
    // An empty path passes, as it stands for a document without a file; a missing one does not.
    if (!path.isString())
        return std::nullopt;
    copy.documentPath = path.toString();

    const QString encoding = header.value(QStringLiteral("encoding")).toString();
    bool knownEncoding = false;
    for (const TextEncoding candidate : KnownEncodings) {
        if (encodingName(candidate) == encoding) {
            copy.format.encoding = candidate;
            knownEncoding = true;
        }
    }
    if (!knownEncoding)
        return std::nullopt;
    copy.format.byteOrderMark = header.value(QStringLiteral("byteOrderMark")).toBool();
    // A byte order mark is accepted with UTF-8 alone.
    if (copy.format.byteOrderMark && copy.format.encoding != TextEncoding::Utf8)
        return std::nullopt;

    const QString lineBreak = header.value(QStringLiteral("lineBreak")).toString();
    bool knownBreak = false;
    for (const LineBreakName& entry : LineBreakNames) {
        if (lineBreak == QLatin1String(entry.name)) {
            copy.format.lineBreak = entry.lineBreak;
            knownBreak = true;
        }
    }
    if (!knownBreak)
        return std::nullopt;

    copy.time = QDateTime::fromString(header.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    if (!copy.time.isValid())
        return std::nullopt;
    const QJsonValue pid = header.value(QStringLiteral("pid"));
    if (!pid.isDouble() || pid.toInteger() <= 0)
        return std::nullopt;
    copy.process.pid = pid.toInteger();
    // Missing values become empty, 0 and false; isRunning() takes the first two as unknown.
    copy.process.bootId = header.value(QStringLiteral("boot")).toString();
    copy.process.startTicks = header.value(QStringLiteral("started")).toInteger();
    copy.discarded = header.value(QStringLiteral("discarded")).toBool();
    // Copies written before the length was kept have none.
    const QJsonValue length = header.value(QStringLiteral("bytes"));
    // With the mark's 22 bytes and a header of 150, headerEnd is 172; a copy of 183 bytes then
    // holds 183 - 172 - 1 = 10 bytes of text. A length that is no whole number turns into -1,
    // which never matches.
    if (!length.isUndefined() && (!length.isDouble() || length.toInteger(-1) != bytes.size() - headerEnd - 1))
        return std::nullopt;

    // A mark at the start of the text is text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    copy.text = decoder(QByteArrayView(bytes).sliced(headerEnd + 1));
    // Errors are known only once the assignment above has run the decoder. Being stateless, it
    // also reports a character cut off at the end.
    if (decoder.hasError() || documentLength(copy.text) > MaxDocumentLength)
        return std::nullopt;
    return copy;
}
