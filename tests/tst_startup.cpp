// What the window holds right after start-up, and how the argument is found.
#include "app/Unit1.h"
#include "app/start_document.h"
#include "rules/file_names.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "common/files.h"
#include "support/modal.h"
#include "common/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Checks the window as createForms() leaves it. There is no init(): a test first prepares the
// template, the argument's file or the current folder, since these are read while the window
// starts, and then builds the form itself.
class StartupTest : public QObject
{
    Q_OBJECT
private:
    // Shared by the tests and their rows, so files written by one row are still there for the
    // next.
    QTemporaryDir dir;

private Q_SLOTS:
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
        // The template has one fixed path, and a file left there would become the start text of
        // the next test. Where no template was written, remove() fails without harm.
        QFile::remove(TemplateFile());
    }

    void startDocument_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");   // empty: no template
        QTest::addColumn<QString>("argument");           // "<file>" stands for the test file
        QTest::addColumn<QByteArray>("fileBytes");       // empty: the file is missing
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<bool>("expectPath");
        QTest::addColumn<QString>("expectedMessageTitle");

        const QByteArray templ("<HTML>template\r\n</HTML>\r\n");
        // Written as raw bytes, so the row shows the file being decoded and not just copied.
        const QByteArray page("<P>\x82\xa0\r\nline2\r\n");  // Shift_JIS "あ"
        const QString pageText = QStringLiteral("<P>あ\r\nline2\r\n");

        // Without an argument the template supplies the text but not a path, so the caption holds
        // the prefix alone.
        QTest::newRow("no argument, template") << templ << "" << QByteArray()
                                               << "<HTML>template\r\n</HTML>\r\n" << false << "";
        QTest::newRow("no argument, no template") << QByteArray() << "" << QByteArray()
                                                  << DefaultDocument() << false << "";
        // Template and file both exist here; the text must come from the file.
        QTest::newRow("argument, template ignored") << templ << "<file>" << page << pageText
                                                     << true << "";
        // No file is written for this row. The window starts with the built-in document but keeps
        // the path it was given, and no message is expected.
        QTest::newRow("missing file") << templ << "<file>" << QByteArray() << DefaultDocument()
                                      << true << "";
        // The lone LF shows as CR LF like the first break, and yet the document counts as
        // unmodified and the file on disk keeps its mixed breaks.
        QTest::newRow("mixed breaks open") << QByteArray() << "<file>" << QByteArray("a\r\nb\nc")
                                           << "a\r\nb\r\nc" << true << "";
        // A file that cannot be taken whole is reported, and the document
        // loses the path so that no save can overwrite that file.
        QTest::newRow("zero byte refused") << templ << "<file>" << QByteArray("ab\0cd", 5)
                                           << DefaultDocument() << false << "読み取りエラー";
        // The length has to be given: built from the pointer alone, the array would stop at the
        // zero byte and hold just "a".
        QTest::newRow("template refused") << QByteArray("a\0b", 3) << "" << QByteArray()
                                          << DefaultDocument() << false << "読み取りエラー";
    }

    void startDocument()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QString, argument);
        QFETCH(QByteArray, fileBytes);
        QFETCH(QString, expectedText);
        QFETCH(bool, expectPath);
        QFETCH(QString, expectedMessageTitle);

        if (!templateBytes.isEmpty())
            writeBytes(TemplateFile(), templateBytes);
        // The row's name is part of the file name. With one fixed name, the "missing file" row
        // would find the page written by the row before it.
        const QString file = dir.filePath(QStringLiteral("page %1.html").arg(QTest::currentDataTag()));
        if (!fileBytes.isEmpty())
            writeBytes(file, fileBytes);
        if (argument == QLatin1String("<file>"))
            argument = file;

        ModalRecord record;
        // Set up before the form is built, because the message may come during start-up or from
        // the event loop afterwards. The wait further down covers the second case.
        if (!expectedMessageTitle.isEmpty())
            whenModal(pressButton(QMessageBox::Ok), &record);
        createForms(argument);
        if (!expectedMessageTitle.isEmpty()) {
            QTRY_VERIFY(record.seen);
            QCOMPARE(record.title, expectedMessageTitle);
            QVERIFY(!record.text.isEmpty());
        }

        QCOMPARE(editorText(), expectedText);
        // The caption and the path follow the argument as given; after a refused file both have to
        // be empty of it.
        QCOMPARE(Form1->windowTitle(), CaptionPrefix + (expectPath ? argument : QString()));
        QCOMPARE(Form1->DocumentPath(), expectPath ? argument : QString());
        QVERIFY(!Form1->Modified());
        // Loading must leave the caret at the start and not behind the inserted text.
        QCOMPARE(Form1->editor()->textCursor().position(), 0);
        if (!fileBytes.isEmpty()) {
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), fileBytes);  // never touched
        }
    }

    // A template or an argument's file that does not open (no permission to
    // read it) is passed over without a word, as a missing one is; the
    // caption still names the argument.
    void unreadableFileIsSilent_data()
    {
        QTest::addColumn<bool>("asArgument");
        QTest::newRow("template") << false;
        QTest::newRow("argument") << true;
    }

    void unreadableFileIsSilent()
    {
        QFETCH(bool, asArgument);
        // The template is read when there is no argument, so the two rows send the unreadable file
        // through two different ways of loading.
        const QString file = asArgument ? dir.filePath(QStringLiteral("locked.html")) : TemplateFile();
        writeBytes(file, "<P>locked</P>\r\n");
        // An empty permission set takes away reading for the owner too.
        QVERIFY(QFile::setPermissions(file, QFile::Permissions()));
        // QTemporaryDir makes a folder that its owner alone may enter. The way to it has to be
        // open, or the test would stumble over the folder and not over the file.
        QVERIFY(OrdinaryUser::openWayTo(dir.path()));

        ModalRecord anything;
        // No dialog is expected. If one does come, this closes it so that the test can't hang, and
        // the check below prints its text.
        whenModal(pressButton(QMessageBox::Ok), &anything, 1000);
        {
            // On Unix, root can read a file whatever its mode, so the form has to be built as an
            // ordinary user for the permissions to count. The block keeps this to createForms().
            const OrdinaryUser user;
            QVERIFY(user.isActive());
            createForms(asArgument ? file : QString());
        }
        runQueuedWork();  // a message would come up once the event loop runs
        QVERIFY2(!anything.seen, qPrintable(anything.text));
        QCOMPARE(editorText(), DefaultDocument());
        // An unreadable argument keeps its path, as a missing one does. This differs from the
        // refused zero-byte file, where the path is dropped.
        QCOMPARE(Form1->DocumentPath(), asArgument ? file : QString());
        // Gives the owner the usual rights back, so that no locked file stays behind.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    }

    // A relative argument opens relative to the current folder and stands in
    // the caption as given.
    void relativeArgument()
    {
        writeBytes(dir.filePath(QStringLiteral("rel.htm")), "relative\r\n");
        // The current folder belongs to the whole process. It is put back before the checks,
        // because a failing check returns at once and would leave it changed for later tests.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        createForms(QStringLiteral("rel.htm"));
        QDir::setCurrent(previous);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("pelto   -   rel.htm"));
        QCOMPARE(editorText(), QStringLiteral("relative\r\n"));
    }

    // The rows show that just the last extension of the file name is replaced: "pelto.v2.bin"
    // keeps ".v2", and the dot in the folder "my.tools" does not count.
    void templateName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/opt/bin/pelto" << "/opt/bin/pelto.ini";
        QTest::newRow("extension") << "/opt/bin/pelto.exe" << "/opt/bin/pelto.ini";
        QTest::newRow("dot in folder only") << "/opt/my.tools/pelto" << "/opt/my.tools/pelto.ini";
        QTest::newRow("two dots") << "/opt/pelto.v2.bin" << "/opt/pelto.v2.ini";
    }

    void templateName()
    {
        QFETCH(QString, executable);
        QFETCH(QString, expected);
        // A plain calculation on the path, with no window built. cleanup() still runs after each
        // row, so destroyForms() has to cope with there being no forms.
        QCOMPARE(templateFilePathFor(executable), expected);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
