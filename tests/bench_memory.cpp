// Memory over a long session: ten minutes of typing into a page of 100000
// characters, with the preview and the check pane shown by turns (one side
// pane shows at a time), beside a bare QPlainTextEdit typing the same keys.
// Each runs in a process of its own, all at once, so that each peak resident
// size is its own; each prints VmHWM and VmRSS (from /proc/self/status) every
// minute. The typed text stays on the undo stack, which grows as it should:
// the "undo cleared" runs empty it every 10 seconds, so that what grows
// there is not the undo stack.
//   QT_QPA_PLATFORM=offscreen ./bench_memory [MINUTES]
#include "app/Unit1.h"
#include "app/forms.h"
#include "check/check_pane.h"
#include "editor/document_editor.h"
#include "preview/preview_pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>

#include <sys/resource.h>

namespace {

// A page of 100000 characters: paragraphs, a table, a list, Japanese.
QString page()
{
    QString text = QStringLiteral("<HTML>\n<HEAD>\n<TITLE>長い文書</TITLE>\n</HEAD>\n<BODY>\n");
    const QString tail = QStringLiteral("</BODY>\n</HTML>\n");
    for (int i = 0; text.size() < 100000 - tail.size() - 200; ++i) {
        switch (i % 4) {
        case 0:
            text += QStringLiteral("<H2>見出し %1</H2>\n").arg(i);
            break;
        case 1:
            text += QStringLiteral("<P>日本語の文章です。<B>太字</B>と<I>斜体</I>と<A HREF=\"page%1.html\">リンク</A>。</P>\n").arg(i);
            break;
        case 2:
            text += QStringLiteral("<TABLE BORDER=1>\n<TR><TD>%1</TD><TD>セル</TD></TR>\n</TABLE>\n").arg(i);
            break;
        default:
            text += QStringLiteral("<UL>\n<LI>項目 %1\n<LI>another item &amp; more\n</UL>\n").arg(i);
            break;
        }
    }
    text += QString(100000 - tail.size() - text.size(), QLatin1Char('x')) + tail;
    return text;
}

// kB from /proc/self/status ("VmHWM", "VmRSS").
qint64 statusValue(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void key(QWidget* editor, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

// Lets the event loop run for `ms`, as a typist's pause.
void idle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One round: the caret somewhere, a short element typed key by key ("</"
// completes its end tag in pelto; the bare editor gets the same keys and the
// end tag typed), a pause, then all of it deleted again, a pause. The page
// keeps its length.
void typeRound(QPlainTextEdit* editor, int round, bool completes)
{
    QTextCursor cursor(editor->document()->findBlockByNumber(200 + (round * 37) % 1500));
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    const int before = editor->document()->characterCount();
    const QString typed = QStringLiteral("<B>入力した文 typed %1</").arg(round % 10);
    for (const QChar c : typed) {
        key(editor, QString(c));
        QCoreApplication::processEvents();
    }
    if (!completes) {
        for (const QChar c : QStringLiteral("B>"))
            key(editor, QString(c));
    }
    idle(700);
    while (editor->document()->characterCount() > before) {
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    idle(700);
}

int runChild(const QString& mode, double minutes)
{
    const bool bare = mode.startsWith(QLatin1String("bare"));
    const bool clearUndo = mode.endsWith(QLatin1String("undo-cleared"));
    QMainWindow bareWindow;
    QPlainTextEdit* editor = nullptr;
    if (bare) {
        auto* plain = new QPlainTextEdit(&bareWindow);
        bareWindow.setCentralWidget(plain);
        bareWindow.resize(1000, 700);
        bareWindow.show();
        plain->setPlainText(page());
        editor = plain;
    } else {
        createForms(QString());
        Form1->resize(1000, 700);
        Form1->show();
        Form1->editor()->setPlainText(page());
        editor = Form1->editor();
    }
    if (!QTest::qWaitForWindowExposed(editor->window()))
        return 1;
    editor->setFocus();
    PreviewPane* preview = bare ? nullptr : Form1->findChild<PreviewPane*>();
    CheckPane* check = bare ? nullptr : Form1->findChild<CheckPane*>();
    if (preview)
        preview->setShown(true);

    QElapsedTimer clock;
    clock.start();
    qint64 lastClear = 0;
    qint64 lastSwitch = 0;
    int reported = 0;
    const qint64 end = qint64(minutes * 60000);
    for (int round = 0; clock.elapsed() < end; ++round) {
        typeRound(editor, round, !bare);
        if (clearUndo && clock.elapsed() - lastClear >= 10000) {
            editor->document()->clearUndoRedoStacks();
            lastClear = clock.elapsed();
        }
        if (preview && clock.elapsed() - lastSwitch >= 20000) {
            // The preview and the check pane take the side by turns.
            if (preview->isShown())
                check->setShown(true);
            else
                preview->setShown(true);
            lastSwitch = clock.elapsed();
        }
        const int minute = int(clock.elapsed() / 60000);
        if (minute > reported) {
            reported = minute;
            // The kernel's own peak besides: the figures in /proc may lag a little.
            rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%s minute %d: VmHWM %lld kB, VmRSS %lld kB, ru_maxrss %ld kB, undo steps %d, rounds %d\n",
                        qPrintable(mode), minute, statusValue("VmHWM"), statusValue("VmRSS"), usage.ru_maxrss,
                        editor->document()->availableUndoSteps(), round + 1);
            std::fflush(stdout);
        }
    }
    if (!bare)
        destroyForms();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.value(0) == QLatin1String("-mode")) {
        QApplication app(argc, argv);
        return runChild(arguments.value(1), arguments.value(2).toDouble());
    }
    QCoreApplication app(argc, argv);
    const double minutes = arguments.isEmpty() ? 10 : arguments.value(0).toDouble();
    std::printf("typing for %g minutes, page of 100000 characters\n", minutes);
    std::fflush(stdout);
    const QStringList modes = {QStringLiteral("pelto"), QStringLiteral("pelto-undo-cleared"), QStringLiteral("bare"),
                               QStringLiteral("bare-undo-cleared")};
    QList<QProcess*> runs;
    for (const QString& mode : modes) {
        auto* run = new QProcess(&app);
        run->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run->start(QCoreApplication::applicationFilePath(), {QStringLiteral("-mode"), mode, QString::number(minutes)});
        runs << run;
    }
    // Each line as it comes; the peaks kept by run and minute.
    QMap<QString, QMap<int, qint64>> peaks;
    const QRegularExpression line(QStringLiteral("^(\\S+) minute (\\d+): .* ru_maxrss (\\d+) kB"));
    const auto take = [&](QProcess* run) {
        while (run->canReadLine()) {
            const QString text = QString::fromLocal8Bit(run->readLine()).trimmed();
            std::printf("%s\n", qPrintable(text));
            std::fflush(stdout);
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                peaks[match.captured(1)][match.captured(2).toInt()] = match.captured(3).toLongLong();
        }
    };
    int failed = 0;
    for (bool running = true; running;) {
        running = false;
        for (QProcess* run : std::as_const(runs)) {
            if (run->state() != QProcess::NotRunning) {
                running = true;
                run->waitForReadyRead(100);
            }
            take(run);
        }
    }
    for (QProcess* run : std::as_const(runs)) {
        take(run);
        failed += run->exitStatus() != QProcess::NormalExit || run->exitCode() != 0;
    }
    const int last = int(minutes);
    std::printf("\npeak resident size (ru_maxrss), MB minute 1  minute 5  minute %d  growth after minute 1\n", last);
    for (const QString& mode : modes) {
        const QMap<int, qint64>& at = peaks[mode];
        std::printf("%-34s %8.1f  %8.1f  %8.1f  %+8.1f\n", qPrintable(mode), at.value(1) / 1024.0,
                    at.value(5) / 1024.0, at.value(last) / 1024.0, (at.value(last) - at.value(1)) / 1024.0);
    }
    if (peaks[QStringLiteral("bare")].value(last) > 0)
        std::printf("pelto / bare at minute %d: %.2f\n", last,
                    double(peaks[QStringLiteral("pelto")].value(last)) / peaks[QStringLiteral("bare")].value(last));
    return failed ? 1 : 0;
}
