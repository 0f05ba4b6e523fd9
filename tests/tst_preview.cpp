// The live preview beside the editor and "open in browser".
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "preview/open_in_browser.h"
#include "preview/preview_browser.h"
#include "preview/preview_pane.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

namespace {

// Looked up at each call instead of being stored, because init() creates new forms for each test
// and an old pointer would dangle.
PreviewPane* pane()
{
    return Form1->findChild<PreviewPane*>();
}

// Looked up by object name, for the same reason on each call.
PreviewBrowser* preview()
{
    return control<PreviewBrowser>(QStringLiteral("Preview"));
}

// A file that cannot be opened gives an empty array, the same as an empty file. The tests compare
// the result with contents that are not empty, so a missing file still fails them.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the whole array was accepted. The file is closed when the local object goes out
// of scope, so the data can be read back after the return.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The URLs the browser was asked to open, instead of a real browser.
struct FakeBrowser {
    // Addresses in the order in which they were asked for.
    QList<QUrl> opened;
    // The answer given to the opener; false plays a system where no browser can be started.
    bool starts = true;
    // Has to be called after createForms(), as the opener belongs to Form1. The function handed
    // over points back to this object, so the object must stay in place for as long as pages are
    // opened.
    void install()
    {
        Form1->findChild<BrowserOpener*>()->setUrlOpener([this](const QUrl& url) {
            opened << url;
            return starts;
        });
    }
};

// Matches on the host alone and says nothing about whether the request was served or refused.
bool wasAsked(const QString& host)
{
    for (const PreviewBrowser::Request& request : preview()->requests()) {
        if (request.url.host() == host)
            return true;
    }
    return false;
}

// The first request for exactly this address decides. An address that was never asked for counts
// as not served.
bool wasServed(const QUrl& url)
{
    for (const PreviewBrowser::Request& request : preview()->requests()) {
        if (request.url == url)
            return request.served;
    }
    return false;
}

} // namespace

// init() starts each test without a document; those that need a file open one themselves, in a
// temporary folder of their own.
class PreviewTest : public QObject
{
    Q_OBJECT
private:
    // Taken when the test object is made, so that cleanup() can undo the change of folder in
    // relativeNamesResolve().
    QString startFolder = QDir::currentPath();

    void showWindow()
    {
        Form1->resize(900, 600);
        Form1->show();
        // Window shortcuts such as F12 work only in an active window, so being visible is not
        // enough for the tests that press keys.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

private Q_SLOTS:
    void init() { createForms(QString()); }
    void cleanup()
    {
        // A test that fails early can leave a queued dialog action behind, which would otherwise
        // act on a dialog of the next test.
        cancelPendingModals();
        // openInBrowser() destroys the forms itself in some rows, so this call has to work with
        // none left.
        destroyForms();
        QDir::setCurrent(startFolder);
    }

    // The pane sits beside the editor, hidden; its commands are window
    // commands and a status bar button, never menu items.
    void placeAndCommands()
    {
        auto* splitter = control<QSplitter>(QStringLiteral("SidePaneSplitter"));
        // The cast gives both sides of QCOMPARE the same type.
        QCOMPARE(splitter->widget(0), static_cast<QWidget*>(Form1->editor()));
        QVERIFY(splitter->isAncestorOf(preview()));
        // The form is not shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() tells whether the pane would appear together with the form.
        QVERIFY(!preview()->isVisibleTo(Form1));

        auto* toggle = control<QAction>(QStringLiteral("PreviewToggle"));
        auto* open = control<QAction>(QStringLiteral("OpenInBrowser"));
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F12));
        QCOMPARE(open->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
        const QList<QAction*>& commands = Form1->editorArea()->commands();
        // indexOf() gives -1 for a missing action, which would pass the order check, so presence
        // is tested first.
        QVERIFY(commands.indexOf(toggle) >= 0 && commands.indexOf(toggle) < commands.indexOf(open));
        for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>())
            QVERIFY(!menu->actions().contains(toggle) && !menu->actions().contains(open));
        QVERIFY(!control<QMenu>(QStringLiteral("PopupMenu1"))->actions().contains(toggle));

