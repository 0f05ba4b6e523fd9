// Another program changes the document's file: a bar says so without
// stopping the typing, and a save over that file asks first.
#include "app/Unit1.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "editor/notice_bar.h"
#include "safeguards/file_watch.h"
#include "support/app_fixture.h"
#include "common/files.h"
#include "support/modal.h"
#include "support/status_menu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QByteArray Ours("<P>one</P>\r\n");
const QByteArray Theirs("<P>two</P>\r\n");  // same size as Ours

void typeSomething()
{
    selectRange(0, 0);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(Form1->editor(), &press);
    QVERIFY(Form1->Modified());
}

NoticeBar* changeBar()
{
    return control<NoticeBar>(QStringLiteral("FileChangeBar"));
}

bool offers(const char* button)
{
    auto* found = changeBar()->findChild<QPushButton*>(QLatin1String(button));
    return found && !found->isHidden();
}

QString question(const QString& path)
{
    return QStringLiteral("%1 は他のプログラムによって変更されています。\n上書きしますか？")
        .arg(QDir::toNativeSeparators(path));
}

// What the message box that `save` showed said, if it showed one.
struct Asked {
    bool seen = false;
    QString title;
    QString text;
};

// Runs `save`, answering its message box, if any, with `answer`.
Asked saveAnswering(const std::function<void()>& save, QMessageBox::StandardButton answer)
{
    ModalRecord record;
    whenModal(pressButton(answer), &record);
    save();
    cancelPendingModals();
    return Asked{record.seen, record.title, record.text};
}

// What another program does to the file.
enum class Change { Rename, InPlace, SameSizeAndTime, Delete };

