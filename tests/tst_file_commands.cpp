// New, open, save, save as and closing: nothing the user typed or stored is lost.
#include "app/Unit1.h"
#include "app/start_document.h"
#include "rules/file_names.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "common/files.h"
#include "support/modal.h"
#include "common/ordinary_user.h"
#include "editor/notice_bar.h"
#include "support/check_box_input.h"
#include "support/status_menu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTest>

#include <optional>
#include <sys/stat.h>

namespace {
// Makes the document modified by typing, as a user would.
void typeSomething(const QString& text = QStringLiteral("typed"))
{
    // The caret goes to the very start, so typed text always lands in front of the document. Later
    // checks rely on this when they look for "typed" as a prefix, or for "newtyped<HTML>" after
    // two calls.
    selectRange(0, 0);
    // The event carries text but no key code, so characters that no single key produces, such as 表
    // or an emoji, can be entered the same way as "typed".
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(Form1->editor(), &press);
    // sendEvent() delivers the key before it returns, so the state can be checked at once. A
    // failing check here is recorded but returns only from this helper; the calling test goes on.
    QVERIFY(Form1->Modified());
}

// Escape as the user presses it: into the box's focused button.
void pressEscape(QWidget* modal)
{
    // When nothing in the box has the focus, the key goes to the box itself, so the helper never
    // passes a null widget to keyClick().
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
}

// Runs New, Open or closing the window; true when the window closed.
bool runCommand(const QString& command)
{
    // Any command other than "new" and "open" closes the window. New and Open give false, so a
    // caller can check "not closed" for every command without telling them apart.
    if (command == QLatin1String("new"))
        Form1->New1Click(nullptr);
    else if (command == QLatin1String("open"))
        Form1->Open1Click(nullptr);
    else
        return Form1->close();
    return false;
}

NoticeBar* discardBar()
{
    // The bar is looked up again on each call instead of being kept, because cleanup() destroys
    // the forms and a stored pointer would not outlive the test.
    return control<NoticeBar>(QStringLiteral("DiscardBar"));
}
} // namespace

// Each form test makes the form with createForms(), calls its command handlers directly and then
// compares editor text, path, modified flag and bytes on disk. A handler runs its dialogs inside
// the call and returns only when they are closed, so the answer has to be queued with whenModal()
// before the call. Where one dialog leads to the next, then() queues the following answer once the
// first has been given.
class FileCommandsTest : public QObject
{
    Q_OBJECT
private:
    // One folder serves the whole run, as QTest uses a single instance for every test and data
    // row. Files left by one row are there for the next, so a test must write or remove the files
    // it depends on.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private Q_SLOTS:
    // QTest calls this after every test and every data row, also after a failed one.
    void cleanup()
    {
        // An answer still waiting would otherwise press a button in a dialog of the next test.
        cancelPendingModals();
        destroyForms();
        // New loads this file when it exists, so one left behind would change what later tests
        // find after New.
        QFile::remove(TemplateFile());
    }

