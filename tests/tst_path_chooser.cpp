/*
 * Drives the path dialog through Form1->ChoosePath() and checks the outcome and path text that
 * come back, then checks two commands that must stop when the document's file is missing.
 * ChoosePath() does not return while a dialog is open, so a test first queues its handling of the
 * dialog with whenModal() and makes the call afterwards. init() lays out a small site on disk,
 * while the tests create the forms themselves because they start from different documents. The
 * rows of a _data() slot feed the slot of the same name, and init() and cleanup() run around each
 * row.
 */
#include <QtTest>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "insert/Unit4.h"
#include "support/check_box_input.h"
#include "support/modal.h"
#include "support/path_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using Outcome = TForm1::PathOutcome;

// The macro specializes a template, so it has to stand at global scope, outside the test class.
Q_DECLARE_METATYPE(TForm1::PathOutcome)

char* toString(TForm1::PathOutcome outcome)
{
    // Indexed by the enumerator's number: the names must keep the order in which PathOutcome
    // declares its values, and a new value needs a name here.
    static const char* const names[] = {"Chosen", "Cancelled", "Stopped"};
    // QCOMPARE frees this text with delete[], so it gets a heap copy and not the literal itself.
    return qstrdup(names[int(outcome)]);
}

class PathChooserTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void typedPathComesBackUnchanged_data();
    void typedPathComesBackUnchanged();
    void pickedFileIsMadeRelative_data();
    void pickedFileIsMadeRelative();
    void relativeDocumentArgument();
    void cancelKeepsChoicesAndEveryUseStartsOnTheDocument_data();
    void cancelKeepsChoicesAndEveryUseStartsOnTheDocument();
    void filterShowsMatchingFiles_data();
    void filterShowsMatchingFiles();
    void documentWithoutPath_data();
    void documentWithoutPath();
    void vanishedDocumentStopsTheCommand_data();
    void vanishedDocumentStopsTheCommand();
    void documentSelectedAtOnceInLargeFolder_data();
    void documentSelectedAtOnceInLargeFolder();

private:
    // site/news/today.html is the document.
    void openSite();
    // Owned by the test object: made in init(), deleted in cleanup(), null in between. document_
    // is the path of a file inside it.
    ScratchSite* site_ = nullptr;
    QString document_;
};

void PathChooserTest::init()
{
    site_ = new ScratchSite;
    QVERIFY(site_->isValid());
    // put() gives back the path of the file it made, which becomes the document. The files after
    // it are targets in the same folder, a subfolder, a sister folder and the parent folder.
    document_ = site_->put(QStringLiteral("site/news/today.html"));
    site_->put(QStringLiteral("site/news/other.html"));
    site_->put(QStringLiteral("site/news/pics/a.gif"));
    site_->put(QStringLiteral("site/img/logo.gif"));
    site_->put(QStringLiteral("site/index.html"));
}

void PathChooserTest::cleanup()
{
    // The forms go first, so the folder of their document still exists while they are taken down.
    destroyForms();
    delete site_;
    site_ = nullptr;
}

void PathChooserTest::openSite()
{
    // Kept out of init() because some tests start with another document, a relative path or none
    // at all.
    createForms(document_);
}

void PathChooserTest::startState()
{
    openSite();
    QCOMPARE(FormLink->objectName(), QStringLiteral("FormLink"));
    QCOMPARE(FormLink->windowTitle(), QStringLiteral("パス指定"));
    QVERIFY(!FormLink->isVisible());
    QCOMPARE(FormLink->size(), QSize(242, 438));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(FormLink->minimumSize(), FormLink->maximumSize());
    // Nothing is read from the disk before the dialog is first used.
    QVERIFY(!FormLink->findChild<QFileSystemModel*>());

    // RadioButton1 stands for the typed path, so the dialog starts with the file list as the
    // source of the result.
    QVERIFY(FormLink->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->isChecked());
    QVERIFY(!FormLink->findChild<QRadioButton*>(QStringLiteral("RadioButton1"))->isChecked());
    QVERIFY(FormLink->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text().isEmpty());
    auto* filter = FormLink->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"));
    QStringList entries;
    for (int i = 0; i < filter->count(); ++i)
        entries << filter->itemText(i);
    // The order matters as well as the texts: other tests choose a filter by its index, 1 for HTM
    // and HTML, 2 for the pictures.
    QCOMPARE(entries, QStringList({QStringLiteral("すべてのファイル (*.*)"), QStringLiteral("HTM, HTMLファイル"),
                                   QStringLiteral("GIF, JPG, BMPファイル")}));
    QCOMPARE(filter->currentIndex(), 0);
}

