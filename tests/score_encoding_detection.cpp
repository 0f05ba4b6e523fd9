// Scores encoding detection on a corpus (scripts/score_encoding_detection.sh
// builds one) for pelto and for the detectors installed here, nkf --guess and
// uchardet, and prints one table:
//   score_encoding_detection CORPUS_DIR [-misses]
// CORPUS_DIR/corpus.tsv lists each file with its encoding and kind of sample.
// -misses lists every file pelto reads wrongly, with what it read.
#include "rules/document_file.h"
#include "rules/encoding_detection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// One row of the corpus list. The path in `file` is also the key under which a detector's guess is
// looked up, so both must be the same string.
struct Sample {
    QString file;
    QString encoding;  // as corpus.tsv names it
    QString kind;
};

// The other detectors' names for the four encodings; anything else is a miss.
QString canonicalName(QString guess)
{
    // Upper case makes the comparisons ignore case: "shift_jis" and "Shift_JIS" both end as
    // "Shift_JIS", the spelling the scores are compared with.
    guess = guess.trimmed().toUpper();
    if (guess == u"SHIFT_JIS" || guess == u"CP932" || guess == u"WINDOWS-31J")
        return QStringLiteral("Shift_JIS");
    if (guess == u"EUC-JP" || guess == u"EUCJP-MS" || guess == u"CP51932")
        return QStringLiteral("EUC-JP");
    if (guess == u"ISO-2022-JP")
        return QStringLiteral("ISO-2022-JP");
    if (guess == u"UTF-8")
        return QStringLiteral("UTF-8");
    return guess;
}

QString pelto(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(unreadable)");
    const Detection detected = detectEncoding(file.readAll());
    // The name is compared with the corpus as it stands, without canonicalName(), so both must
    // spell it alike. The bracketed answers match no encoding and count as misses.
    return detected.decoded ? encodingName(detected.encoding) : QStringLiteral("(none)");
}

// Runs `program` over the files in batches; it prints "FILE: GUESS [extra]" per file.
QMap<QString, QString> guesses(const QString& program, const QStringList& options, const QStringList& paths)
{
    QMap<QString, QString> result;
    // Keeps each command line to a bounded number of paths: 450 files make three runs, of 200, 200
    // and 50.
    constexpr qsizetype Batch = 200;
    for (qsizetype start = 0; start < paths.size(); start += Batch) {
        QProcess process;
        process.start(program, options + paths.mid(start, Batch));
        // -1 waits without a time limit; the output is collected meanwhile and read in one go
        // afterwards.
        process.waitForFinished(-1);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The last ": " is the one before the guess, so a path holding ": " itself stays
            // whole: "a: b.txt: UTF-8" gives "a: b.txt" and "UTF-8". A line without it adds no
            // entry, and its file then counts as a miss.
            const qsizetype colon = line.lastIndexOf(QLatin1String(": "));
            if (colon < 0)
                continue;
            // nkf adds the line breaks it saw: "Shift_JIS (LF)".
            result.insert(line.left(colon), canonicalName(line.mid(colon + 2).section(QLatin1Char(' '), 0, 0)));
        }
    }
    return result;
}

