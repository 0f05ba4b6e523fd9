// Unsaved text survives a crash: copies while the document is modified,
// gone when the document is saved, discarded or the program ends, and
// offered again after a crash.
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "editor/notice_bar.h"
#include "safeguards/recovery.h"
#include "rules/recovery_copy.h"
#include "support/app_fixture.h"
#include "common/files.h"
#include "support/check_box_input.h"
#include "support/modal.h"
#include "common/ordinary_user.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

// The mask keeps only the nine permission bits, so a result compares directly with octal values
// such as 0600. A path that stat() can't reach gives -1, which no real mode equals, so a missing
// file fails the comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Returns bare names in name order, so callers join them to the folder themselves. A folder that
// doesn't exist yields an empty list, which lets tests ask before anything has been written. Names
// starting with "discarded-" match the pattern too and are counted along with live copies.
QStringList copiesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
}

// A process that has ended: its number was real a moment ago.
ProcessIdentity endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    // The number is valid only between start and finish: QProcess reports 0 before the process has
    // started and again once it has finished. Hence the order here: wait for the start, read the
    // number, then wait for the end.
    process.waitForStarted();
    // Starting from this process keeps the current boot id, so a copy made with the result belongs
    // to the same boot and differs in its process alone.
    ProcessIdentity ended = currentProcess();
    ended.pid = process.processId();
    // The start time taken over above belongs to the test process, not to the number just set, so
    // it is cleared.
    ended.startTicks = 0;
    process.waitForFinished();
    return ended;
}

// Sets every field the tests vary but leaves the discarded flag at its default; discardedAtExit()
// relies on that and sets the flag itself afterwards.
RecoveryCopy makeCopy(const QString& path, const QString& text, const FileFormat& format,
                      const QDateTime& time, const ProcessIdentity& process)
{
    RecoveryCopy copy;
    copy.documentPath = path;
    copy.text = text;
    copy.format = format;
    copy.time = time;
    copy.process = process;
    return copy;
}

// Looks the bar up on each call instead of keeping a pointer, because destroyForms() and
// createForms() replace the forms within a single test.
NoticeBar* recoveryBar()
{
    return control<NoticeBar>(QStringLiteral("RecoveryBar"));
}

NoticeBar* failureBar()
{
    return control<NoticeBar>(QStringLiteral("RecoveryFailureBar"));
}

// Lets the copy's interval run out now and waits until it has.
void tick()
{
    auto* timer = control<QTimer>(QStringLiteral("RecoveryTimer"));
    timer->start(0);
    QTRY_VERIFY(!timer->isActive());
}

