#pragma once
#include <QString>
#include <QStringList>

// The document argument as found in a raw command line (the whole string the
// process received, its own path first): the text in quotes behind the
// program's path, or the first word behind it. Used where the platform hands
// over the raw line (Windows).
QString documentArgumentFromRawCommandLine(const QString& commandLine);

struct CommandLine {
    QString documentArgument;
    bool exitNow = false;  // --help or --version answered, or a usage error
    int exitCode = 0;
};

// Whether the arguments ask for the help or the version and nothing else
// (no option of Qt's own among them), which a program answers without any
// window, and so without a display.
bool answersWithoutWindow(const QStringList& arguments);

// Parses the arguments left after Qt has taken its own options. Prints the
// help, version or error text itself.
CommandLine parseCommandLine(const QStringList& arguments);
