#include "rules/folder_search.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A file's search or replacement gives up after this long, so that a pattern
// that backtracks endlessly neither holds a search nor the window's replacing.
constexpr qint64 FileBudgetMs = 1000;

// A line longer than this shows the stretch around its match.
constexpr int ShownLineLength = 200;

// Keeps up to a quarter of the stretch as context before the match: for column 300 in a line of
// 1000, the stretch starts at 250 and runs to 449.
QString shownLine(QStringView line, int column)
{
    if (line.size() <= ShownLineLength)
        return line.toString();
    const qsizetype from = qMax(0, column - ShownLineLength / 4);
    return QStringLiteral("…") + line.mid(from, ShownLineLength).toString() + QStringLiteral("…");
}

// Whether the folder's entries can be listed and reached.
bool mayEnter(const QString& folder)
{
#ifdef Q_OS_UNIX
    // The effective user's rights, as listing meets them (QFileInfo asks for
    // the real user's).
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), R_OK | X_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(folder).isReadable();
#endif
}

QString oneLine(QString message)
{
    return message.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QStringList listFiles(const QString& folder, const QString& patterns, const std::atomic_bool* stop)
{
    QStringList filters = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (filters.isEmpty())
        filters << QStringLiteral("*");
    QStringList files;
    if (!mayEnter(folder))
        return { QDir(folder).absolutePath() + QLatin1Char('/') };
    // Pipes, devices and links that lead nowhere are listed too, so that the
    // search names them (it never opens them); folders only to find those
    // it cannot enter, which it would otherwise pass by without a word.
    QDirIterator it(folder, filters, QDir::Files | QDir::System | QDir::AllDirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext() && !(stop && *stop)) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isDir())
            files << path;
        else if (!info.isSymLink() && !mayEnter(path))
            files << path + QLatin1Char('/');
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Walks the text once, only forwards, so `matches` must be in ascending order of start. Lines and
// columns count from 0, and a match over several lines is listed under the line it starts in.
QList<LineHit> lineHits(const QString& text, const QList<TextMatch>& matches)
{
    QList<LineHit> hits;
    hits.reserve(matches.size());
    int line = 0;
    qsizetype lineStart = 0;
    const auto breakFrom = [&text](qsizetype from) {
        const qsizetype at = text.indexOf(QLatin1Char('\n'), from);
        return at < 0 ? text.size() : at;
    };
    qsizetype lineEnd = breakFrom(0);
    for (const TextMatch& match : matches) {
        while (match.start > lineEnd) {
            ++line;
            lineStart = lineEnd + 1;
            lineEnd = breakFrom(lineStart);
        }
        const int column = int(match.start - lineStart);
        hits.append({ line, column, int(match.length),
                      shownLine(QStringView(text).mid(lineStart, lineEnd - lineStart), column) });
    }
    return hits;
}

FileHits searchText(const QString& path, const QString& text, const FileFormat& format, const SearchPattern& pattern)
{
    FileHits result;
    result.path = path;
    result.format = format;
    result.textHash = qHash(text);
    SearchOutcome outcome = SearchOutcome::Done;
    const QList<TextMatch> matches = pattern.all(text, 0, text.size(), &outcome, FileBudgetMs);
    result.tooSlow = outcome == SearchOutcome::TooSlow;
    result.hits = lineHits(text, matches);
    return result;
}

FileHits searchFile(const QString& path, const SearchPattern& pattern)
{
    if (path.endsWith(QLatin1Char('/'))) {
        FileHits result;
        result.path = path;
        result.error = QStringLiteral("フォルダーを読めません。");
        return result;
    }
    const ReadResult read = readDocumentFile(path);
    if (!read.ok()) {
        FileHits result;
        result.path = path;
        result.error = oneLine(read.error);
        return result;
    }
    return searchText(path, read.text, read.format, pattern);
}

ReplaceOutcome replaceInFile(const FileHits& searched, const SearchPattern& pattern, const QString& replacement)
{
    ReplaceOutcome outcome;
    const ReadResult read = readDocumentFile(searched.path, searched.format.encoding);
    // A file decodes faithfully or not at all, so the same text in the same
    // format means the same bytes: whatever else changed (its time) is no change.
    if (!read.ok() || read.format != searched.format || qHash(read.text) != searched.textHash) {
        outcome.reason = changedSinceSearchText();
        return outcome;
    }
    SearchOutcome found = SearchOutcome::Done;
    const QList<TextMatch> matches =
        pattern.all(read.text, 0, read.text.size(), &found, FileBudgetMs, pattern.options().regex);
    if (found == SearchOutcome::TooSlow) {
        outcome.reason = searchTooSlowText();
        return outcome;
    }
    const QString text = replaceMatches(read.text, matches, replacement, pattern.options().regex);
    if (documentLength(text) > MaxDocumentLength) {
        outcome.reason = QStringLiteral("置換すると%1文字を超えます。").arg(MaxDocumentLength);
        return outcome;
    }
    const WriteResult written = writeDocumentFile(searched.path, text, read.format);
    if (!written.ok()) {
        outcome.reason = oneLine(written.error);
        outcome.writeFailed = written.status == WriteStatus::WriteFailed || written.status == WriteStatus::CommitFailed;
        // Written in place, the file says whether its old bytes came back:
        // the reason the system gave and that, after the path.
        if (outcome.writeFailed && !written.details.isEmpty())
            outcome.reason += QLatin1Char(' ') + oneLine(written.details.section(QLatin1Char('\n'), 1));
        return outcome;
    }
    outcome.written = true;
    outcome.replaced = int(matches.size());
    return outcome;
}

QString changedSinceSearchText()
{
    return QStringLiteral("検索の後で変更されています。");
}

QString stoppedAfterWriteFailureText()
{
    return QStringLiteral("前のファイルに書き込めなかったため、置換を中止しました。");
}