// One table row's worth of answers. A path missing from `guessed` reads as an empty string, which
// equals no encoding name.
struct Score {
    QString detector;
    QMap<QString, QString> guessed;  // path: encoding
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: score_encoding_detection CORPUS_DIR [-misses]\n");
        return 2;
    }
    const QDir corpus(arguments[1]);
    // Found anywhere among the arguments, but the first one is taken as the folder, so the option
    // has to follow it.
    const bool listMisses = arguments.contains(QLatin1String("-misses"));

    QFile list(corpus.filePath(QStringLiteral("corpus.tsv")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "no corpus.tsv in %s\n", qPrintable(corpus.path()));
        return 2;
    }
    QList<Sample> samples;
    QStringList paths;
    QStringList kinds;
    while (!list.atEnd()) {
        const QStringList fields = QString::fromUtf8(list.readLine()).trimmed().split(QLatin1Char('\t'));
        // Skips blank and malformed rows. Trimming comes before the split, so a row whose last
        // field is empty loses its final tab, has two fields and is skipped too.
        if (fields.size() != 3)
            continue;
        samples.append({corpus.filePath(fields[0]), fields[1], fields[2]});
        // The programs print back the path they were given, so they get exactly the string the
        // samples are looked up by.
        paths.append(samples.last().file);
        // Kinds keep the order of their first appearance, which becomes the order of their
        // columns.
        if (!kinds.contains(fields[2]))
            kinds.append(fields[2]);
    }

    QList<Score> scores;
    Score own{QStringLiteral("pelto"), {}};
    for (const Sample& sample : samples)
        own.guessed.insert(sample.file, pelto(sample.file));
    // Appending copies the score, so `own` must be filled before this; it is used again for the
    // list of misses.
    scores.append(own);
    const struct {
        const char* label;
        const char* program;
        QStringList options;
    } others[] = {{"nkf --guess", "nkf", {QStringLiteral("--guess")}}, {"uchardet", "uchardet", {}}};
    for (const auto& other : others) {
        // A program that is not found gets a notice ahead of the table and no row, rather than a
        // row of misses.
        if (QStandardPaths::findExecutable(QString::fromLatin1(other.program)).isEmpty()) {
            std::printf("%s is not installed: left out\n", other.program);
            continue;
        }
        scores.append({QString::fromLatin1(other.label), guesses(QString::fromLatin1(other.program), other.options, paths)});
    }

    const QStringList encodings{QStringLiteral("Shift_JIS"), QStringLiteral("EUC-JP"), QStringLiteral("ISO-2022-JP"),
                                QStringLiteral("UTF-8")};
    // Gives "correct/all" for the samples `which` accepts: three right out of four is "3/4", and
    // no accepted samples give "0/0", as nothing is divided.
    const auto count = [&samples](const Score& score, const std::function<bool(const Sample&)>& which) {
        qsizetype correct = 0;
        qsizetype all = 0;
        for (const Sample& sample : samples) {
            if (!which(sample))
                continue;
            ++all;
            correct += score.guessed.value(sample.file) == sample.encoding;
        }
        return QStringLiteral("%1/%2").arg(correct).arg(all);
    };

    QTextStream out(stdout);
    out << samples.size() << " files\n\n| detector | correct | Shift_JIS read as another |";
    for (const QString& encoding : encodings)
        out << ' ' << encoding << " |";
    for (const QString& kind : kinds)
        out << ' ' << kind << " |";
    // Three separators for the fixed columns, then one per encoding and kind: with two kinds, 4 +
    // 2 = 6 more. The headings, this line and the rows must change together.
    out << "\n| --- | --- | --- |" << QString(QStringLiteral(" --- |")).repeated(encodings.size() + kinds.size()) << '\n';
    for (const Score& score : scores) {
        // Counts Shift_JIS samples with any other answer, an absent one included.
        qsizetype flips = 0;
        for (const Sample& sample : samples)
            flips += sample.encoding == u"Shift_JIS" && score.guessed.value(sample.file) != sample.encoding;
        // Drops the total, "7/9" becoming "7", since the number of files already stands above the
        // table.
        out << "| " << score.detector << " | " << count(score, [](const Sample&) { return true; }).section(QLatin1Char('/'), 0, 0)
            << " | " << flips << " |";
        for (const QString& encoding : encodings)
            out << ' ' << count(score, [&encoding](const Sample& s) { return s.encoding == encoding; }) << " |";
        for (const QString& kind : kinds)
            out << ' ' << count(score, [&kind](const Sample& s) { return s.kind == kind; }) << " |";
        out << '\n';
    }
    if (listMisses) {
        out << "\npelto's misses:\n";
        for (const Sample& sample : samples) {
            // Paths are shown relative to the corpus folder, though the lookup needs the joined
            // path.
            const QString guessed = own.guessed.value(sample.file);
            if (guessed != sample.encoding)
                out << corpus.relativeFilePath(sample.file) << ": " << guessed << '\n';
        }
    }
    return 0;
}