// Clicks a button of the recovery bar by object name. A failed check returns from this helper
// only, so the calling test runs on to its own next check; the message names the button that was
// missing or hidden.
void press(const char* button)
{
    auto* found = recoveryBar()->findChild<QPushButton*>(QLatin1String(button));
    // isHidden() looks at the button's own state, so it also works while the form is not on
    // screen. isVisible() would be false until every ancestor is shown.
    QVERIFY2(found && !found->isHidden(), button);
    QTest::mouseClick(found, Qt::LeftButton);
}

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT
private:
    // Assigning a new directory in init() deletes the previous one with its contents, so nothing
    // planted by one test reaches the next.
    std::unique_ptr<QTemporaryDir> home;
    // Only a path: init() does not create it, and freshHome() checks that the program doesn't
    // either.
    QString dataHome;
    QString folder;  // where the copies go

    // A real pelto process with this test's home, started in it, opening
    // `file` and typing `typed` into it (see tests/typist).
    void startPelto(QProcess* pelto, const QString& file, const QString& typed)
    {
        for (const char* sub : {".config", ".cache", "runtime"})
            QVERIFY(QDir().mkpath(home->filePath(QLatin1String(sub))));
        QFile::setPermissions(home->filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home->path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home->filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home->filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home->filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TEST_PLUGIN_PATH));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("peltotypist:") + typed);
        pelto->setProcessEnvironment(env);
        pelto->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        pelto->setWorkingDirectory(home->path());
        pelto->start(QStringLiteral(PELTO_EXECUTABLE), {file});
        QVERIFY(pelto->waitForStarted());
    }

    // Writes a copy as if another run had left it and returns its full path. It has to run before
    // createForms() if the copy is to be found at start. The folder is made here because init()
    // leaves it absent.
    QString plant(const RecoveryCopy& copy, const QString& name)
    {
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name;
        writeBytes(file, formatRecoveryCopy(copy));
        return file;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As the program names itself, so that a restart finds the copies
        // of a real pelto process.
        QCoreApplication::setApplicationName(QStringLiteral("pelto"));
    }

    // Each test gets a home of its own.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        QVERIFY(home->isValid());
        dataHome = home->filePath(QStringLiteral(".local/share"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        folder = dataHome + QStringLiteral("/pelto/recovery");
        // Ties the path spelled out above to the one the program uses. If they differed,
        // copiesIn() would look in the wrong place and checks for an empty folder would pass
        // without proving anything.
        QCOMPARE(Recovery::folder(), folder);
    }

    void cleanup()
    {
        // Cleanup also runs after a failed test, which may have left an answer waiting for a
        // dialog that never came. It is dropped first so that it can't answer a later one.
        cancelPendingModals();
        destroyForms();
    }

    // The copy brings back the text and the file's format exactly.
    void copyRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<int>("lineBreak");
        // The text holds plain LF although the format says CR LF: the kind of line break is
        // carried by the format, not by the text.
        QTest::newRow("Shift_JIS, CR LF") << "/site/index.html" << "<P>日本語</P>\n<BR>\n"
                                          << int(TextEncoding::ShiftJis) << false << int(LineBreak::CrLf);
        QTest::newRow("UTF-8 with mark, LF") << "/site/ü.html" << "a\n\nb" << int(TextEncoding::Utf8)
                                             << true << int(LineBreak::Lf);
        QTest::newRow("CR, no file yet") << "" << "x\ny\n" << int(TextEncoding::ShiftJis) << false
                                         << int(LineBreak::Cr);
        // A mark at the start of the text is text, not a header of the copy.
        QTest::newRow("text starting with a mark") << "/a.html" << QStringLiteral("\uFEFFa\u00A0b")
                                                   << int(TextEncoding::Utf8) << false << int(LineBreak::Lf);
        // The header of a copy ends at a line break, so one inside the path must be written in
        // escaped form or it would cut the header short. This row also covers an empty text.
        QTest::newRow("path with a line break") << "/odd\nname.html" << "" << int(TextEncoding::Utf8)
                                                << false << int(LineBreak::CrLf);
    }

    void copyRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(bool, mark);
        QFETCH(int, lineBreak);
        const FileFormat format{TextEncoding(encoding), mark, LineBreak(lineBreak)};
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(1765860000123, Qt::UTC);
        const RecoveryCopy written = makeCopy(path, text, format, time, currentProcess());

        const std::optional<RecoveryCopy> read = parseRecoveryCopy(formatRecoveryCopy(written));
        QVERIFY(read);
        QCOMPARE(read->documentPath, path);
        QCOMPARE(read->text, text);
        QVERIFY(read->format == format);
        QCOMPARE(read->time, time);
        QCOMPARE(read->process.pid, written.process.pid);
        QCOMPARE(read->process.bootId, written.process.bootId);
        QCOMPARE(read->process.startTicks, written.process.startTicks);

        // Copies written before the length was kept are read as before.
        QByteArray withoutLength = formatRecoveryCopy(written);
        const QByteArray length = ",\"bytes\":" + QByteArray::number(text.toUtf8().size());
        QVERIFY(withoutLength.contains(length));
        withoutLength.replace(length, "");
        const std::optional<RecoveryCopy> old = parseRecoveryCopy(withoutLength);
        QVERIFY(old);
        QCOMPARE(old->text, text);
    }

    // Anything off is refused whole rather than half understood.
    void damagedCopy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = formatRecoveryCopy(
            makeCopy(QStringLiteral("/a.html"), QStringLiteral("text"), FileFormat(),
                     QDateTime::currentDateTimeUtc(), currentProcess()));
        const qsizetype headerEnd = good.indexOf('\n', good.indexOf('\n') + 1);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another format") << QByteArray("something else\n") + good.mid(good.indexOf('\n') + 1);
        QTest::newRow("header cut off") << good.left(headerEnd - 5);
        QTest::newRow("text not UTF-8") << good + "\xff\xfe";
        // Cut short between two characters, the text would read as a shorter one.
        const QByteArray japanese = formatRecoveryCopy(
            makeCopy(QStringLiteral("/a.html"), QStringLiteral("日本語の文"), FileFormat(),
                     QDateTime::currentDateTimeUtc(), currentProcess()));
        QTest::newRow("text cut at a character's edge") << japanese.left(japanese.size() - 6);
        QTest::newRow("text cut inside a character") << japanese.left(japanese.size() - 4);
        QTest::newRow("text cut off whole") << japanese.left(japanese.indexOf('\n', japanese.indexOf('\n') + 1) + 1);
        QTest::newRow("text longer than said") << good + "x";
        QByteArray badLength = good;
        badLength.replace("\"bytes\":4", "\"bytes\":\"4\"");
        QTest::newRow("length not a number") << badLength;
        QByteArray unknownEncoding = good;
        unknownEncoding.replace("Shift_JIS", "EBCDIC");
        QTest::newRow("unknown encoding") << unknownEncoding;
        QByteArray noPid = good;
        noPid.replace("\"pid\"", "\"pod\"");
        QTest::newRow("no process") << noPid;
        QByteArray badTime = good;
        badTime.replace("\"time\":\"", "\"time\":\"x");
        QTest::newRow("bad time") << badTime;
    }

    void damagedCopy()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!parseRecoveryCopy(bytes));
    }

    // No copy before the interval; then one, readable by the user alone,
    // holding the text, path and format; saving removes it.
    void copyWhileModified()
    {
        const QString file = home->filePath(QStringLiteral("page.html"));
        writeBytes(file, "<P>one</P>\r\n");
        createForms(file);
        auto* timer = control<QTimer>(QStringLiteral("RecoveryTimer"));
        // Opening a file must not start the timer; it runs only once there is unsaved text.
        QVERIFY(!timer->isActive());
        // Puts the caret at the very start, so that the typed letters come before the file's own
        // text.
        selectRange(0, 0);
        QTest::keyClicks(Form1->editor(), QStringLiteral("ab"));
        QVERIFY(Form1->Modified());
        QVERIFY(timer->isActive() && timer->isSingleShot());
        QCOMPARE(timer->interval(), Recovery::IntervalMs);
        QVERIFY(copiesIn(folder).isEmpty());

        // start(0) also overwrites the interval, so the check of IntervalMs has to come before it.
        // The timer fires from the event loop, which is why the next line polls.
        timer->start(0);  // the interval runs out now
        QTRY_COMPARE(copiesIn(folder).size(), 1);
        const QString copyFile = folder + QLatin1Char('/') + copiesIn(folder).constFirst();
        QCOMPARE(modeOf(copyFile), 0600);
        QCOMPARE(modeOf(folder), 0700);
        const std::optional<RecoveryCopy> copy = parseRecoveryCopy(readBytes(copyFile));
        QVERIFY(copy);
        // The file's CR LF appears as a plain LF in the copy: "ab" typed before "<P>one</P>\r\n"
        // gives "ab<P>one</P>\n". The original kind of break is in the format checked below.
        QCOMPARE(copy->text, QStringLiteral("ab<P>one</P>\n"));
        QCOMPARE(copy->documentPath, file);
        QVERIFY(copy->format == Form1->documentFormat());
        QCOMPARE(copy->process.pid, QCoreApplication::applicationPid());

        Form1->Save2Click(nullptr);
        QVERIFY(!Form1->Modified());
        // Checked without waiting: the copy must be gone by the time the save returns.
        QVERIFY(copiesIn(folder).isEmpty());
    }

    // Copies of ended processes are offered newest first, one at a time; a
    // running process's copy is not offered; a damaged one is named once and
    // left in place.
    void offeredAtStartUp()
    {
        // Differs from the default format, so the later comparison shows that the format came from
        // the copy and not from a new document.
        const FileFormat utf8Lf{TextEncoding::Utf8, false, LineBreak::Lf};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The process number belongs to a live process, so the number alone would make this copy
        // look like one still in use. The boot id has to settle it.
        ProcessIdentity beforeRestart = currentProcess();  // the same number, an earlier boot
        beforeRestart.bootId = QStringLiteral("an earlier boot");
        beforeRestart.startTicks = 0;
        // The file names run against the ages: 1-1 is an hour old and 2-2 a minute old. Offering
        // copies in name order would bring up the older one first and fail the test.
        const QString older = plant(makeCopy(home->filePath(QStringLiteral("older.html")), QStringLiteral("older\n"),
                                             FileFormat(), now.addSecs(-3600), beforeRestart),
                                    QStringLiteral("1-1.recovery"));
        const QString newer = plant(makeCopy(home->filePath(QStringLiteral("newer.html")), QStringLiteral("newer\n"),
                                             utf8Lf, now.addSecs(-60), endedProcess()),
                                    QStringLiteral("2-2.recovery"));
        // This is the newest copy of all, so it would be offered first if its process were not
        // recognised as running.
        const QString running = plant(makeCopy(home->filePath(QStringLiteral("running.html")), QStringLiteral("mine\n"),
                                               FileFormat(), now, currentProcess()),
                                      QStringLiteral("3-3.recovery"));
        const QString damaged = folder + QStringLiteral("/4-4.recovery");
        // The first line is right but the header breaks off in the middle. The folder exists by
        // now because plant() made it.
        writeBytes(damaged, "pelto recovery copy 1\n{\"path\":");

        createForms(QString());
        const QString startText = editorText();
        // The look for copies runs from the event loop after the forms are made, so the bar is
        // waited for.
        QTRY_VERIFY(!recoveryBar()->isHidden());
        QVERIFY(recoveryBar()->text().contains(QStringLiteral("newer.html")));
        QVERIFY(recoveryBar()->text().contains(QDir::toNativeSeparators(damaged)));
        QVERIFY(!recoveryBar()->text().contains(QStringLiteral("running.html")));
        QCOMPARE(editorText(), startText);  // nothing happens unasked

        press("RestoreButton");
        // The editor's text is read with CR LF whatever the format says; the LF of this document
        // shows only in documentFormat().
        QCOMPARE(editorText(), QStringLiteral("newer\r\n"));
        QCOMPARE(Form1->DocumentPath(), home->filePath(QStringLiteral("newer.html")));
        QVERIFY(Form1->documentFormat() == utf8Lf);
        QVERIFY(Form1->Modified());
        // The restored text is kept by this process's own copy at once.
        QVERIFY(!QFileInfo::exists(newer));
        // Four files were there; the newer one went and this process's own copy came, so the count
        // stays at four.
        QCOMPARE(copiesIn(folder).size(), 4);

        QVERIFY(!recoveryBar()->isHidden());
        QVERIFY(recoveryBar()->text().contains(QStringLiteral("older.html")));
        QVERIFY(!recoveryBar()->text().contains(QDir::toNativeSeparators(damaged)));
        // Discarding deletes the offered file only; the text restored a moment ago must stay in
        // the editor, as checked below.
        press("DiscardButton");
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(recoveryBar()->isHidden());
        QCOMPARE(editorText(), QStringLiteral("newer\r\n"));

        QVERIFY(QFileInfo::exists(running));
        QVERIFY(QFileInfo::exists(damaged));
        // What remains is the running process's copy, the damaged one and this process's own.
        QCOMPARE(copiesIn(folder).size(), 3);
    }

    // The copy goes with every ending of the unsaved text: saving, throwing
    // it away for New or Open, closing with or without saving.
    void endingRemovesCopy_data()
    {
        // The value picks the branch in endingRemovesCopy(); "end" has no comparison of its own
        // and falls through to the last one.
        QTest::addColumn<QString>("ending");
        QTest::newRow("save") << "save";
        QTest::newRow("New, changes discarded") << "new";
        QTest::newRow("Open, changes discarded") << "open";
        QTest::newRow("exit confirmed without saving") << "close";
        QTest::newRow("normal end") << "end";
    }

    void endingRemovesCopy()
    {
        QFETCH(QString, ending);
        const QString other = home->filePath(QStringLiteral("other.html"));
        writeBytes(other, "<P>other</P>\r\n");
        // Restoring a planted copy is a short way to a modified document that already has its own
        // copy, without typing or waiting for the timer.
        const QString planted = plant(makeCopy(home->filePath(QStringLiteral("page.html")), QStringLiteral("kept\n"),
                                               FileFormat(), QDateTime::currentDateTimeUtc(), endedProcess()),
                                      QStringLiteral("9-9.recovery"));
        createForms(QString());
        QTRY_VERIFY(!recoveryBar()->isHidden());
        press("RestoreButton");
        // One file that is not the planted one: the offered copy has been replaced by a live one.
        QCOMPARE(copiesIn(folder).size(), 1);
        QVERIFY(!QFileInfo::exists(planted));

        if (ending == QLatin1String("save")) {
            Form1->Save2Click(nullptr);
            // The copy was made with the default format, so its "kept\n" is saved with CR LF. The
            // page did not exist before; saving creates it.
            QCOMPARE(readBytes(home->filePath(QStringLiteral("page.html"))), QByteArray("kept\r\n"));
        } else if (ending == QLatin1String("new")) {
            // In this question Cancel means going on without saving. The answer has to be set up
            // before the click, because the dialog keeps New1Click() from returning until it is
            // answered.
            whenModal(pressButton(QMessageBox::Cancel));
            Form1->New1Click(nullptr);
        } else if (ending == QLatin1String("open")) {
            // Two dialogs follow one another: first the question about the changes, then the file
            // dialog. The answer to the second is set up only once the first has been given, so
            // each goes to its own dialog.
            whenModal(then(pressButton(QMessageBox::Cancel), [other] { whenModal(acceptFileDialog(other)); }));
            Form1->Open1Click(nullptr);
            QCOMPARE(Form1->DocumentPath(), other);
        } else if (ending == QLatin1String("close")) {
            whenModal(pressButton(QMessageBox::Cancel));
            Form1->show();
            QVERIFY(Form1->close());
            destroyForms();
            // What was thrown away is kept as a discarded copy, apart from the live one.
            QCOMPARE(copiesIn(folder).size(), 1);
            QVERIFY(copiesIn(folder).constFirst().startsWith(QStringLiteral("discarded-")));
            // Leaves early because the check at the end wants an empty folder, and here the
            // discarded copy rightly remains.
            return;
        } else {
            // Ends the forms with the text still unsaved and no question asked; even so, the copy
            // must go.
            destroyForms();
        }
        QVERIFY(copiesIn(folder).isEmpty());
    }

    // A home without copies: no bar, nothing written, the editor right
    // under the palette as always.
    void freshHome()
    {
        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Without this the bar would be hidden merely because nobody had looked yet.
        runQueuedWork();  // the look for copies
        QVERIFY(recoveryBar()->isHidden());
        QVERIFY(control<NoticeBar>(QStringLiteral("FileChangeBar"))->isHidden());
        const QWidget* palette = control(QStringLiteral("CoolBar1"));
        // Both positions are taken in the form's coordinates: a palette at 30 with a height of 40
        // puts the editor at 70. Any height taken up by a hidden bar would push the editor lower.
        QCOMPARE(Form1->editor()->mapTo(Form1, QPoint()).y(), palette->mapTo(Form1, QPoint()).y() + palette->height());
        QVERIFY(!QFileInfo::exists(dataHome));
    }

    // Text thrown away at exit is kept as a discarded copy: never offered at
    // start, opened by its command, newest first, and gone after a week.
    void discardedAtExit()
    {
        const QString file = home->filePath(QStringLiteral("page.html"));
        writeBytes(file, "<P>one</P>\n");
        const QString expired = plant(makeCopy(file, QStringLiteral("old\n"), FileFormat(),
                                               QDateTime::currentDateTimeUtc().addDays(-Recovery::DiscardedDays - 1),
                                               endedProcess()),
                                      QStringLiteral("discarded-1-1.recovery"));
        {
            // makeCopy() can't set the discarded flag, so the planted file is read back, marked
            // and written again. The name starting with "discarded-" does not set it.
            std::optional<RecoveryCopy> copy = parseRecoveryCopy(readBytes(expired));
            QVERIFY(copy && !copy->discarded);
            copy->discarded = true;
            writeBytes(expired, formatRecoveryCopy(*copy));
        }
        // Two complete runs on the same file. Neither saves, so the second starts from the
        // original text again and its copy holds "second " without "first ".
        for (const char* typed : {"first ", "second "}) {
            createForms(file);
            selectRange(0, 0);
            QTest::keyClicks(Form1->editor(), QLatin1String(typed));
            whenModal(pressButton(QMessageBox::Cancel));
            QVERIFY(Form1->close());
            destroyForms();
        }
        QCOMPARE(readBytes(file), QByteArray("<P>one</P>\n"));

        createForms(QString());
        runQueuedWork();
        QVERIFY(recoveryBar()->isHidden());
        QVERIFY(!QFileInfo::exists(expired));
        // The expired copy is gone and those of the two runs are left.
        QCOMPARE(copiesIn(folder).size(), 2);

        auto* command = control<QAction>(QStringLiteral("OpenDiscarded"));
        QCOMPARE(command->text(), QStringLiteral("破棄した変更を開く"));
        QStringList offered;
        // The handler runs inside the dialog while trigger() is still waiting, so capturing the
        // local list by reference is sound. If some other dialog appears, the list stays empty and
        // the size check below fails.
        whenModal([&offered](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            if (!dialog)
                return;
            offered = dialog->comboBoxItems();
            auto* list = dialog->findChild<QComboBox*>();
            QVERIFY(list);
            // With the newest first, index 1 is the copy from the first run. Choosing an entry
            // other than the first proves that the selection is honoured.
            list->setCurrentIndex(1);
            clickButton(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        command->trigger();
        QCOMPARE(offered.size(), 2);
        QVERIFY(offered.at(0).contains(QDir::toNativeSeparators(file)));
        QVERIFY2(offered.at(0).contains(QStringLiteral("second")), qPrintable(offered.at(0)));  // newest first
        QCOMPARE(editorText(), QStringLiteral("first <P>one</P>\r\n"));  // the older one
        QCOMPARE(Form1->DocumentPath(), file);
        QVERIFY(Form1->Modified());
        QCOMPARE(copiesIn(folder).size(), 2);  // the other one, and this run's own
    }

    // A copy left cut short is named as unreadable at the start and left in
    // place; the document's file is untouched and the other copies offered.
    void truncatedCopyAtStartUp_data()
    {
        QTest::addColumn<int>("cutFromEnd");
        QTest::newRow("at a character's edge") << 5;
        QTest::newRow("inside a character") << 6;
    }

    void truncatedCopyAtStartUp()
    {
        QFETCH(int, cutFromEnd);
        const QString file = home->filePath(QStringLiteral("page.html"));
        writeBytes(file, "<P>one</P>\r\n");
        const QString whole = plant(makeCopy(home->filePath(QStringLiteral("other.html")), QStringLiteral("other\n"),
                                             FileFormat(), QDateTime::currentDateTimeUtc(), endedProcess()),
                                    QStringLiteral("1-1.recovery"));
        const QByteArray bytes = formatRecoveryCopy(makeCopy(file, QStringLiteral("<P>日本語の文</P>\n"), FileFormat(),
                                                             QDateTime::currentDateTimeUtc(), endedProcess()));
        const QString cut = folder + QStringLiteral("/2-2.recovery");
        writeBytes(cut, bytes.left(bytes.size() - cutFromEnd));

        createForms(QString());
        QTRY_VERIFY(!recoveryBar()->isHidden());
        QVERIFY(recoveryBar()->text().contains(QStringLiteral("読み取れない復元用ファイルがあります")));
        QVERIFY(recoveryBar()->text().contains(QDir::toNativeSeparators(cut)));
        QVERIFY(recoveryBar()->text().contains(QStringLiteral("other.html")));
        QVERIFY(!recoveryBar()->text().contains(QDir::toNativeSeparators(file)));
        press("RestoreButton");
        QCOMPARE(editorText(), QStringLiteral("other\r\n"));
        QVERIFY(!QFileInfo::exists(whole));
        QCOMPARE(readBytes(cut), bytes.left(bytes.size() - cutFromEnd));
        QCOMPARE(readBytes(file), QByteArray("<P>one</P>\r\n"));
    }

    // When no copy can be written the user is told once, on a bar of its
    // own, not at every interval; the text stays in the editor and the
    // file, a copy written before stays whole, no half copy is left; once
    // copies can be written again the bar goes and the copy holds the text.
    void copyCannotBeWritten_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("data home is a file") << "file";
        QTest::newRow("read-only data home") << "read-only";
        QTest::newRow("disk full") << "full";
    }

    void copyCannotBeWritten()
    {
        QFETCH(QString, fault);
        const QString file = home->filePath(QStringLiteral("page.html"));
        writeBytes(file, "<P>one</P>\r\n");
        const bool full = fault == QLatin1String("full");
        if (fault == QLatin1String("file")) {
            QVERIFY(QDir().mkpath(QFileInfo(dataHome).path()));
            writeBytes(dataHome, "not a folder");
        } else {
            QVERIFY(QDir().mkpath(dataHome));
        }
        if (fault == QLatin1String("read-only")) {
            QVERIFY(OrdinaryUser::openWayTo(dataHome));
            QCOMPARE(::chmod(QFile::encodeName(dataHome).constData(), 0555), 0);
        }
        // Each tick under the fault: root writes anywhere, so an ordinary
        // user's rights where permissions are the fault.
        const auto underFault = [&fault] {
            std::optional<OrdinaryUser> user;
            std::optional<FileSizeLimit> limit;
            if (fault == QLatin1String("read-only"))
                QVERIFY(user.emplace().isActive());
            if (fault == QLatin1String("full"))
                QVERIFY(limit.emplace(64 * 1024).isActive());
            tick();
        };

        createForms(file);
        selectRange(0, 0);
        QTest::keyClicks(Form1->editor(), QStringLiteral("ab"));
        QString earlier;
        if (full) {
            tick();
            QCOMPARE(copiesIn(folder).size(), 1);
            earlier = folder + QLatin1Char('/') + copiesIn(folder).constFirst();
            // More than the disk takes now.
            Form1->InsertSnippet(QString(100000, QLatin1Char('x')));
        }
        const QString text = Form1->document()->text();
        underFault();
        QVERIFY(!failureBar()->isHidden());
        QVERIFY2(failureBar()->text().contains(QDir::toNativeSeparators(folder)), qPrintable(failureBar()->text()));
        // The system's reason, not a short write taken for none.
        QVERIFY2(!failureBar()->text().contains(QStringLiteral("Unknown error")), qPrintable(failureBar()->text()));
        QVERIFY(recoveryBar()->isHidden());
        QCOMPARE(Form1->document()->text(), text);
        QVERIFY(Form1->Modified());
        QCOMPARE(readBytes(file), QByteArray("<P>one</P>\r\n"));
        if (full) {
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(earlier).fileName()});
            const std::optional<RecoveryCopy> copy = parseRecoveryCopy(readBytes(earlier));
            QVERIFY(copy);
            QCOMPARE(copy->text, QStringLiteral("ab<P>one</P>\n"));
        } else {
            QVERIFY(!QFileInfo(folder).isDir());
        }

        // Closed, it stays closed while the fault lasts.
        QTest::mouseClick(failureBar()->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
        QVERIFY(failureBar()->isHidden());
        QTest::keyClicks(Form1->editor(), QStringLiteral("c"));
        underFault();
        QVERIFY(failureBar()->isHidden());

        if (fault == QLatin1String("file")) {
            QVERIFY(QFile::remove(dataHome));
        } else if (fault == QLatin1String("read-only")) {
            QCOMPARE(::chmod(QFile::encodeName(dataHome).constData(), 0755), 0);
        }
        QTest::keyClicks(Form1->editor(), QStringLiteral("d"));
        tick();
        QVERIFY(failureBar()->isHidden());
        QCOMPARE(copiesIn(folder).size(), 1);
        const std::optional<RecoveryCopy> copy = parseRecoveryCopy(readBytes(folder + QLatin1Char('/') + copiesIn(folder).constFirst()));
        QVERIFY(copy);
        QCOMPARE(copy->text, Form1->document()->text());

        // A later failure is news again.
        if (full) {
            QTest::keyClicks(Form1->editor(), QStringLiteral("e"));
            underFault();
            QVERIFY(!failureBar()->isHidden());
        }
    }

    // Two pelto processes with one file: each keeps its own copy of its
    // edits; the other's save shows the change bar here, and the save here
    // then asks before it writes over theirs.
    void twoProcessesOneFile()
    {
        const QString file = home->filePath(QStringLiteral("page.html"));
        writeBytes(file, "<P>one</P>\r\n");
        createForms(file);
        selectRange(0, 0);
        QTest::keyClicks(Form1->editor(), QStringLiteral("ours "));
        tick();
        QCOMPARE(copiesIn(folder).size(), 1);

        // The other types, saves (Ctrl+S), and types on.
        QProcess other;
        startPelto(&other, file, QStringLiteral("theirs \u0013more "));
        const auto stop = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished();
        });
        QTRY_COMPARE_WITH_TIMEOUT(readBytes(file), QByteArray("theirs <P>one</P>\r\n"), 20000);
        auto* changeBar = control<NoticeBar>(QStringLiteral("FileChangeBar"));
        QTRY_VERIFY(!changeBar->isHidden());
        QVERIFY(changeBar->text().contains(QStringLiteral("他のプログラムによって変更されました")));
        QVERIFY(changeBar->text().contains(QStringLiteral("まだ保存されていません")));

        QTRY_VERIFY_WITH_TIMEOUT(copiesIn(folder).size() == 2, Recovery::IntervalMs + 20000);
        QMap<qint64, QString> texts;
        for (const QString& name : copiesIn(folder)) {
            const std::optional<RecoveryCopy> copy = parseRecoveryCopy(readBytes(folder + QLatin1Char('/') + name));
            QVERIFY(copy);
            QCOMPARE(copy->documentPath, file);
            texts.insert(copy->process.pid, copy->text);
        }
        QCOMPARE(texts.value(QCoreApplication::applicationPid()), QStringLiteral("ours <P>one</P>\n"));
        QCOMPARE(texts.value(other.processId()), QStringLiteral("theirs more <P>one</P>\n"));

        ModalRecord asked;
        whenModal(pressButton(QMessageBox::Cancel), &asked);
        Form1->Save2Click(nullptr);
        QVERIFY(asked.seen);
        QCOMPARE(asked.text, QStringLiteral("%1 は他のプログラムによって変更されています。\n上書きしますか？")
                                 .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(readBytes(file), QByteArray("theirs <P>one</P>\r\n"));
        QVERIFY(Form1->Modified());
        QCOMPARE(copiesIn(folder).size(), 2);
    }

    // A real pelto process, started in another folder with a relative name,
    // typed into and killed: its text comes back in the next run with its
    // full path and format, saves there, and ends with that run.
    void crashAndRestore()
    {
        const QString file = home->filePath(QStringLiteral("page.html"));
        const QByteArray bytes("<P>\xe6\x97\xa5</P>\n<P>b</P>\n");  // UTF-8, LF
        writeBytes(file, bytes);
        QProcess pelto;
        QVERIFY(QDir::currentPath() != home->path());
        startPelto(&pelto, QStringLiteral("page.html"), QStringLiteral("typed "));

        QTRY_VERIFY_WITH_TIMEOUT(copiesIn(folder).size() == 1, Recovery::IntervalMs + 20000);
        const QString crashedCopy = copiesIn(folder).constFirst();
        QCOMPARE(::kill(pid_t(pelto.processId()), SIGKILL), 0);
        QVERIFY(pelto.waitForFinished());
        QCOMPARE(pelto.exitStatus(), QProcess::CrashExit);
        QCOMPARE(copiesIn(folder), QStringList{crashedCopy});
        QCOMPARE(readBytes(file), bytes);

        // The next run, with the same home.
        createForms(QString());
        QTRY_VERIFY(!recoveryBar()->isHidden());
        press("RestoreButton");
        QCOMPARE(editorText(), QStringLiteral("typed <P>日</P>\r\n<P>b</P>\r\n"));
        QCOMPARE(Form1->DocumentPath(), file);
        QVERIFY(Form1->Modified());
        QVERIFY((Form1->documentFormat() == FileFormat{TextEncoding::Utf8, false, LineBreak::Lf}));
        QVERIFY(recoveryBar()->isHidden());
        QVERIFY(!copiesIn(folder).contains(crashedCopy));
        QCOMPARE(copiesIn(folder).size(), 1);

        Form1->Save2Click(nullptr);
        QCOMPARE(readBytes(file), "typed " + bytes);

        // A normal end leaves nothing behind.
        destroyForms();
        QVERIFY(copiesIn(folder).isEmpty());
    }
};

// Supplies main() with an application object. The include after it brings in the generated
// meta-object code, needed because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