void changeOnDisk(const QString& path, Change change)
{
    switch (change) {
    case Change::Rename: {
        // An editor or a build tool that writes a new file and renames it over.
        const QString temporary = path + QStringLiteral(".new");
        writeBytes(temporary, Theirs);
        QCOMPARE(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
        break;
    }
    case Change::InPlace:
        writeBytes(path, Theirs + "more");
        break;
    case Change::SameSizeAndTime: {
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(Theirs), Theirs.size());
        file.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // Only the bytes tell this change apart.
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        break;
    }
    case Change::Delete:
        QVERIFY(QFile::remove(path));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Change)

class FileWatchTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString file;
    int sentinels = 0;

    // Waits until the watch has looked at the disk after every change made
    // so far: a file written beside the document now is reported after
    // them, and the look that it brings about comes last.
    void settleWatch()
    {
        auto* watch = Form1->findChild<FileWatch*>();
        QVERIFY(watch);
        QSignalSpy seen(watch->findChild<QFileSystemWatcher*>(), &QFileSystemWatcher::directoryChanged);
        // A new name: the folder's watch reports files coming, not changing.
        writeBytes(dir.filePath(QStringLiteral("sentinel-%1").arg(++sentinels)), "s");
        QTRY_VERIFY(!seen.isEmpty());
        QTRY_VERIFY(!watch->checkPending());
    }

    void openOurs()
    {
        file = dir.filePath(QStringLiteral("page %1.html").arg(QString::fromLatin1(QTest::currentTestFunction())));
        if (QTest::currentDataTag())
            file = dir.filePath(QStringLiteral("page %1.html").arg(QString::fromLatin1(QTest::currentDataTag())));
        writeBytes(file, Ours);
        createForms(QString());
        QVERIFY(Form1->openDocument(file).ok());
        QVERIFY(changeBar()->isHidden());
    }

private Q_SLOTS:
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    // Every way another program can change the file shows the bar; the
    // bar only warns once there are edits; the save asks, Cancel keeps the
    // other program's file and the edits, OK writes ours.
    void changedByOtherProgram_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("replaced by rename") << Change::Rename;
        QTest::newRow("rewritten in place") << Change::InPlace;
        QTest::newRow("same size and time") << Change::SameSizeAndTime;
        QTest::newRow("deleted") << Change::Delete;
    }

    void changedByOtherProgram()
    {
        QFETCH(Change, change);
        openOurs();
        changeOnDisk(file, change);
        const QByteArray theirs = readBytes(file);

        QTRY_VERIFY(!changeBar()->isHidden());
        QVERIFY(changeBar()->text().contains(QDir::toNativeSeparators(file)));
        QCOMPARE(offers("ReloadButton"), change != Change::Delete);
        QVERIFY(offers("IgnoreButton"));

        typeSomething();
        QVERIFY(!changeBar()->isHidden());
        QVERIFY(!offers("ReloadButton"));
        QVERIFY(!offers("IgnoreButton"));

        const Asked cancelled = saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Cancel);
        QVERIFY(cancelled.seen);
        QCOMPARE(cancelled.title, QStringLiteral("確認"));
        QCOMPARE(cancelled.text, question(file));
        QVERIFY(Form1->Modified());
        QCOMPARE(readBytes(file), theirs);  // a deleted file stays deleted

        const Asked confirmed = saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok);
        QVERIFY(confirmed.seen);
        QCOMPARE(readBytes(file), "x" + Ours);
        QVERIFY(!Form1->Modified());
        QVERIFY(changeBar()->isHidden());
    }

    // Whatever reads the file again makes what it read the file as the user
    // knows it: the save that follows asks nothing.
    void readingAgainAsksNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("reload from the bar") << "reload";
        QTest::newRow("reopen in an encoding") << "reopen";
        QTest::newRow("open") << "open";
    }

    void readingAgainAsksNothing()
    {
        QFETCH(QString, how);
        openOurs();
        changeOnDisk(file, Change::Rename);
        QTRY_VERIFY(offers("ReloadButton"));
        if (how == QLatin1String("reload")) {
            QTest::mouseClick(changeBar()->findChild<QPushButton*>(QStringLiteral("ReloadButton")), Qt::LeftButton);
        } else if (how == QLatin1String("reopen")) {
            chooseStatusEntry("StatusEncoding", QStringLiteral("開き直す"), QStringLiteral("Shift_JIS"));
        } else {
            whenModal(acceptFileDialog(file));
            Form1->Open1Click(nullptr);
        }
        QCOMPARE(editorText(), QString::fromLatin1(Theirs));
        QVERIFY(changeBar()->isHidden());
        typeSomething();
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        QCOMPARE(readBytes(file), "x" + Theirs);
    }

    // Converting keeps the text the user had: the changed file is still
    // theirs, and the save asks.
    void convertStillAsks()
    {
        openOurs();
        changeOnDisk(file, Change::Rename);
        QTRY_VERIFY(!changeBar()->isHidden());
        chooseStatusEntry("StatusEncoding", QStringLiteral("変換"), QStringLiteral("UTF-8"));
        QVERIFY(saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Cancel).seen);
        QCOMPARE(readBytes(file), Theirs);
    }

    // The frameset builder writes with the checks of a save: over the
    // document's file, changed by another program, it asks first, and
    // Cancel there is a cancelled save.
    void framesetOverChangedFileAsks()
    {
        openOurs();
        changeOnDisk(file, Change::InPlace);
        QTRY_VERIFY(!changeBar()->isHidden());
        ModalRecord asked;
        ModalRecord cancelled;
        whenModal(then([](QWidget* dialog) { click(dialog, "ButtonOK"); }, [this, &asked, &cancelled] {
            whenModal(then(acceptFileDialog(file), [&asked, &cancelled] {
                // The file dialog's own question about an existing file first.
                whenModal(then(pressButton(QMessageBox::Yes), [&asked, &cancelled] {
                    whenModal(then(pressButton(QMessageBox::Cancel),
                                   [&cancelled] { whenModal(pressButton(QMessageBox::Ok), &cancelled); }),
                              &asked);
                }));
            }));
        }));
        click(Form1, "ToolButtonFram1");
        QCOMPARE(asked.text, question(file));
        QCOMPARE(cancelled.title, QStringLiteral("キャンセル"));
        QCOMPARE(readBytes(file), Theirs + "more");
    }

    // Save As onto the same file is the same overwrite and asks the same.
    void saveAsOntoChangedFileAsks()
    {
        openOurs();
        changeOnDisk(file, Change::InPlace);
        QTRY_VERIFY(!changeBar()->isHidden());
        typeSomething();

        ModalRecord ours;
        whenModal(then(acceptFileDialog(file), [&ours] {
            whenModal(then(pressButton(QMessageBox::Yes), [&ours] { whenModal(pressButton(QMessageBox::Cancel), &ours); }));
        }));
        Form1->Save1Click(nullptr);
        QVERIFY(ours.seen);
        QCOMPARE(ours.text, question(file));
        QCOMPARE(readBytes(file), Theirs + "more");
        QVERIFY(Form1->Modified());
    }

    // Reload takes the new bytes as an unmodified document; Ignore keeps the
    // text, and the save over the changed file still asks.
    void reloadAndIgnore()
    {
        openOurs();
        changeOnDisk(file, Change::Rename);
        QTRY_VERIFY(offers("ReloadButton"));
        QTest::mouseClick(changeBar()->findChild<QPushButton*>(QStringLiteral("ReloadButton")), Qt::LeftButton);
        QCOMPARE(editorText(), QString::fromLatin1(Theirs));
        QVERIFY(!Form1->Modified());
        QVERIFY(changeBar()->isHidden());
        typeSomething();
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        QCOMPARE(readBytes(file), "x" + Theirs);

        changeOnDisk(file, Change::InPlace);
        QTRY_VERIFY(offers("IgnoreButton"));
        QTest::mouseClick(changeBar()->findChild<QPushButton*>(QStringLiteral("IgnoreButton")), Qt::LeftButton);
        QVERIFY(changeBar()->isHidden());
        QCOMPARE(editorText(), QString::fromLatin1("x" + Theirs));
        // Later noise in the folder does not bring the answered bar back.
        writeBytes(dir.filePath(QStringLiteral("neighbour.html")), "n");
        settleWatch();
        QVERIFY(changeBar()->isHidden());
        QVERIFY(saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
    }

    // pelto's own writes, atomic replaces included, never count as another
    // program's: saves, Save As onto the file, and a frameset saved beside it.
    void ownWritesAskNothing()
    {
        openOurs();
        typeSomething();
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        QCOMPARE(readBytes(file), "x" + Ours);

        typeSomething();
        ModalRecord ours;
        whenModal(then(acceptFileDialog(file), [&ours] {
            whenModal(then(pressButton(QMessageBox::Yes), [&ours] { whenModal(pressButton(QMessageBox::Ok), &ours, 1000); }));
        }));
        Form1->Save1Click(nullptr);
        cancelPendingModals();
        QVERIFY(!ours.seen);
        QCOMPARE(readBytes(file), "xx" + Ours);

        const QString frames = dir.filePath(QStringLiteral("frames.html"));
        whenModal(then([](QWidget* dialog) { click(dialog, "ButtonOK"); },
                       [frames] { whenModal(acceptFileDialog(frames)); }));
        click(Form1, "ToolButtonFram1");
        QVERIFY(QFileInfo::exists(frames));

        typeSomething();
        settleWatch();
        QVERIFY(changeBar()->isHidden());
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        QCOMPARE(readBytes(file), "xxx" + Ours);
        settleWatch();
        QVERIFY(changeBar()->isHidden());
    }

    // Another program puts its file in place just after pelto's save has
    // written, before pelto looks at what it wrote: the file is theirs,
    // whole, and pelto does not take it for its own. The bar says so and
    // the next save asks.
    void replacedJustAfterTheSave()
    {
        openOurs();
        typeSomething();
        // The save clears the modified flag once the file is written.
        const QMetaObject::Connection replace = connect(Form1->document(), &Document::modificationChanged, this,
                                                        [this](bool modified) {
                                                            if (!modified)
                                                                changeOnDisk(file, Change::Rename);
                                                        });
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        disconnect(replace);
        QCOMPARE(readBytes(file), Theirs);
        QVERIFY(!Form1->Modified());
        QTRY_VERIFY(!changeBar()->isHidden());
        QVERIFY(changeBar()->text().contains(QStringLiteral("他のプログラムによって変更されました")));
        QVERIFY(offers("ReloadButton"));

        typeSomething();
        const Asked asked = saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Cancel);
        QVERIFY(asked.seen);
        QCOMPARE(asked.text, question(file));
        QCOMPARE(readBytes(file), Theirs);
    }

    // A pipe put in the file's place is a change like any other: told at
    // once, and the window never waits on it for a writer.
    void replacedByPipe()
    {
        openOurs();
        QVERIFY(QFile::remove(file));
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
        QTRY_VERIFY(!changeBar()->isHidden());
        QVERIFY(changeBar()->text().contains(QStringLiteral("他のプログラムによって変更されました")));
        settleWatch();
        typeSomething();
        QCOMPARE(editorText(), QStringLiteral("x") + QString::fromLatin1(Ours));
    }

    // Touching the file, or putting an identical copy in its place, leaves
    // the bytes the user saw: no bar, no question.
    void identicalBytesAreNoChange()
    {
        openOurs();
        typeSomething();
        const QString temporary = file + QStringLiteral(".new");
        writeBytes(temporary, Ours);
        QCOMPARE(std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()), 0);
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0), 0);
        settleWatch();
        QVERIFY(changeBar()->isHidden());
        QVERIFY(!saveAnswering([] { Form1->Save2Click(nullptr); }, QMessageBox::Ok).seen);
        QCOMPARE(readBytes(file), "x" + Ours);
    }

    // A file that another program removed is not written again behind the
    // user's back, however long the document stays open with edits.
    void vanishedFileIsNotRecreated()
    {
        openOurs();
        typeSomething();
        changeOnDisk(file, Change::Delete);
        QTRY_VERIFY(!changeBar()->isHidden());
        settleWatch();
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(Form1->Modified());
    }
};

QTEST_MAIN(FileWatchTest)
#include "tst_file_watch.moc"
