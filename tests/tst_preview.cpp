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
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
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
#include <QTextFrame>
#include <QTextTable>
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

// The pages the pane showed, as plain text, in order.
struct ShownPages {
    QStringList texts;
    ShownPages()
    {
        QObject::connect(pane(), &PreviewPane::pageShown, pane(),
                         [this] { texts << preview()->toPlainText(); });
    }
};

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

bool wasAsked(const QString& host)
{
    for (const PreviewDocument::Request& request : preview()->requests()) {
        if (request.url.host() == host)
            return true;
    }
    return false;
}

bool wasServed(const QUrl& url)
{
    for (const PreviewDocument::Request& request : preview()->requests()) {
        if (request.url == url)
            return request.served;
    }
    return false;
}

} // namespace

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

    // The pane sits beside the editor, hidden, its view made when it is
    // first shown; its commands are window commands and a status bar
    // button, never menu items.
    void placeAndCommands()
    {
        auto* splitter = control<QSplitter>(QStringLiteral("SidePaneSplitter"));
        QCOMPARE(splitter->widget(0), static_cast<QWidget*>(Form1->editor()));
        QVERIFY(!Form1->findChild<QTextBrowser*>());
        QVERIFY(!pane()->view());
        pane()->setShown(true);
        PreviewBrowser* view = preview();
        QVERIFY(splitter->isAncestorOf(view));
        QVERIFY(view->isVisibleTo(Form1));
        pane()->setShown(false);
        QVERIFY(!view->isVisibleTo(Form1));
        pane()->setShown(true);
        QCOMPARE(Form1->findChildren<QTextBrowser*>(), QList<QTextBrowser*>{view});
        pane()->setShown(false);

        auto* toggle = control<QAction>(QStringLiteral("PreviewToggle"));
        auto* open = control<QAction>(QStringLiteral("OpenInBrowser"));
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F12));
        QCOMPARE(open->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
        const QList<QAction*>& commands = Form1->editorArea()->commands();
        QCOMPARE(commands.count(toggle), 1);
        QCOMPARE(commands.count(open), 1);
        for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>())
            QVERIFY(!menu->actions().contains(toggle) && !menu->actions().contains(open));
        QVERIFY(!control<QMenu>(QStringLiteral("PopupMenu1"))->actions().contains(toggle));

        auto* button = control<QToolButton>(QStringLiteral("StatusPreview"));
        QCOMPARE(button->text(), QStringLiteral("プレビュー"));
        QVERIFY(button->isCheckable() && !button->isChecked());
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
        QTRY_VERIFY(pane()->isCurrent());
        // The page was laid out at the pane's real width, not again later
        // (a second layout of a large page runs while the user types).
        const qreal laidOut = preview()->document()->textWidth();
        QCoreApplication::processEvents();
        QCOMPARE(preview()->document()->textWidth(), laidOut);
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
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("first")));
        pane()->setShown(false);
        setEditor(QStringLiteral("<P>second[]</P>"));
        QVERIFY(!pane()->findChild<QTimer*>(QStringLiteral("PreviewTimer"))->isActive());
        QCoreApplication::processEvents();
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("first")));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(preview()->toPlainText().contains(QStringLiteral("second")));
    }

    // Typing on while pages are made: whatever pages come between, none is
    // older than the one before it, and the last shows the text as typed.
    void latestTextAfterBurst()
    {
        showWindow();
        setEditor(QStringLiteral("<P>[]</P>"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        ShownPages pages;
        const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QTest::keyClick(Form1->editor(), typed.at(i).toLatin1());
            // As when the quiet time runs out between two keys.
            if (i % 5 == 4)
                pane()->refresh();
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(!pages.texts.isEmpty());
        QCOMPARE(pages.texts.constLast().trimmed(), typed);
        qsizetype before = 0;
        for (const QString& text : pages.texts) {
            QVERIFY2(typed.startsWith(text.trimmed()) && text.trimmed().size() >= before, qPrintable(text));
            before = text.trimmed().size();
        }
    }

    // A page whose text changed while it was made is never shown.
    void overtakenPageIsDropped()
    {
        setEditor(QStringLiteral("<P>first[]</P>"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        ShownPages pages;
        setEditor(QStringLiteral("<P>second[]</P>"));
        pane()->refresh();
        // Before the page for "second" can come back.
        setEditor(QStringLiteral("<P>third[]</P>"));
        QVERIFY(!pane()->isCurrent());
        QTRY_VERIFY(pane()->isCurrent());
        QCOMPARE(pages.texts.size(), 1);
        QCOMPARE(pages.texts.constFirst().trimmed(), QStringLiteral("third"));
    }

    // A long page is laid out a slice at a time; a change meanwhile stops
    // it for the page of the new text.
    void outdatedLayoutGivesWay()
    {
        showWindow();
        QString page;
        for (int i = 0; i < 3000; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        setEditor(QStringLiteral("[]") + page);
        ShownPages pages;
        pane()->setShown(true);
        QDeadlineTimer deadline(10000);
        while (!preview()->isLayingOut() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QVERIFY(preview()->isLayingOut());
        QTest::keyClicks(Form1->editor(), QStringLiteral("<P>typed</P>"));
        QTRY_VERIFY(pane()->isCurrent());
        QCOMPARE(pages.texts.size(), 1);
        QVERIFY(pages.texts.constFirst().startsWith(QStringLiteral("typed")));
        QVERIFY(pages.texts.constFirst().contains(QStringLiteral("paragraph 2999")));
    }

    // An update leaves the reader where they were in the page, while the
    // caret's place (here before the page) gives no other.
    void keepsScrollFraction()
    {
        showWindow();
        QString page;
        for (int i = 0; i < 300; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        setEditor(QStringLiteral("[]") + page);
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        QScrollBar* bar = preview()->verticalScrollBar();
        QVERIFY(bar->maximum() > 1000);
        QCoreApplication::processEvents();  // the pane takes its final size
        bar->setValue(bar->maximum() * 6 / 10);

        // Twice the page: the same fraction is now a different position.
        setEditor(QStringLiteral("[]") + page + page);
        QTRY_VERIFY(pane()->isCurrent());
        QCOMPARE(preview()->toPlainText().count(QStringLiteral("paragraph 299")), 2);
        QVERIFY(bar->maximum() > 2000);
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
        // Style sheets are fetched while the page is made, pictures when drawn.
        QTRY_VERIFY(wasAsked(QStringLiteral("127.0.0.1")) && wasAsked(QStringLiteral("server")));
        const QList<PreviewDocument::Request> asked = preview()->requests();
        QStringList hosts;
        for (const PreviewDocument::Request& request : asked) {
            QVERIFY2(!request.served, qPrintable(request.url.toString()));
            hosts << request.url.host();
        }
        // The pictures and the background were asked for, and refused.
        QVERIFY(hosts.contains(QStringLiteral("example.com")));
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
        browser.install();
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QTRY_VERIFY(pane()->isCurrent());
        QTextCursor found = preview()->document()->find(QStringLiteral("next page"));
        QVERIFY(!found.isNull());
        found.setPosition(found.selectionStart() + 2);
        const QPoint at = preview()->cursorRect(found).center();
        QTest::mouseClick(preview()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(browser.opened,
                 QList<QUrl>{QUrl::fromLocalFile(dir.filePath(QStringLiteral("sub/next.html")))});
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
        QCOMPARE(browser.opened.size(), 1);
        const QString opened = browser.opened.constFirst().toLocalFile();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"page.htm"});
        QCOMPARE(fileBytes(path), bytes);
        if (copyBytes.isEmpty()) {
            QCOMPARE(opened, path);
            QVERIFY(Form1->findChild<BrowserOpener*>()->copyFolder().isEmpty());
            return;
        }
        const QString folder = Form1->findChild<BrowserOpener*>()->copyFolder();
        QCOMPARE(QFileInfo(opened).absolutePath(), folder);
        QCOMPARE(QFileInfo(folder).absolutePath(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).absolutePath());
        QCOMPARE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(opened).fileName(),
                 saved ? QStringLiteral("page.htm") : QStringLiteral("untitled.html"));
        // The copy reads relative names from the document's folder; the
        // document itself has no BASE.
        const QString documentFolder = saved ? dir.path() : QDir::currentPath();
        const QByteArray base =
            "<BASE href=\"" + QUrl::fromLocalFile(documentFolder + QLatin1Char('/')).toEncoded() + "\">";
        const qsizetype top = copyBytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        QCOMPARE(fileBytes(opened), QByteArray(copyBytes).insert(top, base));
        QVERIFY(!editorText().contains(QStringLiteral("<BASE")));
        QVERIFY(Form1->Modified());

        // The copies last as long as the program.
        destroyForms();
        QVERIFY(!QFileInfo::exists(folder));
    }

    void browserMissing_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::newRow("a changed document with a file") << true;
        QTest::newRow("untitled") << false;
    }

    // Without a browser to start, the user is told, with the document named
    // rather than the copy the browser was given.
    void browserMissing()
    {
        QFETCH(bool, hasFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        setEditor(QStringLiteral("<P>text[]</P>"));
        if (hasFile)
            Form1->setDocumentPath(path);
        Form1->setModified(true);
        FakeBrowser browser;
        browser.starts = false;
        browser.install();
        ModalRecord record;
        int buttons = 0;
        whenModal([&buttons](QWidget* modal) {
            buttons = int(modal->findChildren<QPushButton*>().size());
            pressButton(QMessageBox::Ok)(modal);
        }, &record);
        control<QToolButton>(QStringLiteral("StatusPreview"))->menu()->actions().constFirst()->trigger();
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("確認"));
        QCOMPARE(buttons, 1);
        const QString copy = browser.opened.value(0).toLocalFile();
        QVERIFY(!copy.isEmpty());
        QCOMPARE(record.text, QStringLiteral("ブラウザを起動できませんでした。\n")
                                  + (hasFile ? QDir::toNativeSeparators(path) : QStringLiteral("無題")));
    }

    // The preview gives colour attributes the reading browsers give them.
    void legacyColours_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("bare six digits, as the palette writes") << "<BODY>"
            << "<FONT color=FF0000>x</FONT>" << QColor(0xFF, 0, 0);
        QTest::newRow("quoted lower case") << "<BODY>" << "<FONT color=\"00aa00\">x</FONT>" << QColor(0, 0xAA, 0);
        QTest::newRow("# three digits") << "<BODY>" << "<FONT color=\"#00f\">x</FONT>" << QColor(0, 0, 0xFF);
        QTest::newRow("# six digits") << "<BODY>" << "<FONT color=#123456>x</FONT>" << QColor(0x12, 0x34, 0x56);
        QTest::newRow("name") << "<BODY>" << "<FONT color=Navy>x</FONT>" << QColor(0, 0, 0x80);
        QTest::newRow("bare three digits") << "<BODY>" << "<FONT color=f00>x</FONT>" << QColor(0x0F, 0, 0);
        QTest::newRow("legacy garbage") << "<BODY>" << "<FONT color=chucknorris>x</FONT>" << QColor(0xC0, 0, 0);
        QTest::newRow("body text") << "<BODY text=0000FF>" << "x" << QColor(0, 0, 0xFF);
        QTest::newRow("body link") << "<BODY link=\"#0f0\">" << "<A href=\"a.html\">x</A>" << QColor(0, 0xFF, 0);
        QTest::newRow("font inside body text") << "<BODY text=0000FF>" << "<FONT color=FF0000>x</FONT>"
                                               << QColor(0xFF, 0, 0);
    }
    void legacyColours()
    {
        QFETCH(QString, body);
        QFETCH(QString, html);
        QFETCH(QColor, colour);
        setEditor(body + html + QStringLiteral("[]"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        QTextCursor found = preview()->document()->find(QStringLiteral("x"));
        QVERIFY(!found.isNull());
        QCOMPARE(found.charFormat().foreground().color(), colour);
        QVERIFY(editorText().contains(html));  // the document keeps what was typed
    }

    // Background colours of the body and of table cells.
    void legacyBackgrounds()
    {
        setEditor(QStringLiteral("<BODY bgcolor=FFFF00><TABLE><TR><TD bgcolor=\"0f0\">x</TD></TR></TABLE>[]"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        const QTextDocument* shown = preview()->document();
        QCOMPARE(shown->rootFrame()->frameFormat().background().color(), QColor(0xFF, 0xFF, 0));
        QTextCursor found = shown->find(QStringLiteral("x"));
        QTextTable* table = found.currentTable();
        QVERIFY(table);
        QCOMPARE(table->cellAt(found).format().background().color(), QColor(0, 0x0F, 0));
    }

    // The note about frames shows only for a page with a frameset.
    void framesNote()
    {
        auto* note = control<QLabel>(QStringLiteral("PreviewNote"));
        setEditor(QStringLiteral("<HTML><BODY><P>no frames[]</P></BODY></HTML>"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(!note->isVisibleTo(Form1));
        setEditor(QStringLiteral("<HTML><FRAMESET cols=\"50%,*\"><FRAME src=\"a.html\"></FRAMESET>[]"));
        pane()->refresh();
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(note->isVisibleTo(Form1));
        QCOMPARE(note->text(), QStringLiteral("フレームはブラウザで表示されます (Shift+F12)"));
        setEditor(QStringLiteral("<!-- <FRAMESET> --><P>[]</P>"));
        pane()->refresh();
        QTRY_VERIFY(pane()->isCurrent());
        QVERIFY(!note->isVisibleTo(Form1));
    }

    // Moving the caret brings its place in the page into view; so does typing.
    void followsCaret()
    {
        showWindow();
        QString page = QStringLiteral("<HTML><BODY>\n");
        for (int i = 0; i < 200; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        page += QStringLiteral("<TABLE><TR><TD>cell</TD></TR></TABLE>\n");
        for (int i = 200; i < 300; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        setEditor(QStringLiteral("[]") + page + QStringLiteral("</BODY></HTML>"));
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QVERIFY(pane()->isShown());
        QTRY_VERIFY(pane()->isCurrent());
        const auto inView = [](const QString& text) {
            const QTextCursor found = preview()->document()->find(text);
            if (found.isNull())
                return false;
            return preview()->viewport()->rect().contains(preview()->cursorRect(found));
        };
        QVERIFY(inView(QStringLiteral("paragraph 0")));

        QTest::keyClick(Form1->editor(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(inView(QStringLiteral("paragraph 299")));
        QTest::keyClick(Form1->editor(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 151; ++i)
            QTest::keyClick(Form1->editor(), Qt::Key_Down);
        QVERIFY(inView(QStringLiteral("paragraph 150")));
        QVERIFY(!inView(QStringLiteral("paragraph 0")));

        // Into the table's cell.
        const int cellLine = 201;
        QTest::keyClick(Form1->editor(), Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < cellLine; ++i)
            QTest::keyClick(Form1->editor(), Qt::Key_Down);
        QCOMPARE(Form1->editor()->textCursor().block().text().left(7), QStringLiteral("<TABLE>"));
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(Form1->editor(), Qt::Key_Right);
        QVERIFY(inView(QStringLiteral("cell")));

        // The reader scrolls away and types: the typed text comes back into view.
        QTest::keyClick(Form1->editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(Form1->editor(), Qt::Key_Up);
        QTest::keyClick(Form1->editor(), Qt::Key_Up);
        preview()->verticalScrollBar()->setValue(0);
        QVERIFY(!inView(QStringLiteral("paragraph 299")));
        // With a refresh in the middle, as a pause in typing brings.
        QTest::keyClicks(Form1->editor(), QStringLiteral("<P>typed"));
        QTRY_VERIFY(preview()->toPlainText().contains(QStringLiteral("typed")));
        QTest::keyClicks(Form1->editor(), QStringLiteral(" here</P>"));
        QTRY_VERIFY(inView(QStringLiteral("typed here")));
    }

    // A page with more blocks than marks: the caret's place lies between two.
    void followsCaretInALongPage()
    {
        showWindow();
        QString page = QStringLiteral("<BODY>\n");
        for (int i = 0; i < 2000; ++i)
            page += QStringLiteral("<P>paragraph %1</P>\n").arg(i);
        setEditor(QStringLiteral("[]") + page);
        QTest::keyClick(Form1->editor(), Qt::Key_F12);
        QTRY_VERIFY(pane()->isCurrent());
        for (int i = 0; i < 1001; ++i)
            QTest::keyClick(Form1->editor(), Qt::Key_Down);
        QTest::keyClick(Form1->editor(), Qt::Key_End);
        QCOMPARE(Form1->editor()->textCursor().block().text(), QStringLiteral("<P>paragraph 1000</P>"));
        const QTextCursor found = preview()->document()->find(QStringLiteral("paragraph 1000"));
        QVERIFY(preview()->viewport()->rect().contains(preview()->cursorRect(found)));
    }

    // A paragraph or table so long that its layout would hold keys for
    // longer than a slice is shaped without OpenType, all of it, if its text
    // reads right so; the pieces around it keep their shaping.
    void longPiecesUnshaped()
    {
        showWindow();
        const QString words = QStringLiteral("Some text of the page <B>here</B> and there. ").repeated(500);
        QString rows;
        for (int i = 0; i < 500; ++i)
            rows += QStringLiteral("<TR><TD>row %1</TD><TD>Some text in a cell of the table</TD></TR>\n").arg(i);
        // Arabic needs its letters joined, whatever the cost.
        const QString arabic = QStringLiteral("مرحبا بالعالم ").repeated(1500);
        setEditor(QStringLiteral("[]<BODY><P>short first</P>\n<P>") + words
                  + QStringLiteral("</P>\n<P>short between</P>\n<P>") + arabic + QStringLiteral("</P>\n<TABLE>") + rows
                  + QStringLiteral("</TABLE>\n<TABLE><TR><TD>small table</TD></TR></TABLE>\n<P>short last</P></BODY>"));
        pane()->setShown(true);
        QTRY_VERIFY(pane()->isCurrent());
        const QTextDocument* page = preview()->document();
        auto unshapedAt = [page](const QString& text) {
            const QTextCursor found = page->find(text);
            if (found.isNull())
                return -1;
            return int(found.charFormat().fontStyleStrategy() == QFont::PreferNoShaping);
        };
        QCOMPARE(unshapedAt(QStringLiteral("short first")), 0);
        QCOMPARE(unshapedAt(QStringLiteral("Some text of the page")), 1);
        QCOMPARE(unshapedAt(QStringLiteral("short between")), 0);
        QVERIFY(page->find(QStringLiteral("مرحبا")).block().length() > 16384);
        QCOMPARE(unshapedAt(QStringLiteral("مرحبا")), 0);
        QCOMPARE(unshapedAt(QStringLiteral("row 0")), 1);
        QCOMPARE(unshapedAt(QStringLiteral("row 499")), 1);
        QCOMPARE(unshapedAt(QStringLiteral("small table")), 0);
        QCOMPARE(unshapedAt(QStringLiteral("short last")), 0);
        // Every fragment of the long paragraph, bold ones too.
        const QTextBlock paragraph = page->find(QStringLiteral("Some text of the page")).block();
        QVERIFY(paragraph.length() > 16384);
        for (auto it = paragraph.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontStyleStrategy(), QFont::PreferNoShaping);
        QCOMPARE(page->find(QStringLiteral("here")).charFormat().fontWeight(), QFont::Bold);
    }
};

QTEST_MAIN(PreviewTest)
#include "tst_preview.moc"
