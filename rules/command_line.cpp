/*
 * Finds the document to open, either in a raw command line or in an argument list, and answers the
 * help and version options. The raw-line function works on its own with plain string searches. The
 * two list functions describe their options through describeArguments, so they accept the same
 * ones: answersWithoutWindow only looks, while parseCommandLine prints and tells the caller
 * through exitNow to stop.
 */
#include "rules/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// Hand-written, not QCoreApplication::arguments(): Windows splits the line by
// its own rules (backslashes before quotes, quotes inside words), which give
// another argument than this rule for the same line.
QString documentArgumentFromRawCommandLine(const QString& commandLine)
{
    const QChar quote = QLatin1Char('"');
    const QChar blank = QLatin1Char(' ');

    QString rest;
    if (commandLine.startsWith(quote)) {
        const qsizetype closing = commandLine.indexOf(quote, 1);
        if (closing < 0)
            return {};  // the program's path is never closed: no argument
        // Drops the closing quote and the one character behind it. For "p.exe" "a b.html" c, both
        // names in quotes, the rest starts at the second name's quote, its closing quote is at 9,
        // and the 8 characters between are the argument.
        rest = commandLine.mid(closing + 1);
        if (!rest.isEmpty())
            rest.remove(0, 1);
    } else {
        const qsizetype firstBlank = commandLine.indexOf(blank);
        if (firstBlank < 0)
            return {};
        rest = commandLine.mid(firstBlank + 1);
    }

    if (rest.startsWith(quote)) {
        // An unclosed quote takes the rest of the line.
        const qsizetype closing = rest.indexOf(quote, 1);
        return closing < 0 ? rest.mid(1) : rest.mid(1, closing - 1);
    }
    const qsizetype blankAt = rest.indexOf(blank);
    return blankAt < 0 ? rest : rest.left(blankAt);
}

namespace {

void describeArguments(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("pelto: html タグ を簡単に使える エディタ"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("開く HTML ファイル (use -- before a name that starts with -)"),
                                 QStringLiteral("[file]"));
}

} // namespace

bool answersWithoutWindow(const QStringList& arguments)
{
    QCommandLineParser parser;
    describeArguments(parser);
    // parse() fails on an option not described above, so a line that also holds one of Qt's own
    // options gives false here.
    return parser.parse(arguments)
        && (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")));
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    describeArguments(parser);

    CommandLine result;
    // parse() only reports a failure, where process() would end the program itself; the caller
    // keeps control of the exit.
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n%s", qPrintable(parser.errorText()),
                     qPrintable(parser.helpText()));
        result.exitNow = true;
        // Only a usage error sets a code; help and version leave it at 0.
        result.exitCode = 2;
        return result;
    }
    // Tested before the version, so help wins when both are given.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        result.exitNow = true;
        return result;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        result.exitNow = true;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        result.documentArgument = files.first();  // later ones are ignored
    return result;
}
