// The command line: the document argument from a raw command line (as
// Windows hands it over) and the parsed arguments elsewhere.
#include "rules/command_line.h"

#include <QTest>

// Both tests are table-driven: Qt Test runs the slot ending in _data first, then calls the slot of
// the same name once for each row, so the two names must stay matched.
class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawCommandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("argument");
        QTest::newRow("quoted program, quoted argument with blanks")
            << "\"C:\\Program Files\\pelto.exe\" \"C:\\my site\\index.html\"" << "C:\\my site\\index.html";
        QTest::newRow("further words ignored") << "pelto.exe a.html b.html" << "a.html";
        // One blank ends the program name and the argument starts right behind it, so a second
        // blank ends an argument that is still empty.
        QTest::newRow("two blanks give nothing") << "pelto.exe  a.html" << "";
        // Without quotes the first blank ends the program, here after C:\My, and the next word,
        // Tools\pelto.exe, is taken for the argument.
        QTest::newRow("unquoted program with blank") << "C:\\My Tools\\pelto.exe a.html" << "Tools\\pelto.exe";
        QTest::newRow("no argument") << "pelto.exe" << "";
        QTest::newRow("quoted program alone") << "\"C:\\pelto.exe\"" << "";
        QTest::newRow("quoted program, plain argument") << "\"C:\\pelto.exe\" x.htm y" << "x.htm";
        QTest::newRow("tab is no separator") << "pelto.exe a\tb.html" << "a\tb.html";
        QTest::newRow("argument quote never closed") << "pelto.exe \"my file.html" << "my file.html";
        // With its quote left open the whole line counts as the program and nothing remains for
        // the argument. An open quote around the argument, as in the row above, still gives the
        // text up to the end.
        QTest::newRow("program quote never closed") << "\"C:\\pelto.exe a.html" << "";
        QTest::newRow("empty quoted argument") << "pelto.exe \"\" b" << "";
    }

    void rawCommandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, argument);
        QCOMPARE(documentArgumentFromRawCommandLine(commandLine), argument);
    }

    // Values streamed into a row must follow the order of the columns. exitNow is what
    // parseCommandLine reports, withoutWindow what answersWithoutWindow says of the same
    // arguments.
    void parsedArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("exitNow");
        QTest::addColumn<bool>("withoutWindow");
        QTest::newRow("none") << QStringList{"pelto"} << "" << false << false;
        QTest::newRow("file") << QStringList{"pelto", "a.html"} << "a.html" << false << false;
        QTest::newRow("only the first counts") << QStringList{"pelto", "a.html", "b.html"} << "a.html" << false << false;
        QTest::newRow("option-like name after --") << QStringList{"pelto", "--", "-x.html"} << "-x.html" << false << false;
        QTest::newRow("--version after --") << QStringList{"pelto", "--", "--version"} << "--version" << false << false;
        QTest::newRow("version") << QStringList{"pelto", "--version"} << "" << true << true;
        QTest::newRow("help") << QStringList{"pelto", "--help"} << "" << true << true;
        // An option behind the file still counts, and the document comes back empty although
        // a.html was given.
        QTest::newRow("version and a file") << QStringList{"pelto", "a.html", "-v"} << "" << true << true;
        // An unknown option also ends the run, but answersWithoutWindow stays false for it, so the
        // two results cannot be derived from each other.
        QTest::newRow("unknown option") << QStringList{"pelto", "--frobnicate"} << "" << true << false;
        // Left for QApplication, which takes its own options first.
        QTest::newRow("Qt's own option") << QStringList{"pelto", "-platform", "offscreen", "--version"} << ""
                                         << true << false;
    }

    void parsedArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, document);
        QFETCH(bool, exitNow);
        QFETCH(bool, withoutWindow);
        QCOMPARE(answersWithoutWindow(arguments), withoutWindow);
        const CommandLine parsed = parseCommandLine(arguments);
        QCOMPARE(parsed.exitNow, exitNow);
        QCOMPARE(parsed.documentArgument, document);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