        auto* button = control<QToolButton>(QStringLiteral("StatusPreview"));
        QCOMPARE(button->text(), QStringLiteral("プレビュー"));
        QVERIFY(button->isCheckable() && !button->isChecked());
        // The menu of the button is where the second command can be reached with the mouse.
        QVERIFY(button->menu() && button->menu()->actions().contains(open));
    }

    // F12 and the status bar button both show and hide it, and agree.
    void toggles()
    {
        showWindow();
        auto* button = control<QToolButton>(QStringLiteral("StatusPreview"));
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QVERIFY(preview()->isVisible());
        QVERIFY(button->isChecked());
        // The page was laid out at the pane's real width, not again later
        // (a second layout of a large page runs while the user types).
        const qreal laidOut = preview()->document()->textWidth();
        // Gives a pending second layout the chance to run before the width is compared again.
        QCoreApplication::processEvents();
        QCOMPARE(preview()->document()->textWidth(), laidOut);
        // With the form 900 pixels wide the text must be wider than 225, which rules out a layout
        // made before the pane got its real size.
        QVERIFY(laidOut > Form1->width() / 4);
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QVERIFY(!preview()->isVisible());
        QVERIFY(!button->isChecked());

        // The left part of the button toggles; its arrow holds the menu.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        QVERIFY(preview()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
        QVERIFY(!preview()->isVisible());
    }

    // Text in shown must appear and text in notShown must not, both compared with letter case.
    // That is why "FRAME" can be forbidden although the noframes text contains "frames".
    void rendersPage_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("notShown");
        QTest::newRow("markup is rendered")
            << "<HTML><HEAD><TITLE>Head title</TITLE></HEAD><BODY><H1>Big &amp; bold</H1></BODY></HTML>"
            << "Big & bold" << "<H1>";
        QTest::newRow("head stays out") << "<HTML><HEAD><TITLE>Head title</TITLE></HEAD><BODY>x</BODY>"
                                        << "x" << "Head title";
        QTest::newRow("frameset shows its noframes text")
            << "<HTML><FRAMESET cols=\"50%,*\"><FRAME src=\"a.html\"><FRAME src=\"b.html\">"
               "<NOFRAMES><BODY>Your browser shows no frames</BODY></NOFRAMES></FRAMESET></HTML>"
            << "Your browser shows no frames" << "FRAME";
    }

    // The pane shows the editor's text, after it stops changing; typing
    // itself does not wait for it.
    void rendersPage()
    {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QFETCH(QString, notShown);
        showWindow();
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        // Removes the initial text, so that only the committed page can supply what is looked for.
        Form1->editor()->clear();
        // Committed in one go, as an input method does: typed key by key,
        // each "</" would be completed.
        QInputMethodEvent typed;
        typed.setCommitString(html);
        QApplication::sendEvent(Form1->editor(), &typed);
        // No event loop has run since the text was committed, so a delayed update cannot have
        // happened yet. Finding the text here would mean that the page is rendered as part of
        // typing.
        QVERIFY2(!preview()->toPlainText().contains(shown), "updated while typing");
        // Lets the event loop run until the delayed update has come through.
        QTRY_VERIFY(preview()->toPlainText().contains(shown));
        QVERIFY(!preview()->toPlainText().contains(notShown));
    }

    // Hidden, it does no work; shown, it catches up at once.
    void hiddenPaneCatchesUpWhenShown()
    {
        setEditor(QStringLiteral("<P>first[]</P>"));
        pane()->setShown(true);
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("first")));
        pane()->setShown(false);
        setEditor(QStringLiteral("<P>second[]</P>"));
        // The timer is idle although the text has changed: a hidden pane does not even schedule an
        // update, and it keeps showing the old text.
        QVERIFY(!pane()->findChild<QTimer*>(QStringLiteral("PreviewTimer"))->isActive());
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("first")));
        pane()->setShown(true);
        // Checked without waiting, because setShown() itself has to bring the page up to date.
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("second")));
    }

    // An update leaves the reader where they were in the page.
    void keepsScrollFraction()
    {
        showWindow();
        QString page;
        for (int i = 0; i < 300; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        setEditor(page + QStringLiteral("[]"));
        pane()->setShown(true);
        QScrollBar* bar = preview()->verticalScrollBar();
        // Makes sure the page is long enough for the final check: with a range over 1000, the
        // allowed hundredth is more than ten steps and rounding cannot matter.
        QVERIFY(bar->maximum() > 1000);
        QCoreApplication::processEvents();  // the pane takes its final size
        // Multiplied before dividing, as 6 / 10 alone is 0 in whole numbers. A maximum of 5000
        // gives 3000.
        bar->setValue(bar->maximum() * 6 / 10);

        // Twice the page: the same fraction is now a different position.
        setEditor(page + page + QStringLiteral("[]"));
        // The last paragraph occurs once per copy, so two hits mean that the doubled page has been
        // rendered.
        QTRY_VERIFY(preview()->toPlainText().count(QStringLiteral("paragraph 299")) == 2);
        QVERIFY(bar->maximum() > 2000);
        // Had the bar kept its old value, the fraction would have dropped to about 0.3: 3000 of
        // 10000 instead of 3000 of 5000.
        QVERIFY2(qAbs(double(bar->value()) / bar->maximum() - 0.6) < 0.01,
                 qPrintable(QStringLiteral("%1 of %2").arg(bar->value()).arg(bar->maximum())));
    }

    void relativeNamesResolve_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("document's folder") << true;
        QTest::newRow("current folder without a path") << false;
    }

    // Pictures and the body's background come from beside the document.
    void relativeNamesResolve()
    {
        QFETCH(bool, saved);
        QTemporaryDir dir;
        QImage picture(8, 8, QImage::Format_RGB32);
        // A real picture that can be decoded, saved both beside the page and in a subfolder.
        picture.fill(Qt::red);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("pic.png"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("img")));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("img/back.png"))));
        const QString page = QStringLiteral(
            "<HTML><BODY background=\"img/back.png\"><IMG src=\"pic.png\" width=\"8\" height=\"8\">"
            "</BODY></HTML>");
        // A saved page takes its base from its own folder. Without a path the same names have to
        // be found through the current folder, which is switched to the temporary one.
        if (saved) {
            const QString path = dir.filePath(QStringLiteral("page.html"));
            QVERIFY(writeBytes(path, page.toLatin1()));
            QVERIFY(Form1->openDocument(path).ok());
        } else {
            // Somewhere else first: the base follows the current folder.
            QDir::setCurrent(dir.path());
            setEditor(page + QStringLiteral("[]"));
        }
        showWindow();
        pane()->setShown(true);
        // The picture is requested only when the page is drawn, hence the wait. The background has
        // to be there by then too.
        QTRY_VERIFY(wasServed(QUrl::fromLocalFile(dir.filePath(QStringLiteral("pic.png")))));
        QVERIFY(wasServed(QUrl::fromLocalFile(dir.filePath(QStringLiteral("img/back.png")))));
    }

    // Saving under a new name moves the base with it.
    void baseFollowsSaveAs()
    {
        QTemporaryDir first, second;
        const QString path = first.filePath(QStringLiteral("a.html"));
        // x.png is never created: the test looks at the address that is asked for, not at whether
        // it is served.
        QVERIFY(writeBytes(path, "<IMG src=\"x.png\">"));
        QVERIFY(Form1->openDocument(path).ok());
        showWindow();
        pane()->setShown(true);
        // The slash at the end matters: without it, resolving "x.png" would replace the folder's
        // own name instead of adding to it.
        QCOMPARE(pane()->baseUrl(), QUrl::fromLocalFile(first.path() + QLatin1Char('/')));
        Form1->setDocumentPath(second.filePath(QStringLiteral("b.html")));
        // The list is tested for being empty first, since constLast() needs an entry. The newest
        // request counts, as older ones still name the first folder.
        QTRY_VERIFY(!preview()->requests().isEmpty()
                    && preview()->requests().constLast().url
                           == QUrl::fromLocalFile(second.filePath(QStringLiteral("x.png"))));
    }

    // Nothing outside this machine is fetched, in whatever way it is named.
    void noNetwork()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        // Names hosts through http, https, ftp, an address without a scheme and a file address
        // with a host. Against the page's file: base, "//server/share/b.png" becomes a file
        // address on the host "server", so checking the scheme alone would not stop it.
        const QByteArray page =
            "<HTML><HEAD><LINK rel=\"stylesheet\" href=\"http://127.0.0.1:9/s.css\"></HEAD>"
            "<BODY background=\"https://example.com/back.png\">"
            "<IMG src=\"http://127.0.0.1:9/a.png\"><IMG src=\"//server/share/b.png\">"
            "<IMG src=\"ftp://example.com/c.png\"><IMG src=\"file://server/d.png\">"
            "<TABLE background=\"http://example.com/t.png\"><TR><TD>x</TD></TR></TABLE>"
            "</BODY></HTML>";
        QVERIFY(writeBytes(path, page));
        QVERIFY(Form1->openDocument(path).ok());
        showWindow();
        pane()->setShown(true);
        // Pictures are fetched when drawn.
        QTRY_VERIFY(wasAsked(QStringLiteral("127.0.0.1")));
        // A copy, so requests that arrive later do not disturb the loop.
        const QList<PreviewBrowser::Request> asked = preview()->requests();
        QStringList hosts;
        for (const PreviewBrowser::Request& request : asked) {
            // The page names nothing local, so a single served request is already a failure; the
            // message gives its address.
            QVERIFY2(!request.served, qPrintable(request.url.toString()));
            hosts << request.url.host();
        }
        // The pictures and the background were asked for, and refused.
        QVERIFY(hosts.contains(QStringLiteral("example.com")));
        // Shows that the two forms with a host in a file address really reached the check and were
        // not just dropped.
        QVERIFY(hosts.contains(QStringLiteral("server")));
    }

    // A link opens in the browser, and the pane stays on the document.
    void linkGoesToBrowser()
    {
        showWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QVERIFY(writeBytes(path, "<P><A href=\"sub/next.html\">next page</A></P>"));
        QVERIFY(Form1->openDocument(path).ok());
        FakeBrowser browser;
        // Installed before the click, so that no real browser is started.
        browser.install();
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QTextCursor found = preview()->document()->find(QStringLiteral("next page"));
        QVERIFY(!found.isNull());
        // Two characters into the link, so the click lands inside it and not on its edge. Setting
        // the position also drops the selection that find() made.
        found.setPosition(found.selectionStart() + 2);
        // cursorRect() is in viewport coordinates, which is why the click goes to the viewport.
        const QPoint at = preview()->cursorRect(found).center();
        QTest::mouseClick(preview()->viewport(), Qt::LeftButton, {}, at);
        // The relative link is resolved against the document's folder. The target does not exist
        // and need not, as the address is only passed on.
        QCOMPARE(browser.opened,
                 QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("sub/next.html")))});
        // An empty source means that the pane did not load the target itself.
        QVERIFY(preview()->source().isEmpty());
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("next page")));
    }

    void openInBrowser_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("copyBytes");  // empty: the file itself is opened
        // A UTF-8 file with a mark and LF lines, then Shift_JIS with CR LF.
        const QByteArray utf8 = "\xEF\xBB\xBF<P>\xE6\x97\xA5\xE6\x9C\xAC</P>\n<P>x</P>\n";
        // Differs from the first page in both encoding and line ends, so a copy written with fixed
        // settings would fail one of the rows.
        const QByteArray sjis = "<P>\x93\xFA\x96\x7B</P>\r\n<P>x</P>\r\n";
        QTest::newRow("saved, unchanged") << true << false << utf8 << QByteArray();
        QTest::newRow("saved, changed, UTF-8")
            << true << true << utf8 << QByteArray("\xEF\xBB\xBF<P>\xE6\x97\xA5\xE6\x9C\xAC</P>\n<P>y</P>\n");
        QTest::newRow("saved, changed, Shift_JIS")
            << true << true << sjis << QByteArray("<P>\x93\xFA\x96\x7B</P>\r\n<P>y</P>\r\n");
        // The text comes from a file whose path is then cleared, so the copy must still use the
        // encoding and line ends it was read with.
        QTest::newRow("no file yet") << false << true << sjis
                                     << QByteArray("<P>\x93\xFA\x96\x7B</P>\r\n<P>y</P>\r\n");
    }

    // Shift+F12: the saved file itself, or a copy of the text in the
    // document's encoding, in a private folder and never beside the file.
    void openInBrowser()
    {
        QFETCH(bool, saved);
        QFETCH(bool, modified);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, copyBytes);
        showWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        QVERIFY(writeBytes(path, bytes));
        QVERIFY(Form1->openDocument(path).ok());
        if (!saved)
            Form1->setDocumentPath(QString());
        if (modified) {
            // Blocks count from 0, so this is the second line, "<P>x</P>". Moving 3 characters on
            // passes "<P>", and the x is then replaced by y.
            QTextCursor last(Form1->editor()->document()->findBlockByNumber(1));
            last.setPosition(last.position() + 3);
            last.deleteChar();
            last.insertText(QStringLiteral("y"));
            Form1->editor()->setTextCursor(last);
        }
        QCOMPARE(Form1->Modified(), modified);
        FakeBrowser browser;
        browser.install();
        QTest::keyClick(Form1->editor(), Qt::Key_F12, Qt::ShiftModifier);
        // Checked before constFirst(), which needs an entry.
        QCOMPARE(browser.opened.size(), 1);
        const QString opened = browser.opened.constFirst().toLocalFile();
        // Hidden files are listed too, so a temporary file left beside the page would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
        QCOMPARE(fileBytes(path), bytes);
        // For an unchanged saved file no copy is needed, and the folder for copies is not even
        // created.
        if (copyBytes.isEmpty()) {
            QCOMPARE(opened, path);
            QVERIFY(Form1->findChild<BrowserOpener*>()->copyFolder().isEmpty());
            return;
        }
        const QString folder = Form1->findChild<BrowserOpener*>()->copyFolder();
        QCOMPARE(QFileInfo(opened).absolutePath(), folder);
        // The folder lies directly in the system's place for temporary files.
        QCOMPARE(QFileInfo(folder).absolutePath(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).absolutePath());
        // Neither the group nor others may read the folder, since it holds unsaved text.
        QCOMPARE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        // The copy keeps the document's file name; a text without a path gets a fixed one.
        QCOMPARE(QFileInfo(opened).fileName(),
                 saved ? QStringLiteral("page.htm") : QStringLiteral("untitled.html"));
        QCOMPARE(fileBytes(opened), copyBytes);
        // Writing the copy does not count as saving.
        QVERIFY(Form1->Modified());

        // The copies last as long as the program.
        destroyForms();
        // The path was stored in a local string beforehand, because the opener that knew it is
        // gone with the forms.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Without a browser to start, the user is told, with the file named.
    void browserMissing()
    {
        setEditor(QStringLiteral("<P>text[]</P>"));
        // There is no path and the text counts as changed, so it is a copy that the browser fails
        // to open.
        Form1->setModified(true);
        FakeBrowser browser;
        browser.starts = false;
        browser.install();
        ModalRecord record;
        int buttons = 0;
        // The buttons are counted before OK is pressed, while the box is still open. A single one
        // means that the message only informs and asks nothing.
        whenModal([&buttons](QWidget* modal) {
            buttons = int(modal->findChildren<QPushButton*>().size());
            pressButton(QMessageBox::Ok)(modal);
        }, &record);
        // The first action in the button's menu opens the browser. trigger() returns only after
        // the message box is closed, so the record is complete on the next line.
        control<QToolButton>(QStringLiteral("StatusPreview"))->menu()->actions().constFirst()->trigger();
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("確認"));
        QCOMPARE(buttons, 1);
        // value(0) gives an empty address when nothing was opened, which the next check reports
        // instead of reading past the list.
        const QString copy = browser.opened.value(0).toLocalFile();
        QVERIFY(!copy.isEmpty());
        // The message shows the path with the platform's own separators, so the expected text is
        // converted as well.
        QVERIFY2(record.text.contains(QDir::toNativeSeparators(copy)), qPrintable(record.text));
    }
};

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