// Typed text must not be normalized: backslashes stay, blanks at both ends are not trimmed, quotes
// are not escaped. An empty field is still a choice, with an empty path.
void PathChooserTest::typedPathComesBackUnchanged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("address") << "http://example.com/a.html";
    QTest::newRow("backslashes") << "..\\img\\logo.gif";
    QTest::newRow("blanks") << "  my page .html ";
    QTest::newRow("double quotes") << "a\"b\".html";
    QTest::newRow("empty") << "";
}

void PathChooserTest::typedPathComesBackUnchanged()
{
    QFETCH(QString, typed);
    openSite();
    whenModal(typePath(typed));
    const TForm1::PathChoice choice = Form1->ChoosePath();
    QCOMPARE(choice.outcome, Outcome::Chosen);
    QCOMPARE(choice.path, typed);
}

// Paths are relative to the document's folder, site/news. Clicking "site" and then "img" leads up
// one level and down again, so logo.gif comes back as "../img/logo.gif".
void PathChooserTest::pickedFileIsMadeRelative_data()
{
    QTest::addColumn<QStringList>("folders");  // clicked in turn in the folder list
    QTest::addColumn<QString>("file");         // clicked in the file list; none: left as it is
    QTest::addColumn<QString>("expected");

    QTest::newRow("the document itself, selected at the start") << QStringList() << "" << "today.html";
    QTest::newRow("same folder") << QStringList() << "other.html" << "other.html";
    QTest::newRow("subfolder") << QStringList{"pics"} << "a.gif" << "pics/a.gif";
    QTest::newRow("parent folder") << QStringList{"site"} << "index.html" << "../index.html";
    QTest::newRow("sister folder") << QStringList{"site", "img"} << "logo.gif" << "../img/logo.gif";
    // Opening a folder drops the selection of the document, so OK gives an empty path, yet the
    // outcome is Chosen and not Cancelled.
    QTest::newRow("no file selected after opening a folder") << QStringList{"pics"} << "" << "";
}

void PathChooserTest::pickedFileIsMadeRelative()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    openSite();
    // The row that clicks nothing presses OK on the initial selection. A row with folders but no
    // file still goes through pickFile().
    whenModal(folders.isEmpty() && file.isEmpty() ? okOnceSelected() : pickFile(folders, file));
    const TForm1::PathChoice choice = Form1->ChoosePath();
    QCOMPARE(choice.outcome, Outcome::Chosen);
    QCOMPARE(choice.path, expected);
}

// A document named relative to the current folder must give the same result as an absolute one.
// With site as the current folder, "news/today.html" still leads to "../img/logo.gif".
void PathChooserTest::relativeDocumentArgument()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(site_->path(QStringLiteral("site"))));
    createForms(QStringLiteral("news/today.html"));
    whenModal(pickFile({QStringLiteral("site"), QStringLiteral("img")}, QStringLiteral("logo.gif")));
    const TForm1::PathChoice choice = Form1->ChoosePath();
    // Restored before the checks, because a failing QCOMPARE leaves the function at once and later
    // tests would then run in the scratch folder.
    QDir::setCurrent(previous);
    // The path is kept as it was given; using the chooser does not turn it into an absolute one.
    QCOMPARE(Form1->DocumentPath(), QStringLiteral("news/today.html"));
    QCOMPARE(choice.outcome, Outcome::Chosen);
    QCOMPARE(choice.path, QStringLiteral("../img/logo.gif"));
}

void PathChooserTest::cancelKeepsChoicesAndEveryUseStartsOnTheDocument_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("close box") << true;
}

void PathChooserTest::cancelKeepsChoicesAndEveryUseStartsOnTheDocument()
{
    QFETCH(bool, closeBox);
    openSite();
    const ModalAction giveUp = closeBox ? closeWindow() : rejectDialog();
    // The user types a path, switches the filter, wanders off to another
    // folder and picks a file there, then gives up.
    bool wandered = false;
    // Runs inside ChoosePath(), so capturing the locals by reference is fine: they outlive the
    // call.
    whenModal([&](QWidget* chooser) {
        clickIndicator(chooser->findChild<QRadioButton*>(QStringLiteral("RadioButton1")));
        chooser->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("kept.html"));
        chooser->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"))->setCurrentIndex(1);
        // Only recorded here and verified after the call, since a QVERIFY inside the lambda would
        // leave just the lambda and giveUp() would never close the dialog.
        wandered = openFolderIn(chooser, QStringLiteral("site"))
            && clickFileIn(chooser, QStringLiteral("index.html"));
        giveUp(chooser);
    });
    const TForm1::PathChoice first = Form1->ChoosePath();
    QVERIFY(wandered);
    QCOMPARE(first.outcome, Outcome::Cancelled);

    // The second use shows what survived: the typed path, its radio button and the filter are kept
    // even after giving up, while folder and selection are back on the document.
    ChooserView second;
    whenModal(readChooser(&second, giveUp));
    QCOMPARE(Form1->ChoosePath().outcome, Outcome::Cancelled);
    QVERIFY(second.typedPathChosen);
    QCOMPARE(second.typedPath, QStringLiteral("kept.html"));
    QCOMPARE(second.filter, 1);
    QCOMPARE(second.folder, QFileInfo(document_).absolutePath());
    QCOMPARE(second.selectedFile, QStringLiteral("today.html"));
    // Filter entry 1 is still in force, and both pages in site/news match it.
    QCOMPARE(second.files, QStringList({QStringLiteral("other.html"), QStringLiteral("today.html")}));
}