    // Opened and saved without edits, every kind of file comes back byte for
    // byte; an edit changes only what was edited.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("typed");
        // The typed text as it must appear in the file, in that file's own encoding: "表" becomes
        // 95 5C in Shift_JIS and "é" becomes C3 A9 in UTF-8.
        QTest::addColumn<QByteArray>("typedBytes");
        // The second byte of "表" is 0x5C, the ASCII backslash, so code that handled the bytes one
        // at a time would show up here.
        QTest::newRow("Shift_JIS, CR LF") << QByteArray("<P>\x93\xfa\x96\x7b\x8c\xea</P>\r\n<BR>\r\n")
                                          << "表" << QByteArray("\x95\x5c");
        QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf<P>\xe6\x97\xa5\xe6\x9c\xac</P>\r\n")
                                         << "é" << QByteArray("\xc3\xa9");
        // Without a mark the encoding has to be found from the content. C2 A0 is a no-break space,
        // which QTextDocument::toPlainText() gives back as an ordinary space, so text taken that
        // way would fail this row.
        QTest::newRow("UTF-8 without mark") << QByteArray("<P>\xe6\x97\xa5</P>\n<P>\xc2\xa0</P>\n")
                                            << "x" << QByteArray("x");
        // An empty line stays empty, and no break may be added after the last line.
        QTest::newRow("LF only, no final break") << QByteArray("a\nb\n\nc") << "y" << QByteArray("y");
        QTest::newRow("CR only") << QByteArray("a\rb\r") << "z" << QByteArray("z");
    }

    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, typed);
        QFETCH(QByteArray, typedBytes);
        // The row's tag is part of the name, so each row opens and saves a file of its own.
        const QString file = path(QStringLiteral("round %1.html").arg(QTest::currentDataTag()));
        writeBytes(file, bytes);

        createForms(QString());
        whenModal(acceptFileDialog(file));
        Form1->Open1Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), file);
        QVERIFY(!Form1->Modified());

        // Mark it modified without changing it, then save over the file.
        Form1->setModified(true);
        Form1->Save2Click(nullptr);
        // Encoding, byte order mark and line breaks must all have been remembered from the open,
        // since the editor's text alone does not tell them.
        QCOMPARE(readBytes(file), bytes);
        QVERIFY(!Form1->Modified());

        typeSomething(typed);
        Form1->Save2Click(nullptr);
        // A mark has to stay in front of the typed text. With one, the file becomes EF BB BF, then
        // C3 A9, then the old bytes from offset 3; without one, the typed bytes are simply put
        // before the old ones.
        QCOMPARE(readBytes(file), (bytes.startsWith("\xef\xbb\xbf") ? QByteArray("\xef\xbb\xbf") : QByteArray())
                                      + typedBytes + bytes.mid(bytes.startsWith("\xef\xbb\xbf") ? 3 : 0));
    }

    void extensionRule_data()
    {
        // The extension is added only when the part after the last slash has no dot: "index"
        // becomes "index.html", while "index.htm" and "page.txt" stay as they are.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("used");
        QTest::newRow("index") << "/site/index" << "/site/index.html";
        QTest::newRow("index.htm") << "/site/index.htm" << "/site/index.htm";
        QTest::newRow("page.txt") << "/site/page.txt" << "/site/page.txt";
        // The dot belongs to the folder, so the name still counts as having no extension. A search
        // through the whole path would get this wrong.
        QTest::newRow("folder with a dot") << "/my.site/index" << "/my.site/index.html";
        QTest::newRow("README") << "/site/README" << "/site/README.html";
        // The name after the slash is empty, holds no dot and so becomes ".html".
        QTest::newRow("folder path only") << "/site/" << "/site/.html";
        QTest::newRow("bare name") << "page" << "page.html";
        // A leading dot counts like any other dot, so nothing is added.
        QTest::newRow("dot file") << "/site/.page" << "/site/.page";
    }

    void extensionRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        QCOMPARE(withHtmlExtension(chosen), used);
    }

    // Save as: the rule names the file written and the caption; when it names
    // an existing file the user is asked first.
    void saveAsWithExtension()
    {
        createForms(QString());
        typeSomething();
        whenModal(acceptFileDialog(path(QStringLiteral("index"))));
        Form1->Save1Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), path(QStringLiteral("index.html")));
        // The default document starts with <HTML> and is written with CR LF; the typed text stands
        // before it.
        QVERIFY(readBytes(path(QStringLiteral("index.html"))).startsWith("typed<HTML>\r\n"));
        // Only the name with the extension may be created, not the bare one the user chose as
        // well.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("index"))));
        QVERIFY(!Form1->Modified());

        // "page" typed while page.html exists: Cancel writes nothing.
        writeBytes(path(QStringLiteral("page.html")), "old");
        typeSomething(QStringLiteral("new"));
        ModalRecord question;
        // The user typed "page", which does not exist; the clash is with page.html, the name the
        // extension rule makes of it. The second answer is queued only after the file dialog is
        // accepted, because the question follows it.
        whenModal(then(acceptFileDialog(path(QStringLiteral("page"))),
                       [&] { whenModal(pressButton(QMessageBox::Cancel), &question); }));
        Form1->Save1Click(nullptr);
        QVERIFY(question.seen);
        QCOMPARE(question.title, QStringLiteral("確認"));
        QCOMPARE(readBytes(path(QStringLiteral("page.html"))), QByteArray("old"));
        // A cancelled save as must not take over the new name: the document still belongs to
        // index.html and still counts as modified.
        QCOMPARE(Form1->DocumentPath(), path(QStringLiteral("index.html")));
        QVERIFY(Form1->Modified());

        // OK replaces it.
        whenModal(then(acceptFileDialog(path(QStringLiteral("page"))),
                       [] { whenModal(pressButton(QMessageBox::Ok)); }));
        Form1->Save1Click(nullptr);
        // "new" was typed at the start, in front of the earlier "typed", so the two appear in
        // reverse order of typing.
        QVERIFY(readBytes(path(QStringLiteral("page.html"))).startsWith("newtyped<HTML>"));
        QCOMPARE(Form1->DocumentPath(), path(QStringLiteral("page.html")));
    }

    // After New the document has no name, and neither dialog offers the
    // last one: Enter on the save dialog must not replace that file.
    void dialogsOfferNoNameAfterNew_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "save";
        QTest::newRow("open") << "open";
    }

    void dialogsOfferNoNameAfterNew()
    {
        QFETCH(QString, command);
        const QString opened = path(QStringLiteral("a.htm"));
        const QString first = path(QStringLiteral("first.html"));
        writeBytes(opened, "<P>a</P>\r\n");
        // The previous row saved to this name in the shared folder. Left there, it would make the
        // save as below ask about replacing it.
        QFile::remove(first);
        createForms(QString());
        // One name goes through the open dialog and another through the save dialog, so either
        // dialog has a last name it could wrongly offer after New.
        whenModal(acceptFileDialog(opened));
        Form1->Open1Click(nullptr);
        whenModal(acceptFileDialog(first));
        Form1->Save1Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), first);
        Form1->New1Click(nullptr);
        typeSomething();

        // The starting value is not empty, and neither is the one for a missing name field. A
        // dialog that never came up therefore fails the final comparison with an empty string
        // instead of passing it.
        QString offered = QStringLiteral("<no dialog>");
        bool openAfterEnter = false;
        ModalRecord question;
        // This runs while the dialog is open: it notes the offered name, tries Enter in the save
        // case, and then rejects the dialog so that the handler can return.
        whenModal([&](QWidget* modal) {
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            offered = name ? name->text() : QStringLiteral("<no name field>");
            if (command == QLatin1String("save")) {
                // Enter should bring up nothing. If it did raise a question, this answer would
                // turn it down and record it, so the test would fail with its text instead of
                // hanging.
                whenModal(rejectDialog(), &question, 500);
                QTest::keyClick(modal, Qt::Key_Return);
                // With an empty name Enter must leave the dialog standing, which shows that it
                // accepted nothing.
                openAfterEnter = modal->isVisible();
            }
            rejectDialog()(modal);
        });
        if (command == QLatin1String("save")) {
            Form1->Save2Click(nullptr);
            QVERIFY2(!question.seen, qPrintable(question.text));
            QVERIFY(openAfterEnter);
            QVERIFY(Form1->Modified());
        } else {
            // The typed text would bring up the change prompt first, and the queued action is
            // meant for the file dialog.
            Form1->setModified(false);
            Form1->Open1Click(nullptr);
        }
        QCOMPARE(offered, QString());
        QCOMPARE(Form1->DocumentPath(), QString());
        // first.html holds what save as wrote from a.htm; the text typed after New must not have
        // reached it.
        QCOMPARE(readBytes(first), QByteArray("<P>a</P>\r\n"));
    }

    // Save on a document without a path is save as.
    void saveWithoutPath()
    {
        createForms(QString());
        typeSomething();
        whenModal(acceptFileDialog(path(QStringLiteral("nopath.htm"))));
        Form1->Save2Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), path(QStringLiteral("nopath.htm")));
        QVERIFY(!Form1->Modified());
    }

    void openCases_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedPath");  // empty: the "not found" message
        QTest::newRow("typed page opens page.html") << "page" << "page.html";
        // A file named README does exist in the folder, but the rule turns the typed name into
        // README.html, which does not. Open must report that and not fall back to the bare name.
        QTest::newRow("README opens README.html, missing") << "README" << "";
        QTest::newRow("missing file") << "gone.html" << "";
    }

    void openCases()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expectedPath);
        writeBytes(path(QStringLiteral("page.html")), "<P>page</P>\r\n");
        writeBytes(path(QStringLiteral("README")), "readme\r\n");
        createForms(QString());
        typeSomething();
        const QString before = editorText();

        ModalRecord message;
        // In the row that succeeds no message follows the dialog; the second answer then stays
        // unused until cleanup() cancels it.
        whenModal(then(acceptFileDialog(path(typed)), [&] {
            whenModal(pressButton(QMessageBox::Ok), &message);
        }), nullptr);
        Form1->setModified(false);  // no change prompt here
        Form1->Open1Click(nullptr);
        if (expectedPath.isEmpty()) {
            // QTRY_VERIFY keeps the event loop running, so the message may also come up after
            // Open1Click() has returned.
            QTRY_VERIFY(message.seen);
            QCOMPARE(message.text, QStringLiteral("ファイルがありません。"));
            QCOMPARE(message.title, QStringLiteral("読み取りエラー"));
            // A failed open must leave both the text and the empty path of the document alone.
            QCOMPARE(editorText(), before);
            QCOMPARE(Form1->DocumentPath(), QString());
        } else {
            QCOMPARE(Form1->DocumentPath(), path(expectedPath));
            QCOMPARE(editorText(), QStringLiteral("<P>page</P>\r\n"));
        }
    }

    // A file that cannot be taken whole is refused on Open, and the document
    // stays as it was.
    void openRefused()
    {
        // The length is given because a plain string literal would end at the zero byte and the
        // file would hold only "a".
        writeBytes(path(QStringLiteral("zero.html")), QByteArray("a\0b", 3));
        createForms(QString());
        ModalRecord message;
        whenModal(then(acceptFileDialog(path(QStringLiteral("zero.html"))), [&] {
            whenModal(pressButton(QMessageBox::Ok), &message);
        }));
        Form1->Open1Click(nullptr);
        QTRY_VERIFY(message.seen);
        QCOMPARE(message.title, QStringLiteral("読み取りエラー"));
        // The file is there and was refused for its content, so the message must differ from the
        // one for a missing file.
        QVERIFY(message.text != QStringLiteral("ファイルがありません。"));
        QCOMPARE(editorText(), DefaultDocument());
        QCOMPARE(Form1->DocumentPath(), QString());
    }

    // Failed saves: a message that says what failed, nothing written, the
    // old file whole, the document still modified. Every file that cannot be
    // opened for writing gets the one read-only message, its path below it;
    // read-only holds for root too.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("kind");
        // Tells the two groups of checks apart: true expects the fixed read-only message with the
        // path in its details, false expects some other message that is not empty.
        QTest::addColumn<bool>("cannotOpen");
        QTest::newRow("folder does not exist") << "missing folder" << true;
        QTest::newRow("path is a folder") << "folder" << true;
        QTest::newRow("file mode 0444") << "read-only" << true;
        QTest::newRow("write fails midway") << "file size limit" << false;
        QTest::newRow("character Shift_JIS cannot hold") << "unencodable" << false;
        // Shift_JIS has a code for it, but the code reads back as "№".
        QTest::newRow("character Shift_JIS would change") << "one-way" << false;
    }

    void saveFailures()
    {
        QFETCH(QString, kind);
        QFETCH(bool, cannotOpen);
        // Each row gets its own target, so a folder or a read-only file left by one row does not
        // get in the way of the next.
        QString target = path(QStringLiteral("fail-%1.html").arg(QTest::currentDataTag()));
        const QByteArray old("old contents\r\n");
        if (kind == QLatin1String("missing folder"))
            target = path(QStringLiteral("no such folder/x.html"));
        else
            writeBytes(target, old);

        // The form takes the path while the target is still an ordinary file; the obstacle is put
        // in place afterwards, so that it is the save that meets it. Only the missing folder is
        // missing from the start, and the document keeps that path all the same.
        createForms(target);
        if (kind == QLatin1String("folder")) {
            QFile::remove(target);
            QVERIFY(QDir().mkdir(target));
        }
        if (kind == QLatin1String("read-only"))
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
        // A character the save refuses, and how the message names it.
        const bool unencodable = kind == QLatin1String("unencodable");
        const bool oneWay = kind == QLatin1String("one-way");
        // The message has to name the refused character by its code point, here U+1F600 for the
        // emoji. An empty value means that the row has no such character to look for.
        const QString mention = unencodable ? QStringLiteral("U+1F600") : oneWay ? QStringLiteral("U+F86F") : QString();
        typeSomething(unencodable ? QStringLiteral("😀") : oneWay ? QStringLiteral("\uF86F") : QStringLiteral("new"));
        if (kind == QLatin1String("file size limit")) {
            // Large enough to pass the limit set below.
            Form1->InsertSnippet(QString(200000, QLatin1Char('x')));
        }

        // The limit exists only in its own row and only around the save: 200000 characters against
        // 4096 bytes make the write fail after it has begun. It is lifted before the checks, so
        // that nothing else the test writes can run into it.
        std::optional<FileSizeLimit> limit;
        if (kind == QLatin1String("file size limit"))
            QVERIFY(limit.emplace(4096).isActive());
        ModalRecord message;
        whenModal(pressButton(QMessageBox::Ok), &message);
        Form1->Save2Click(nullptr);
        limit.reset();

        QTRY_VERIFY(message.seen);
        QCOMPARE(message.title, QStringLiteral("書き込みエラー"));
        const QString readOnly = QStringLiteral("読取専用のファイルです。\n上書きできません。");
        if (cannotOpen) {
            QCOMPARE(message.text, readOnly);
            // The path belongs in the details, not in the main text, and is written with the
            // platform's separators.
            QVERIFY2(message.details.contains(QDir::toNativeSeparators(target)), qPrintable(message.details));
        } else {
            QVERIFY(!message.text.isEmpty());
            QVERIFY(message.text != readOnly);
        }
        // The text is not on disk, so the document must still count as modified, or closing would
        // drop it without a prompt.
        QVERIFY(Form1->Modified());
        QCOMPARE(Form1->DocumentPath(), target);
        // What was at the target must be unchanged: the folder is still a folder, the missing path
        // is still missing, and a file still has its old bytes.
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(target).isDir());
        else if (kind == QLatin1String("missing folder"))
            QVERIFY(!QFileInfo::exists(target));
        else
            QCOMPARE(readBytes(target), old);
        if (!mention.isEmpty())
            QVERIFY2(message.text.contains(mention), qPrintable(message.text));
        // Nothing else was left in the folder either.
        const QStringList leftovers = QDir(dir.path()).entryList({QStringLiteral("*.html.*")}, QDir::Files);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(QLatin1Char(' '))));
    }

    // A writable file in a folder that takes no new files is saved in place.
    void savesInReadOnlyFolder()
    {
        // A folder of its own, because the mode set below would stop other tests from creating
        // files in the shared one.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("page.html"));
        writeBytes(file, "old\r\n");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0666), 0);
        // QTemporaryDir creates its folder for the owner alone, so another user could not even
        // reach the file without this.
        QVERIFY(OrdinaryUser::openWayTo(folder.path()));
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);

        createForms(file);
        typeSomething(QStringLiteral("new "));
        ModalRecord message;
        whenModal(pressButton(QMessageBox::Ok), &message, 500);
        {
            // Root is not held back by mode bits, so the save has to run as an ordinary user for
            // 0555 to mean anything. The block ends that before the folder's mode is changed back.
            const OrdinaryUser user;
            QVERIFY(user.isActive());
            Form1->Save2Click(nullptr);
        }
        // Done before the checks, since a failing check returns at once and QTemporaryDir could
        // then be unable to empty the folder.
        QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
        QVERIFY2(!message.seen, qPrintable(message.text + message.details));
        QCOMPARE(readBytes(file), QByteArray("new old\r\n"));
        QVERIFY(!Form1->Modified());
        // Hidden entries are listed too, so a leftover whose name starts with a dot would also be
        // found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("page.html")});
    }

    // The change prompt: only when modified; OK saves (over the file, or via
    // the save dialog); a save that does not happen stops the command;
    // Cancel discards.
    void changePrompt_data()
    {
        QTest::addColumn<QString>("command");   // new, open, close
        QTest::addColumn<bool>("hasPath");
        QTest::addColumn<QString>("answer");    // ok, ok-cancel-save, cancel
        // Four rows for each of the three commands. "ok" without a path goes through the save
        // dialog, and "ok-cancel-save" rejects that dialog.
        for (const char* command : {"new", "open", "close"}) {
            QTest::addRow("%s, path, OK", command) << command << true << "ok";
            QTest::addRow("%s, no path, OK, save cancelled", command) << command << false << "ok-cancel-save";
            QTest::addRow("%s, no path, OK, saved", command) << command << false << "ok";
            QTest::addRow("%s, Cancel discards", command) << command << true << "cancel";
        }
    }

    void changePrompt()
    {
        QFETCH(QString, command);
        QFETCH(bool, hasPath);
        QFETCH(QString, answer);
        const QString file = path(QStringLiteral("prompt.html"));
        const QString saveAs = path(QStringLiteral("saved-as.html"));
        // Earlier rows may have created this file, and an existing one would add a question about
        // replacing it that no answer is queued for.
        QFile::remove(saveAs);
        writeBytes(file, "original\r\n");
        // The template and other.html hold texts of their own, so the checks can tell a new
        // document from an opened one.
        writeBytes(TemplateFile(), "template\r\n");
        const QString other = path(QStringLiteral("other.html"));
        writeBytes(other, "other\r\n");

        createForms(hasPath ? file : QString());
        typeSomething();
        const QString edited = editorText();

        ModalRecord prompt;
        // Runs once the prompt is answered and queues what must follow. The longest path is Open
        // without a file name: OK on the prompt, then the save dialog with saved-as.html, then the
        // open dialog with other.html. New or closing with a path needs nothing more after OK.
        auto afterPrompt = [&] {
            if (answer == QLatin1String("ok") && !hasPath)
                whenModal(then(acceptFileDialog(saveAs), [&] {
                    if (command == QLatin1String("open"))
                        whenModal(acceptFileDialog(other));
                }));
            else if (answer == QLatin1String("ok-cancel-save"))
                whenModal(rejectDialog());
            else if (command == QLatin1String("open"))
                whenModal(acceptFileDialog(other));
        };
        whenModal(then(pressButton(answer == QLatin1String("cancel") ? QMessageBox::Cancel : QMessageBox::Ok),
                       afterPrompt), &prompt);

        bool closed = false;
        if (command == QLatin1String("new"))
            Form1->New1Click(nullptr);
        else if (command == QLatin1String("open"))
            Form1->Open1Click(nullptr);
        else
            closed = Form1->close();

        QVERIFY(prompt.seen);
        QCOMPARE(prompt.text, QStringLiteral("ファイルが変更されています。\n保存しますか？"));
        QCOMPARE(prompt.title, QStringLiteral("確認"));

        if (answer == QLatin1String("ok-cancel-save")) {
            // The user asked to keep the text and it was not saved: nothing is discarded.
            QCOMPARE(editorText(), edited);
            QVERIFY(Form1->Modified());
            QVERIFY(!closed);
            return;
        }
        if (answer == QLatin1String("ok")) {
            // With a path, OK writes over that file; without one, the text went to the name given
            // in the save dialog.
            const QByteArray saved = readBytes(hasPath ? file : saveAs);
            QVERIFY(saved.startsWith("typed"));
        } else {
            // Cancel discards the edit, so the file must still hold what it had before.
            QCOMPARE(readBytes(file), QByteArray("original\r\n"));
        }
        if (command == QLatin1String("new")) {
            QCOMPARE(editorText(), QStringLiteral("template\r\n"));
            QCOMPARE(Form1->DocumentPath(), QString());
        } else if (command == QLatin1String("open")) {
            QCOMPARE(editorText(), QStringLiteral("other\r\n"));
            QCOMPARE(Form1->DocumentPath(), other);
        } else {
            // A closed window has no following document, so the checks on text and modified state
            // below do not apply.
            QVERIFY(closed);
            return;
        }
        QVERIFY(!Form1->Modified());
    }

    // Escape or the close box on the change prompt is no answer to throw work
    // away on: the command stops, and nothing else comes up.
    void dismissedPromptStops_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("escape");
        for (const char* command : {"new", "open", "close"}) {
            QTest::addRow("%s, Escape", command) << command << true;
            QTest::addRow("%s, close box", command) << command << false;
        }
    }

    void dismissedPromptStops()
    {
        QFETCH(QString, command);
        QFETCH(bool, escape);
        const QString file = path(QStringLiteral("kept.html"));
        writeBytes(file, "original\r\n");
        createForms(file);
        typeSomething();
        const QString edited = editorText();

        ModalRecord prompt;
        // QMessageBox normally treats Escape as its Cancel button, and Cancel here means discard,
        // so the prompt has to tell the two apart. The cast gives both branches of the choice a
        // common type.
        whenModal(escape ? ModalAction(pressEscape) : closeWindow(), &prompt);
        const bool closed = runCommand(command);

        QVERIFY(prompt.seen);
        QCOMPARE(prompt.text, QStringLiteral("ファイルが変更されています。\n保存しますか？"));
        QVERIFY(!closed);
        QCOMPARE(editorText(), edited);
        QVERIFY(Form1->Modified());
        QCOMPARE(Form1->DocumentPath(), file);
        QCOMPARE(readBytes(file), QByteArray("original\r\n"));
        // Nothing was discarded, so there is nothing to offer back.
        QVERIFY(discardBar()->isHidden());
    }

    // A deliberate Cancel at New or Open can be taken back from the bar, with
    // the path, format, caret and modified state; the next edit or 閉じる
    // ends the offer.
    void discardCanBeUndone_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("next");  // undo, type, close
        // Closing is left out, as the bar goes with the window. That gives two commands with three
        // endings each, six rows.
        for (const char* command : {"new", "open"}) {
            for (const char* next : {"undo", "type", "close"})
                QTest::addRow("%s, %s", command, next) << command << next;
        }
    }

    void discardCanBeUndone()
    {
        QFETCH(QString, command);
        QFETCH(QString, next);
        const QString file = path(QStringLiteral("discarded.html"));
        // UTF-8 with a mark and LF breaks differs from the template and from other.html, both
        // plain text with CR LF. The undo therefore has to bring back the format as well as the
        // text.
        writeBytes(file, "\xef\xbb\xbf<P>\xe6\x97\xa5</P>\n<BR>\n");
        writeBytes(TemplateFile(), "template\r\n");
        const QString other = path(QStringLiteral("other.html"));
        writeBytes(other, "other\r\n");
        createForms(file);
        const FileFormat format = Form1->documentFormat();
        QCOMPARE(format.encoding, TextEncoding::Utf8);
        typeSomething();
        const QString edited = editorText();
        QTextCursor caret = Form1->editor()->textCursor();
        // "typed" takes positions 0 to 4, <P> 5 to 7 and 日 8, so 9 is just after 日. It is neither
        // the start nor where typing left the caret, so a caret that was merely reset would be
        // noticed.
        caret.setPosition(9);
        Form1->editor()->setTextCursor(caret);

        whenModal(then(pressButton(QMessageBox::Cancel), [&] {
            if (command == QLatin1String("open"))
                whenModal(acceptFileDialog(other));
        }));
        runCommand(command);
        QVERIFY(editorText() != edited);
        QVERIFY(!Form1->Modified());
        QVERIFY(!discardBar()->isHidden());
        QCOMPARE(discardBar()->text(), QStringLiteral("変更を破棄しました。"));
        // Discarding concerns the editor only; the file on disk must not be touched.
        QCOMPARE(readBytes(file), QByteArray("\xef\xbb\xbf<P>\xe6\x97\xa5</P>\n<BR>\n"));

        if (next == QLatin1String("undo")) {
            auto* undo = child<QAbstractButton>(discardBar(), QStringLiteral("UndoDiscardButton"));
            QCOMPARE(undo->text(), QStringLiteral("元に戻す"));
            clickButton(undo);
            QCOMPARE(editorText(), edited);
            QCOMPARE(Form1->DocumentPath(), file);
            QVERIFY(Form1->documentFormat() == format);
            // The text brought back was never saved, so it must count as modified again and be
            // asked about.
            QVERIFY(Form1->Modified());
            QCOMPARE(Form1->editor()->textCursor().position(), 9);
        } else if (next == QLatin1String("type")) {
            typeSomething(QStringLiteral("x"));
        } else {
            auto* close = child<QAbstractButton>(discardBar(), QStringLiteral("CloseButton"));
            QCOMPARE(close->text(), QStringLiteral("閉じる"));
            clickButton(close);
        }
        // Whichever way the offer ended, by undo, by an edit or by the close button, the bar must
        // be gone.
        QVERIFY(discardBar()->isHidden());
    }

    // A file that could not be read (mode 0200) is told on a bar, not in a
    // box, and is overwritten only when the user says so, by either save.
    void unreadFileIsNotOverwrittenUnasked_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("上書き保存, Cancel") << false << false;
        QTest::newRow("上書き保存, OK") << false << true;
        QTest::newRow("名前を付けて保存 onto it, Cancel") << true << false;
        QTest::newRow("名前を付けて保存 onto it, OK") << true << true;
    }

    void unreadFileIsNotOverwrittenUnasked()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, overwrite);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("mine.html"));
        writeBytes(file, "<P>mine</P>\r\n");
        QVERIFY(OrdinaryUser::openWayTo(folder.path()));
        QVERIFY(OrdinaryUser::giveTo(folder.path()));
        // The file must belong to the ordinary user: mode 0200 then gives that user writing but no
        // reading, and only an owner may change the mode back further down while this user is
        // still active.
        QVERIFY(OrdinaryUser::giveTo(file));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0200), 0);

        const OrdinaryUser user;
        QVERIFY(user.isActive());
        ModalRecord anything;
        // Waits for a message box that should not come; if one does, it is closed and its text
        // appears in the failure.
        whenModal(pressButton(QMessageBox::Ok), &anything, 1000);
        createForms(file);
        runQueuedWork();  // a message would come up once the event loop runs
        QVERIFY2(!anything.seen, qPrintable(anything.text));
        // This answer is OK. Left waiting, it could agree to the overwrite question below in place
        // of the intended answer.
        cancelPendingModals();
        auto* bar = control<NoticeBar>(QStringLiteral("ReadNoticeBar"));
        QVERIFY(!bar->isHidden());
        QVERIFY2(bar->text().startsWith(file + QStringLiteral(" を読み込めませんでした (")), qPrintable(bar->text()));
        // The reason for the failure stands in the brackets, and it must not be empty.
        QVERIFY2(bar->text().endsWith(QStringLiteral(")。")) && !bar->text().contains(QStringLiteral("()")),
                 qPrintable(bar->text()));
        QCOMPARE(editorText(), DefaultDocument());

        ModalRecord question;
        const ModalAction answer = pressButton(overwrite ? QMessageBox::Ok : QMessageBox::Cancel);
        if (saveAs) {
            // The file dialog asks about the existing name first.
            whenModal(then(acceptFileDialog(file), [&] {
                // Three dialogs follow each other here: the file dialog, its own question about
                // replacing, and then the form's question about the unread file. Yes to the second
                // must not count as an answer to the third.
                whenModal(then(pressButton(QMessageBox::Yes), [&] { whenModal(answer, &question); }));
            }));
            Form1->Save1Click(nullptr);
        } else {
            whenModal(answer, &question);
            Form1->Save2Click(nullptr);
        }
        QVERIFY(question.seen);
        QCOMPARE(question.title, QStringLiteral("確認"));
        QCOMPARE(question.text, file + QStringLiteral(" は読み込めなかったファイルです。\n上書きしますか？"));
        // Reading has to be allowed again before the file's bytes can be compared.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0600), 0);
        if (overwrite) {
            QCOMPARE(readBytes(file), DefaultDocument().toLatin1());
            // Once the file has been overwritten, the notice that it could not be read no longer
            // applies.
            QVERIFY(bar->isHidden());
        } else {
            QCOMPARE(readBytes(file), QByteArray("<P>mine</P>\r\n"));
            QCOMPARE(editorText(), DefaultDocument());
            QCOMPARE(Form1->DocumentPath(), file);
        }
    }

    // A file with mixed line breaks opens; each line keeps its break through
    // an edit and a save, every line not edited comes back byte for byte.
    void mixedLineBreaksKeptPerLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("edit");  // on line 2: type, split, join with line 3, indent with line 3
        QTest::addColumn<QByteArray>("saved");
        // The breaks are CR LF, LF, CR LF, LF, which gives the notice's two of each.
        const QByteArray crLfLf("aa\r\nbb\ncc\r\ndd\n");
        const QByteArray lfCr("aa\nbb\rcc\ndd");
        // A CR directly before LF is part of one break. Only the CR after "cc" counts as a lone
        // one, hence two CR+LF and one CR.
        const QByteArray loneCr("aa\r\nbb\r\ncc\rdd");
        QTest::newRow("CR LF + LF, type") << crLfLf << "CR+LF 2 行, LF 2 行" << "type" << QByteArray("aa\r\nXbb\ncc\r\ndd\n");
        QTest::newRow("CR LF + LF, split") << crLfLf << "CR+LF 2 行, LF 2 行" << "split" << QByteArray("aa\r\nb\nb\ncc\r\ndd\n");
        QTest::newRow("CR LF + LF, join") << crLfLf << "CR+LF 2 行, LF 2 行" << "join" << QByteArray("aa\r\nbbcc\r\ndd\n");
        QTest::newRow("CR LF + LF, indent") << crLfLf << "CR+LF 2 行, LF 2 行" << "indent" << QByteArray("aa\r\n\tbb\n\tcc\r\ndd\n");
        QTest::newRow("LF + CR, no last break, type") << lfCr << "LF 2 行, CR 1 行" << "type" << QByteArray("aa\nXbb\rcc\ndd");
        QTest::newRow("LF + CR, no last break, split") << lfCr << "LF 2 行, CR 1 行" << "split" << QByteArray("aa\nb\rb\rcc\ndd");
        QTest::newRow("LF + CR, no last break, join") << lfCr << "LF 2 行, CR 1 行" << "join" << QByteArray("aa\nbbcc\ndd");
        QTest::newRow("LF + CR, no last break, indent") << lfCr << "LF 2 行, CR 1 行" << "indent" << QByteArray("aa\n\tbb\r\tcc\ndd");
        QTest::newRow("lone CR, type") << loneCr << "CR+LF 2 行, CR 1 行" << "type" << QByteArray("aa\r\nXbb\r\ncc\rdd");
        QTest::newRow("lone CR, split") << loneCr << "CR+LF 2 行, CR 1 行" << "split" << QByteArray("aa\r\nb\r\nb\r\ncc\rdd");
        QTest::newRow("lone CR, join") << loneCr << "CR+LF 2 行, CR 1 行" << "join" << QByteArray("aa\r\nbbcc\rdd");
        QTest::newRow("lone CR, indent") << loneCr << "CR+LF 2 行, CR 1 行" << "indent" << QByteArray("aa\r\n\tbb\r\n\tcc\rdd");
    }

    void mixedLineBreaksKeptPerLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, counts);
        QFETCH(QString, edit);
        QFETCH(QByteArray, saved);
        const QString file = path(QStringLiteral("mixed.html"));
        writeBytes(file, bytes);
        createForms(file);
        QCOMPARE(Form1->DocumentPath(), file);
        QCOMPARE(control<QAbstractButton>(QStringLiteral("StatusLineBreak"))->text(), QStringLiteral("混在"));
        auto* notice = control<NoticeBar>(QStringLiteral("ReadNoticeBar"));
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), QStringLiteral("改行コードが混在しています (%1)。").arg(counts));

        // Saved untouched, the file is the same.
        Form1->setModified(true);
        Form1->Save2Click(nullptr);
        QCOMPARE(readBytes(file), bytes);

        const int line2 = 3;  // "aa" and its break
        selectRange(edit == QLatin1String("split") ? line2 + 1 : edit == QLatin1String("join") ? line2 + 3 : line2,
                    edit == QLatin1String("split")    ? line2 + 1
                        : edit == QLatin1String("join")   ? line2 + 3
                        : edit == QLatin1String("indent") ? line2 + 4  // into line 3
                                                          : line2);
        if (edit == QLatin1String("type"))
            QTest::keyClicks(Form1->editor(), QStringLiteral("X"));
        else if (edit == QLatin1String("split"))
            QTest::keyClick(Form1->editor(), Qt::Key_Return);
        else if (edit == QLatin1String("indent"))
            QTest::keyClick(Form1->editor(), Qt::Key_Tab);
        else
            QTest::keyClick(Form1->editor(), Qt::Key_Backspace);
        QVERIFY(Form1->Modified());
        Form1->Save2Click(nullptr);
        QCOMPARE(readBytes(file), saved);

        // One style for every line, from the status bar, is a change to save.
        chooseStatusEntry("StatusLineBreak", QString(), QStringLiteral("LF"));
        // The save just before cleared the modified state, so only the new line break style can
        // have set it again.
        QVERIFY(Form1->Modified());
        Form1->Save2Click(nullptr);
        QByteArray allLf = saved;
        // CR LF has to be replaced first. With single CRs replaced first, each CR LF would turn
        // into two LFs and so add an empty line.
        allLf.replace("\r\n", "\n").replace('\r', '\n');
        QCOMPARE(readBytes(file), allLf);
    }

    // A file with a byte its encoding cannot read opens read-only, with a bar
    // that locates it, offers the reopen menu and lifts the read-only state.
    void almostValidFileOpensReadOnly()
    {
        const QString file = path(QStringLiteral("cut.html"));
        QByteArray bytes;
        // Twenty good lines hold 180 bytes of valid UTF-8 sequences, so the one bad byte after
        // them is an exception and not a sign of another encoding.
        for (int i = 0; i < 20; ++i)
            bytes += "<P>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E</P>\r\n";  // <P>日本語</P>
        // The literal is split because a hex escape takes every hex digit that follows: "\xFFcd"
        // would be read as one number.
        bytes += "<P>ab\xFF" "cd</P>\r\n";
        writeBytes(file, bytes);
        createForms(file);
        auto* notice = control<NoticeBar>(QStringLiteral("ReadNoticeBar"));
        QVERIFY(!notice->isHidden());
        QCOMPARE(notice->text(), QStringLiteral("UTF-8 として読めないバイトが 1 箇所あります (最初は 行 21, 列 6)。"
                                                "読み取り専用で開きました。"));
        const QString opened = editorText();
        // The unreadable byte appears as U+FFFD, and the text around it is intact.
        QVERIFY(opened.endsWith(QStringLiteral("<P>ab\uFFFDcd</P>\r\n")));

        // The editor and the palette refuse changes.
        selectRange(0, 0);
        QTest::keyClicks(Form1->editor(), QStringLiteral("x"));
        // InsertSnippet() does not pass through the keyboard, so it has to respect the read-only
        // state on its own; it reports the refusal by returning false.
        QVERIFY(!Form1->InsertSnippet(QStringLiteral("<B></B>")));
        QCOMPARE(editorText(), opened);
        QVERIFY(!Form1->Modified());

        auto* reopen = child<QAbstractButton>(notice, QStringLiteral("ReopenButton"));
        QCOMPARE(reopen->text(), QStringLiteral("別の文字コードで開き直す"));
        clickButton(reopen);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("StatusReopenMenu"));
        // The menu is closed without a choice, so the file is not reopened and the edit button can
        // be tried on the same document.
        QApplication::activePopupWidget()->close();

        auto* edit = child<QAbstractButton>(notice, QStringLiteral("EditButton"));
        QCOMPARE(edit->text(), QStringLiteral("編集する"));
        clickButton(edit);
        QVERIFY(notice->isHidden());
        selectRange(0, 0);
        QTest::keyClicks(Form1->editor(), QStringLiteral("x"));
        QVERIFY(Form1->Modified());
        // UTF-8 holds the stand-in, so it is saved as one.
        Form1->Save2Click(nullptr);
        QByteArray expected = "x" + bytes;
        expected.replace("\xFF", "\xEF\xBF\xBD");
        QCOMPARE(readBytes(file), expected);
    }

    // No prompt while the document is unmodified.
    void noPromptWhenUnmodified()
    {
        createForms(QString());
        ModalRecord anything;
        // A prompt would be rejected and recorded, so a failure ends the test instead of leaving
        // it waiting in a dialog.
        whenModal(rejectDialog(), &anything, 300);
        Form1->New1Click(nullptr);
        QVERIFY(Form1->close());
        QVERIFY(!anything.seen);  // a prompt would have come up inside the calls
    }

    // New passes over a template it cannot open without a word, and tells of
    // a template whose content it refuses only once.
    void unreadableTemplateIsSilentOnNew()
    {
        writeBytes(TemplateFile(), "<P>template</P>\r\n");
        QVERIFY(QFile::setPermissions(TemplateFile(), QFile::Permissions()));
        createForms(QString());

        ModalRecord anything;
        whenModal(pressButton(QMessageBox::Ok), &anything, 1000);
        {
            // Root could read the template whatever its mode, so New has to run as an ordinary
            // user to find it closed.
            const OrdinaryUser user;
            QVERIFY(user.isActive());
            Form1->New1Click(nullptr);
            // New is called twice, since the silence must hold every time and not just after a
            // first report.
            Form1->New1Click(nullptr);
        }
        QVERIFY2(!anything.seen, qPrintable(anything.text));
        QCOMPARE(editorText(), DefaultDocument());
        QVERIFY(QFile::setPermissions(TemplateFile(), QFile::ReadOwner | QFile::WriteOwner));
    }

    void refusedTemplateReportedOnce()
    {
        writeBytes(TemplateFile(), QByteArray("a\0b", 3));
        int messages = 0;
        // whenModal() answers one dialog, so the action queues itself again after each box and a
        // second message would be counted too. It is a std::function because a lambda held by auto
        // could not name itself.
        std::function<void()> count = [&] {
            whenModal([&](QWidget* modal) {
                ++messages;
                pressButton(QMessageBox::Ok)(modal);
                count();
            }, nullptr, 1000);
        };
        // Queued before the form is made, as the message may already come up then.
        count();
        createForms(QString());
        QTRY_COMPARE(messages, 1);
        Form1->New1Click(nullptr);
        Form1->New1Click(nullptr);
        // Both calls met the same refused template, yet the count has not moved since the first
        // report.
        QCOMPARE(messages, 1);  // a message would have come up inside the calls
        QCOMPARE(editorText(), DefaultDocument());
    }

    // A document saved as UTF-8 stays UTF-8; a new one follows its template.
    void newFollowsTemplateEncoding()
    {
        writeBytes(TemplateFile(), "\xef\xbb\xbf<P>\xe6\x97\xa5</P>\n");
        createForms(QString());
        Form1->New1Click(nullptr);
        // The editor gives the breaks as CR LF although the template has LF, and the mark is not
        // part of the text.
        QCOMPARE(editorText(), QStringLiteral("<P>日</P>\r\n"));
        whenModal(acceptFileDialog(path(QStringLiteral("fromtemplate.html"))));
        Form1->Save1Click(nullptr);
        // Encoding, mark and LF come from the template, so the saved file equals it byte for byte
        // under its new name.
        QCOMPARE(readBytes(path(QStringLiteral("fromtemplate.html"))),
                 QByteArray("\xef\xbb\xbf<P>\xe6\x97\xa5</P>\n"));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "tst_file_commands.moc"
