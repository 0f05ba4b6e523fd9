// The raw command-line rule, on the input as a whole line and on lines built
// from its first three lines (program path, argument, whatever follows).
#include "fuzz_support.h"
#include "rules/command_line.h"

namespace {

const QChar Quote = QLatin1Char('"');
const QChar Blank = QLatin1Char(' ');

void checkAnyLine(const QString& line)
{
    const QString argument = documentArgumentFromRawCommandLine(line);
    check(line.contains(argument), "the argument is a piece of the line", {line, argument});
    // Quoted, it holds no quote; bare, it holds no blank.
    check(!(argument.contains(Quote) && argument.contains(Blank)),
          "no quote and blank together", {line, argument});
    check(!argument.startsWith(Quote), "no opening quote kept", {line, argument});
}

void expectArgument(const QString& line, const QString& expected)
{
    const QString argument = documentArgumentFromRawCommandLine(line);
    check(argument == expected, "the argument as it was written", {line, argument, expected});
}

QString without(QString text, QChar c)
{
    return text.remove(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = inputText(data, size);
    checkAnyLine(text);

    const QStringList fields = inputFields(text, 3);
    const QString program = without(fields[0], Quote);
    const QString quotable = without(fields[1], Quote);        // may hold blanks
    const QString word = without(quotable, Blank);             // a bare argument
    const QString barePath = without(program, Blank);
    const QString tail = fields[2].isEmpty() ? QString() : Blank + fields[2];

    const QString quotedPath = Quote + program + Quote;
    const QString quotedArgument = Quote + quotable + Quote;

    expectArgument(quotedPath, QString());
    expectArgument(quotedPath + Blank + quotedArgument + tail, quotable);
    expectArgument(barePath + Blank + quotedArgument + tail, quotable);
    if (!word.isEmpty()) {
        expectArgument(quotedPath + Blank + word + tail, word);
        expectArgument(barePath + Blank + word + tail, word);
    }
    if (!barePath.isEmpty())
        expectArgument(barePath, QString());
    return 0;
}
