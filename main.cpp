#include "app/Unit1.h"
#include "rules/command_line.h"
#include "app/after_first_paint.h"
#include "app/forms.h"
#include "app/qt_translation.h"

#include <QApplication>
#include <QIcon>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("pelto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELTO_VERSION));
#ifndef Q_OS_WIN
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (answersWithoutWindow(arguments)) {
        // A QApplication would need a display just to print a line.
        QCoreApplication core(argc, argv);
        return parseCommandLine(QCoreApplication::arguments()).exitCode;
    }
#endif

    QApplication app(argc, argv);
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELTO_APP_ID));

    // QApplication has already taken its own options out of the list.
#ifdef Q_OS_WIN
    const CommandLine commandLine{
        documentArgumentFromRawCommandLine(QString::fromWCharArray(GetCommandLineW())), false, 0};
#else
    const CommandLine commandLine = parseCommandLine(QApplication::arguments());
    if (commandLine.exitNow)
        return commandLine.exitCode;
#endif

    installQtTranslation();
    createForms(commandLine.documentArgument);
    // The icon is drawn at every size a window manager may ask for; the
    // window's first frame does not wait for that.
    afterFirstPaint(Form1, [] {
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/icons/pelto.svg")));
    });
    Form1->show();
    const int result = app.exec();
    destroyForms();
    return result;
}
