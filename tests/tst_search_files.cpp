// The pane that searches a folder and replaces across it.
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/files.h"
#include "common/ordinary_user.h"
#include "common/search_folder.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/search_files_pane.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

QWidget* pane()
{
    return control(QStringLiteral("SearchFiles"));
}

QTreeWidget* results()
{
    return control<QTreeWidget>(QStringLiteral("SearchFilesResults"));
}

QString status()
{
    return control<QLabel>(QStringLiteral("SearchFilesStatus"))->text();
}

void showWindow()
{
    Form1->resize(1000, 700);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// The tree as text: a line per row, children indented.
QStringList shownResults()
{
    QStringList lines;
    for (int i = 0; i < results()->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* file = results()->topLevelItem(i);
        lines << file->text(0);
        for (int j = 0; j < file->childCount(); ++j)
            lines << QStringLiteral("  ") + file->child(j)->text(0);
    }
    return lines;
}

QTreeWidgetItem* row(const QString& file, int index)
{
    const QList<QTreeWidgetItem*> found = results()->findItems(file, Qt::MatchStartsWith);
    return found.isEmpty() ? nullptr : found.constFirst()->child(index);
}

// Activates a row as a user does: selects it and presses Enter.
void activate(QTreeWidgetItem* item)
{
    // A failed check leaves this helper but not the test that called it: the failure is recorded
    // and the test goes on with its next line.
    QVERIFY(item);
    results()->setFocus();
    results()->setCurrentItem(item);
    QTest::keyClick(results(), Qt::Key_Return);
}

// Japanese text comes in as an input method commits it.
void commit(QWidget* field, const QString& text)
{
    field->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(field, &event);
}

} // namespace

class SearchFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, and before each data row of one. The test object lives
    // through the whole run, so the counter gives 1, 2, 3 and so on, and no test sees pages that
    // an earlier one changed.
    void init()
    {
        QVERIFY(dir_.isValid());
        folder_ = QDir(dir_.path()).filePath(QString::number(++run_));
        QVERIFY(QDir().mkpath(folder_));
        makeSearchFolder(folder_);
        createForms(QString());
        showWindow();
    }
    // Pending modal handlers go first: one left over from a test that ended early must not outlive
    // the forms it was meant for.
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    // Ctrl+Shift+F shows the pane with its fields as they start.
    void opening()
    {
        QVERIFY(!pane()->isVisible());
        QTest::keyClick(Form1->editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(pane()->isVisible());
        // The forms were created with an empty path, so no document gives a folder and the current
        // directory is expected.
        QCOMPARE(control<QLineEdit>(QStringLiteral("SearchFilesFolder"))->text(),
                 QDir::toNativeSeparators(QDir::currentPath()));
        QCOMPARE(control<QLineEdit>(QStringLiteral("SearchFilesPattern"))->text(), QStringLiteral("*.htm *.html"));
        // Focus may arrive through the event loop, so this waits for it where the checks above do
        // not.
        QTRY_VERIFY(control(QStringLiteral("SearchFilesText"))->hasFocus());
        QCOMPARE(control<QPushButton>(QStringLiteral("SearchFilesStart"))->text(), QStringLiteral("検索"));
        QCOMPARE(control<QPushButton>(QStringLiteral("SearchFilesStop"))->text(), QStringLiteral("中止"));
        QCOMPARE(control<QPushButton>(QStringLiteral("SearchFilesReplaceAll"))->text(), QStringLiteral("すべて置換"));

        // For a document with a file, its folder.
        QTest::keyClick(Form1->editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        Form1->document()->load(QDir(folder_).filePath(QStringLiteral("sjis.html")));
        QTest::keyClick(Form1->editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(control<QLineEdit>(QStringLiteral("SearchFilesFolder"))->text(), QDir::toNativeSeparators(folder_));
    }

    // Every page in its own encoding, grouped by file, with the unreadable
    // ones and their reasons last.
    void searching()
    {
        search(SearchWord);
        QStringList expected;
        // Builds three rows a page: the file with its encoding and byte order mark, then its two
        // matches. Five pages make 15 rows, which the status counts as 10 matches in 5 files.
        for (const SearchPage& page : searchPages()) {
            expected << QStringLiteral("%1 (%2%3)")
                            .arg(QDir::toNativeSeparators(page.name), encodingName(page.encoding),
                                 page.mark ? QStringLiteral(" BOM付き") : QString())
                     << QStringLiteral("  行 4: <title>検索語のページ</title>")
                     << QStringLiteral("  行 7: <p>本文に検索語があります。</p>");
        }
        // The reason comes from reading the same file directly, so the test holds no copy of its
        // wording. Line breaks become spaces because the tree shows a reason on one row.
        expected << QStringLiteral("読めなかったファイル")
                 << QStringLiteral("  binary.html: ") + readDocumentFile(QDir(folder_).filePath(BinaryPage)).error.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QCOMPARE(shownResults(), expected);
        QCOMPARE(status(), QStringLiteral("5 個のファイルに 10 件"));
    }

    // A folder it may not enter, a pipe and a loop of links do not stop the
    // search, nor hold it up: each is listed with its reason among the
    // unreadable files, in the order of their paths.
    void namesWhatItCannotSearch()
    {
        const QDir folder(folder_);
        QVERIFY(folder.mkdir(QStringLiteral("locked")));
        // Written before the folder is locked, with matches in it: had the search got inside, the
        // count below would be more than 10.
        writeBytes(folder.filePath(QStringLiteral("locked/inside.html")), pageBytes(searchPages().at(2), SearchWord));
        QCOMPARE(::chmod(QFile::encodeName(folder.filePath(QStringLiteral("locked"))).constData(), 0), 0);
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("pipe.html"))).constData(), 0644), 0);
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("loop2.html")), folder.filePath(QStringLiteral("loop1.html"))));
        // Each link names the other, so opening either one ends in an error and never reaches a
        // file.
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("loop1.html")), folder.filePath(QStringLiteral("loop2.html"))));
        QVERIFY(OrdinaryUser::openWayTo(folder_));
        {
            // Permission bits do not hold back root, who could list the locked folder all the
            // same, so the search runs as an ordinary user. The block ends that before the
            // permissions are put back.
            const OrdinaryUser user;
            QVERIFY(user.isActive());
            search(SearchWord);
        }
        // Without this the temporary directory could not be emptied at the end of the run.
        QCOMPARE(::chmod(QFile::encodeName(folder.filePath(QStringLiteral("locked"))).constData(), 0755), 0);

        QCOMPARE(status(), QStringLiteral("5 個のファイルに 10 件"));
        const QStringList shown = shownResults();
        const qsizetype unreadable = shown.indexOf(QStringLiteral("読めなかったファイル"));
        // Three rows for each of the five pages come first, so the heading is at index 15, counted
        // from zero.
        QCOMPARE(unreadable, qsizetype(3 * searchPages().size()));
        // The name is what stands before the first colon: "  locked: ..." gives "locked".
        QStringList names;
        for (const QString& line : shown.mid(unreadable + 1))
            names << line.section(QLatin1Char(':'), 0, 0).trimmed();
        QCOMPARE(names, (QStringList { "binary.html", "locked", "loop1.html", "loop2.html", "pipe.html" }));
        QVERIFY(shown.contains(QStringLiteral("  locked: フォルダーを読めません。")));
        QVERIFY(shown.filter(QStringLiteral("pipe.html: フォルダーや特殊なファイルは開けません。")).size() == 1);
        QVERIFY(shown.filter(QStringLiteral("loop1.html: ファイルを開けません")).size() == 1);
    }

    // A row opens its file as Open does, after the question about unsaved
    // changes, and selects the match; in the open document it only moves.
    void activating()
    {
        search(SearchWord);
        Form1->editor()->insertPlainText(QStringLiteral("edit"));
        ModalRecord question;
        // Set before the row is activated, since the message box holds up that call until a button
        // is pressed.
        whenModal(pressButton(QMessageBox::Cancel), &question);
        activate(row(QStringLiteral("euc.htm"), 1));
        QVERIFY(question.seen);
        QCOMPARE(question.text, QStringLiteral("ファイルが変更されています。\n保存しますか？"));
        QCOMPARE(Form1->document()->path(), QDir(folder_).filePath(QStringLiteral("euc.htm")));
        QCOMPARE(Form1->document()->format().encoding, TextEncoding::EucJp);
        QCOMPARE(Form1->editor()->textCursor().selectedText(), SearchWord);
        QCOMPARE(Form1->editor()->textCursor().blockNumber(), 6);

        Form1->editor()->insertPlainText(QStringLiteral("x"));
        activate(row(QStringLiteral("euc.htm"), 0));  // no question: it is the open document
        QCOMPARE(Form1->editor()->textCursor().selectedText(), SearchWord);
        QCOMPARE(Form1->editor()->textCursor().blockNumber(), 3);
        QVERIFY(Form1->Modified());
    }

    // Replacing across the folder asks first, writes each page in its own
    // format, changes the open document in the editor only (one undo step),
    // and lists what it skipped with the reason.
    void replacing()
    {
        Form1->document()->load(QDir(folder_).filePath(QStringLiteral("jis.html")));
        search(SearchWord);
        const QString readOnly = QDir(folder_).filePath(QStringLiteral("sub/utf8.html"));
        // The mode and the contents change after the search, so the question still counts all 10
        // places and the two files drop out during the replacing itself.
        QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0444) == 0);
        // A whole, readable page with another word, so what rules it out is that it differs from
        // what was searched.
        const QByteArray changed = pageBytes(searchPages().at(0), QStringLiteral("別の語"));
        writeBytes(QDir(folder_).filePath(QStringLiteral("euc.htm")), changed);
        commit(control(QStringLiteral("SearchFilesReplaceText")), QStringLiteral("置換語"));

        ModalRecord question;
        ModalRecord summary;
        // The second handler is set once the first has pressed its button; set together, both
        // would be waiting for the question.
        whenModal(then(pressButton(QMessageBox::Ok), [&summary] { whenModal(pressButton(QMessageBox::Ok), &summary); }),
                  &question);
        click(Form1, "SearchFilesReplaceAll");
        QVERIFY(question.seen);
        QCOMPARE(question.title, QStringLiteral("確認"));
        QCOMPARE(question.text, QStringLiteral("5 個のファイルの 10 箇所を置換します。よろしいですか？"));
        QVERIFY(summary.seen);
        // Of five files, euc.htm has changed and sub/utf8.html is read-only. That leaves three
        // with two places each, 6 in all, and jis.html counts among them though it changes in the
        // editor alone.
        QCOMPARE(summary.text, QStringLiteral("3 個のファイルの 6 箇所を置換しました。\n2 個のファイルは置換しませんでした。"));
        QVERIFY2(summary.details.contains(QStringLiteral("euc.htm: 検索の後で変更されています。")), qPrintable(summary.details));

        for (const SearchPage& page : searchPages()) {
            const QString path = QDir(folder_).filePath(page.name);
            // Three outcomes on disk: euc.htm keeps the bytes written after the search, the
            // read-only page and the open jis.html keep their first contents, and the others hold
            // the new word in their own encoding.
            if (page.name == QStringLiteral("euc.htm"))
                QCOMPARE(readBytes(path), changed);
            else if (page.name == QStringLiteral("sub/utf8.html") || page.name == QStringLiteral("jis.html"))
                QCOMPARE(readBytes(path), pageBytes(page, SearchWord));
            else
                QCOMPARE(readBytes(path), pageBytes(page, QStringLiteral("置換語")));
        }
        QVERIFY(Form1->Modified());
        QCOMPARE(Form1->editor()->toPlainText().count(QStringLiteral("置換語")), 2);
        const QStringList shown = shownResults();
        const int skipped = int(shown.indexOf(QStringLiteral("置換しなかったファイル")));
        QVERIFY(skipped > 0);
        QCOMPARE(shown.mid(skipped + 1).size(), 2);
        // Skipped files are listed in path order: the first row after the heading is euc.htm, the
        // second the read-only page.
        QVERIFY(shown.at(skipped + 2).contains(QStringLiteral("読取専用")));
        // One undo has to bring back both matches, which shows that they were replaced in a single
        // step.
        QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText().count(SearchWord), 2);
    }

    // The disk fills while replacing: the files written before are whole,
    // the one that failed is untouched, the rest are not written at all, and
    // the summary names exactly the files that changed.
    void replacingWithDiskFullHalfway()
    {
        // Sorted between jis.html and sjis.html, and larger than the disk takes.
        const SearchPage large { QStringLiteral("large.html"), TextEncoding::ShiftJis, false, true };
        // The padding makes the file over 100000 bytes, past the limit of 65536 set below, while
        // the write of euc.htm and jis.html before it goes through.
        const QByteArray largeBytes = pageBytes(large, SearchWord) + QByteArray(100000, 'x');
        writeBytes(QDir(folder_).filePath(large.name), largeBytes);
        // Lists hidden and system entries too, so a temporary file left behind by a failed write
        // would show up.
        const auto entries = [this](const QString& sub) {
            return QDir(QDir(folder_).filePath(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
        };
        const QStringList before = entries(QStringLiteral(".")) + entries(QStringLiteral("sub"));
        search(SearchWord);
        commit(control(QStringLiteral("SearchFilesReplaceText")), QStringLiteral("置換語"));

        ModalRecord summary;
        whenModal(then(pressButton(QMessageBox::Ok), [&summary] { whenModal(pressButton(QMessageBox::Ok), &summary); }));
        {
            // The limit holds for the click alone and is lifted at the end of the block, before
            // the checks.
            const FileSizeLimit limit(64 * 1024);
            QVERIFY(limit.isActive());
            click(Form1, "SearchFilesReplaceAll");
        }
        QVERIFY(summary.seen);
        // Six files with 12 matches now: two are written, with 4 places, then large.html fails and
        // the three after it are not tried, which makes four.
        QCOMPARE(summary.text, QStringLiteral("2 個のファイルの 4 箇所を置換しました。\n4 個のファイルは置換しませんでした。"));
        const QStringList details = summary.details.split(QLatin1Char('\n'));
        // The details run heading, two changed files, heading, skipped files. So large.html is at
        // index 4 and the files never tried start at 5.
        QCOMPARE(details.mid(0, 4), (QStringList { QStringLiteral("置換したファイル:"), QStringLiteral("euc.htm (2 箇所)"),
                                                   QStringLiteral("jis.html (2 箇所)"), QStringLiteral("置換しなかったファイル:") }));
        QVERIFY2(details.value(4).startsWith(QStringLiteral("large.html: ファイルへの書き込みに失敗")), qPrintable(summary.details));
        // "Unknown error" is Qt's text for a device with no error set, so its absence shows that a
        // real reason was passed on.
        QVERIFY2(!details.value(4).contains(QStringLiteral("Unknown error")), qPrintable(summary.details));
        const QString stopped = QStringLiteral(": ") + stoppedAfterWriteFailureText();
        QCOMPARE(details.mid(5), (QStringList { QStringLiteral("sjis.html") + stopped,
                                                QDir::toNativeSeparators(QStringLiteral("sub/utf8.html")) + stopped,
                                                QDir::toNativeSeparators(QStringLiteral("sub/utf8_mark.html")) + stopped }));

        QCOMPARE(readBytes(QDir(folder_).filePath(large.name)), largeBytes);
        for (const SearchPage& page : searchPages()) {
            const bool written = page.name == QStringLiteral("euc.htm") || page.name == QStringLiteral("jis.html");
            QCOMPARE(readBytes(QDir(folder_).filePath(page.name)), pageBytes(page, written ? QStringLiteral("置換語") : SearchWord));
        }
        // No half-written file beside them either.
        QCOMPARE(entries(QStringLiteral(".")) + entries(QStringLiteral("sub")), before);
    }

    // A page opened from the results after the search is the open document
    // when replacing: changed in the editor, not on disk.
    void replacingInPageOpenedFromResults()
    {
        search(SearchWord);
        // Opened after the search, so the pane must find out which document is open when it
        // replaces, not when it searched.
        activate(row(QStringLiteral("sjis.html"), 0));
        QVERIFY(Form1->DocumentPath().endsWith(QStringLiteral("sjis.html")));
        commit(control(QStringLiteral("SearchFilesReplaceText")), QStringLiteral("置換語"));
        whenModal(then(pressButton(QMessageBox::Ok), [] { whenModal(pressButton(QMessageBox::Ok)); }));
        click(Form1, "SearchFilesReplaceAll");
        const SearchPage sjis = searchPages().at(2);
        QCOMPARE(readBytes(QDir(folder_).filePath(sjis.name)), pageBytes(sjis, SearchWord));
        QCOMPARE(Form1->editor()->toPlainText().count(QStringLiteral("置換語")), 2);
        QVERIFY(Form1->Modified());
    }

    // Cancel at the question changes nothing.
    void replacingCancelled()
    {
        search(SearchWord);
        whenModal(pressButton(QMessageBox::Cancel));
        click(Form1, "SearchFilesReplaceAll");
        for (const SearchPage& page : searchPages())
            QCOMPARE(readBytes(QDir(folder_).filePath(page.name)), pageBytes(page, SearchWord));
    }

    // A pattern that backtracks without end over a page of one long line
    // gives up on that page, named with the reason, and the search goes on
    // to the other pages; the editor takes keys meanwhile.
    void hostilePattern_data()
    {
        QTest::addColumn<QString>("pattern");
        // Both branches match the same letter, so a run of n letters can be split in 2 to the
        // power n ways, and the missing b makes the engine try them.
        QTest::newRow("(a|a)*b") << QStringLiteral("(a|a)*b");
        QTest::newRow("(a+)+$") << QStringLiteral("(a+)+$");
        QTest::newRow("(.*)*x") << QStringLiteral("(.*)*x");
    }
    void hostilePattern()
    {
        QFETCH(QString, pattern);
        // Half a megabyte on one line. The final "!" keeps "$" from matching after the letters,
        // and the page holds neither b nor x, so all three patterns must fail after trying.
        writeBytes(QDir(folder_).filePath(QStringLiteral("long.html")),
                   QByteArray(524287, 'a') + QByteArrayLiteral("!"));
        open();
        clickIndicator(control<QCheckBox>(QStringLiteral("SearchFilesRegex")));
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("SearchFilesText")), pattern);
        click(Form1, "SearchFilesStart");
        // Typed before waiting for the search, so the keys go in while it may still be running.
        QTest::keyClicks(Form1->editor(), QStringLiteral("typed"));
        QVERIFY(Form1->editor()->toPlainText().contains(QStringLiteral("typed")));
        // Waits five seconds at most, the default of this macro, so giving up on the page has to
        // be quicker than that.
        QTRY_VERIFY(!Form1->findChild<SearchFilesPane*>()->isRunning());
        const QStringList shown = shownResults();
        QVERIFY2(shown.contains(QStringLiteral("  long.html: 検索に時間がかかりすぎています")), qPrintable(shown.join('\n')));
        QVERIFY(status().endsWith(QStringLiteral(" 件")));
    }

    // Stop ends the search at once; the editor stays usable while it runs.
    void stopping()
    {
        // Enough pages that the search should still be busy when Stop is clicked.
        for (int i = 0; i < 300; ++i)
            writeBytes(QDir(folder_).filePath(QStringLiteral("sub/page%1.html").arg(i)),
                       pageBytes(searchPages().at(2), SearchWord));
        open();
        commit(control(QStringLiteral("SearchFilesText")), SearchWord);
        click(Form1, "SearchFilesStart");
        QTest::keyClicks(Form1->editor(), QStringLiteral("typed"));
        click(Form1, "SearchFilesStop");
        auto* searchFiles = Form1->findChild<SearchFilesPane*>();
        // Checked without waiting: the search must have ended by the time the click returns.
        QVERIFY(!searchFiles->isRunning());
        QVERIFY(!control<QPushButton>(QStringLiteral("SearchFilesStop"))->isEnabled());
        QVERIFY(status().endsWith(QStringLiteral(" 件")));
        const QStringList shown = shownResults();
        // Results already queued when the search stopped are delivered here, and must not add rows
        // to the tree.
        runQueuedWork();
        QCOMPARE(shownResults(), shown);
        QVERIFY(Form1->editor()->toPlainText().contains(QStringLiteral("typed")));
    }

private:
    // Expects the pane to be hidden, as it is in fresh forms. The folder field starts out filled,
    // so its text is selected first and typing replaces it.
    void open()
    {
        QTest::keyClick(Form1->editor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        auto* folder = control<QLineEdit>(QStringLiteral("SearchFilesFolder"));
        folder->selectAll();
        QTest::keyClicks(folder, QDir::toNativeSeparators(folder_));
    }

    // Opens the pane, searches and returns when the search has ended, so callers can read the tree
    // at once. The pane stays open with its results, which replacing works on.
    void search(const QString& text)
    {
        open();
        commit(control<QLineEdit>(QStringLiteral("SearchFilesText")), text);
        click(Form1, "SearchFilesStart");
        QTRY_VERIFY(!Form1->findChild<SearchFilesPane*>()->isRunning());
        QVERIFY(status().endsWith(QStringLiteral(" 件")));
    }

    // Holds the folders of all the tests and is deleted with the test object, not after each test.
    QTemporaryDir dir_;
    QString folder_;
    int run_ = 0;
};

// Runs the private slots in order, with init and cleanup around each. The generated file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SearchFilesTest)
#include "tst_search_files.moc"