void PathChooserTest::filterShowsMatchingFiles_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("shown");

    // Letter case does not count in the masks; "*.*" also takes names without a dot.
    QTest::newRow("all files") << 0
                               << QStringList{"b.htm", "c.GIF", "d.jpg", "e.bmp", "f.txt", "README", "today.html"};
    QTest::newRow("HTM, HTML") << 1 << QStringList{"b.htm", "today.html"};
    QTest::newRow("GIF, JPG, BMP") << 2 << QStringList{"c.GIF", "d.jpg", "e.bmp"};
}

void PathChooserTest::filterShowsMatchingFiles()
{
    QFETCH(int, entry);
    QFETCH(QStringList, shown);
    const QString document = site_->put(QStringLiteral("mixed/today.html"));
    for (const char* name : {"b.htm", "c.GIF", "d.jpg", "e.bmp", "f.txt", "README"})
        site_->put(QStringLiteral("mixed/") + QLatin1String(name));
    // A folder whose name matches the HTML mask: it must not turn up among the files.
    QDir(site_->path(QStringLiteral("mixed"))).mkdir(QStringLiteral("folder.html"));
    createForms(document);

    QStringList seen;
    whenModal([&](QWidget* chooser) {
        chooser->findChild<QComboBox*>(QStringLiteral("FilterComboBox1"))->setCurrentIndex(entry);
        (void)QTest::qWaitFor([&] {
            // The list fills in the background, so it is read again until it matches or five
            // seconds pass. Sorting without regard to case puts README between f.txt and
            // today.html, as in the expected rows. The last reading stays in seen, so a timeout
            // shows up in the comparison below with the names found.
            seen = shownFiles(chooser);
            seen.sort(Qt::CaseInsensitive);
            return seen == shown;
        }, 5000);
        rejectDialog()(chooser);
    });
    Form1->ChoosePath();
    QCOMPARE(seen, shown);
}

void PathChooserTest::documentWithoutPath_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("save cancelled: no chooser") << false;
    QTest::newRow("saved: the chooser starts on the new file") << true;
}

void PathChooserTest::documentWithoutPath()
{
    QFETCH(bool, saved);
    createForms(QString());
    // Can be attached only now, because createForms() makes FormLink.
    ShowCounter chooserShown(FormLink);
    const QString page = site_->path(QStringLiteral("site/page"));

    ModalRecord message, saveDialog;
    // Up to three dialogs follow one another inside a single ChoosePath() call: the message, the
    // save dialog, the chooser. Handling one queues the handling of the next. After a cancelled
    // save nothing more is queued, since the chooser must not open.
    whenModal(then(pressButton(QMessageBox::Ok), [&] {
                  whenModal(then(saved ? acceptFileDialog(page) : rejectDialog(),
                                 [&] {
                                     if (saved)
                                         whenModal(okOnceSelected());
                                 }),
                            &saveDialog);
              }),
              &message);
    const TForm1::PathChoice choice = Form1->ChoosePath();

    QCOMPARE(message.title, QStringLiteral("構造不明エラー"));
    QCOMPARE(message.text, QStringLiteral("ファイルの場所が不明です。\n保存してください。"));
    QVERIFY(saveDialog.seen);
    QCOMPARE(saveDialog.className, QStringLiteral("QFileDialog"));
    if (!saved) {
        QCOMPARE(choice.outcome, Outcome::Cancelled);
        QCOMPARE(chooserShown.shows, 0);
        QVERIFY(Form1->DocumentPath().isEmpty());
        return;
    }
    // The name was entered as "page"; the extension is added on saving.
    QCOMPARE(Form1->DocumentPath(), page + QStringLiteral(".html"));
    QCOMPARE(chooserShown.shows, 1);
    QCOMPARE(choice.outcome, Outcome::Chosen);
    QCOMPARE(choice.path, QStringLiteral("page.html"));
}

void PathChooserTest::vanishedDocumentStopsTheCommand_data()
{
    QTest::addColumn<QString>("argument");  // the document named on the command line
    QTest::addColumn<bool>("existed");      // whether it was there at start-up
    QTest::addColumn<QString>("removed");   // taken away after start-up
    QTest::addColumn<QString>("missing");   // the path the message names

    // The message names the folder that is gone, not the file that was in it. When the folder is
    // still there, as in the other rows, it names the file.
    QTest::newRow("folder removed") << "gone/page.html" << true << "gone" << "gone";
    QTest::newRow("file removed") << "site/news/today.html" << true << "site/news/today.html"
                                  << "site/news/today.html";
    QTest::newRow("named on the command line, never saved")
        << "site/news/new.html" << false << "" << "site/news/new.html";
}

void PathChooserTest::vanishedDocumentStopsTheCommand()
{
    QFETCH(QString, argument);
    QFETCH(bool, existed);
    QFETCH(QString, removed);
    QFETCH(QString, missing);
    if (existed)
        site_->put(argument);
    createForms(site_->path(argument));
    // Taken away only after the forms exist, so the document was there at start-up and the loss is
    // noticed when a command runs.
    if (!removed.isEmpty()) {
        const QFileInfo gone(site_->path(removed));
        QVERIFY(gone.isDir() ? QDir(gone.filePath()).removeRecursively() : QFile::remove(gone.filePath()));
    }
    ShowCounter chooserShown(FormLink);
    const QString missingPath = QDir::toNativeSeparators(site_->path(missing));

    // The link: a message naming what is missing, and nothing inserted.
    DocumentEditor* editor = Form1->editor();
    // Kept to show that the refused link command leaves the text as it was.
    const QString text = editor->toPlainText();
    ModalRecord linkMessage;
    whenModal(pressButton(QMessageBox::Ok), &linkMessage);
    QTest::mouseClick(Form1->findChild<QToolButton*>(QStringLiteral("ToolButtonLink1")), Qt::LeftButton);
    QCOMPARE(linkMessage.title, QStringLiteral("構造不明エラー"));
    // Its last line names exactly what is missing.
    QCOMPARE(linkMessage.text.section(QLatin1Char('\n'), -1), missingPath);
    QCOMPARE(editor->toPlainText(), text);

    // The background box: it stays on, and the path field keeps its text.
    auto* background = Form1->findChild<QCheckBox*>(QStringLiteral("CheckBoxBody1"));
    auto* path = Form1->findChild<QLineEdit*>(QStringLiteral("EditBody1"));
    // Filled before the box is ticked, so that a refused choice would be seen to overwrite it.
    path->setText(QStringLiteral("img/old.gif"));
    ModalRecord backgroundMessage;
    whenModal(pressButton(QMessageBox::Ok), &backgroundMessage);
    clickIndicator(background);
    QCOMPARE(backgroundMessage.text.section(QLatin1Char('\n'), -1), missingPath);
    QVERIFY(background->isChecked());
    QVERIFY(path->isEnabled());
    QCOMPARE(path->text(), QStringLiteral("img/old.gif"));

    // Covers both commands, as the counter was attached before the first.
    QCOMPARE(chooserShown.shows, 0);
}

void PathChooserTest::documentSelectedAtOnceInLargeFolder_data()
{
    QTest::addColumn<int>("files");
    QTest::newRow("1000 files") << 1000;
    QTest::newRow("5000 files") << 5000;
}

// The folder is read in the background; the document's file must be
// selected all the same when the dialog comes up, so OK at once gives it.
void PathChooserTest::documentSelectedAtOnceInLargeFolder()
{
    QFETCH(int, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i < files; ++i) {
        // Numbers are padded to five digits, so 42 gives page00042.html and name order equals
        // number order.
        QFile file(dir.filePath(QStringLiteral("page%1.html").arg(i, 5, 10, QLatin1Char('0'))));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // By name it falls right after page02500.html, in the middle of 5000 files, and after the last
    // of 1000, so it is not among the first entries in either row.
    const QString document = dir.filePath(QStringLiteral("page02500x.html"));
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    createForms(document);

    // The forms are created once, so the later rounds open a dialog that has been used before.
    for (int opening = 1; opening <= 3; ++opening) {
        // Clicks OK without waiting for the selection; waiting here would hide a late one.
        whenModal([](QWidget* chooser) {
            QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        });
        const TForm1::PathChoice choice = Form1->ChoosePath();
        QCOMPARE(choice.outcome, Outcome::Chosen);
        QCOMPARE(choice.path, QStringLiteral("page02500x.html"));
    }
}

QTEST_MAIN(PathChooserTest)
#include "tst_path_chooser.moc"
