/*
 * Drives the main window's editor by key events and checks the text, caret, undo history, view
 * state and prompts that result. The tests share the global Form1: init builds, shows and focuses
 * it and cleanup destroys it, so each data row starts on new forms. Editing tests load their text
 * through setDocument, which leaves it unmodified, then send keys and compare through plain, so a
 * modified flag or undo step found afterwards comes from the keys. A slot ending in _data supplies
 * the rows for the slot of the same name. Commands are reached through their shortcuts, which need
 * the window to be active.
 */
#include <QtTest>

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>

#include "app/Unit1.h"
#include "app/forms.h"
#include "comforts/line_number_gutter.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "support/app_fixture.h"
#include "support/modal.h"

namespace {

// Reads Form1 anew at each call, because a pointer kept from one test would dangle once cleanup
// has destroyed the forms.
DocumentEditor* editor() { return Form1->editor(); }

QString plain()
{
    // Raw text marks a block break with U+2029 and keeps a soft line break as U+2028. toPlainText
    // would turn both into a newline and no-break spaces into spaces, so a wrong kind of break
    // would pass unseen.
    return editor()->document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// An unmodified document holding `text`, the selection from `anchor` to `position`.
void setDocument(const QString& text, int anchor, int position)
{
    // QPlainTextEdit resets the undo history when its text is set, so the first undo in a test
    // reaches back to this text and no further.
    editor()->setPlainText(text);
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(anchor);
    // The first setPosition moved both ends; KeepAnchor now moves the caret alone. With anchor 4
    // and position 1 the selection therefore runs backwards.
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    editor()->document()->setModified(false);
}

// Goes through the key handling of the editor instead of calling undo on the document, so the
// shortcut itself is tested too.
void undo() { QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier); }

// QFont gives -1 here for a font sized in points, so the zoom checks depend on the editor's font
// being set in pixels.
int editorPixels() { return editor()->font().pixelSize(); }

} // namespace

class EditingComfortsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        createForms(QString());
        Form1->show();
        // Window shortcuts are matched in the active window, so without this wait the Ctrl and Alt
        // keys below could go nowhere. When the check fails, QtTest skips the test function.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        editor()->setFocus();
    }
    void cleanup() { destroyForms(); }

    // Tab on lines indents each by a tab, Shift+Tab takes a tab or up to eight
    // spaces; the selection keeps its lines and direction; one undo restores all.
    void blockIndent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedAnchor");
        QTest::addColumn<int>("expectedPosition");

        // Three tabs go in, so the end of the selection moves from 5 to 8, while the start stays
        // at 0 and takes in the first new tab.
        QTest::newRow("tabs, all lines") << "a\nb\nc" << 0 << 5 << false << "\ta\n\tb\n\tc" << 0 << 8;
        // The anchor at 4 has two new tabs before it and becomes 6; the caret at 1 has one and
        // becomes 2. The caret stays in front of the anchor.
        QTest::newRow("from mid-line, caret first") << "ab\ncd" << 4 << 1 << false << "\tab\n\tcd" << 6 << 2;
        // Position 4 is the start of the line "c", with none of its characters selected, so that
        // line gets no tab and the end moves by two, to 6.
        QTest::newRow("ends at a line's start") << "a\nb\nc" << 0 << 4 << false << "\ta\n\tb\nc" << 0 << 6;
        QTest::newRow("last line with a break") << "a\nb\n" << 0 << 4 << false << "\ta\n\tb\n" << 0 << 6;
        // The empty line gets its tab as well, which makes three: 4 becomes 7.
        QTest::newRow("empty line between") << "a\n\nb" << 0 << 4 << false << "\ta\n\t\n\tb" << 0 << 7;
        QTest::newRow("unindent tabs") << "\t\ta\n\tb" << 0 << 6 << true << "\ta\nb" << 0 << 4;
        // The first line loses eight of its ten spaces and the second both of its two, so the end
        // goes from 15 to 5.
        QTest::newRow("unindent eight spaces of ten")
            << "          a\n  b" << 0 << 15 << true << "  a\nb" << 0 << 5;
        // The first line gives up the single space before its tab, the second its tab but not the
        // space behind it. One unit goes from each line, and 9 becomes 7.
        QTest::newRow("unindent mixed") << " \ta\n\t b\nc" << 0 << 9 << true << "\ta\n b\nc" << 0 << 7;
        // The anchor stood at 2, inside the four spaces taken away, so it stops at the line's
        // start, 0, and does not slip below it.
        QTest::newRow("unindent start inside the indent")
            << "    a\n    b" << 2 << 11 << true << "a\nb" << 0 << 3;
        QTest::newRow("unindent start after the indent")
            << "\tab\n\tcd" << 2 << 6 << true << "ab\ncd" << 1 << 4;
        // With no selection, Shift+Tab still works on the line holding the caret: one of two tabs
        // goes, and 5 becomes 4.
        QTest::newRow("unindent the caret's line") << "x\n\t\ty" << 5 << 5 << true << "x\n\ty" << 4 << 4;
        // The selection lies within one line, so Tab is plain typing: "a" gives way to a tab and
        // the caret follows it at 1.
        QTest::newRow("tab within a line replaces the selection")
            << "ab\ncd" << 0 << 1 << false << "\tb\ncd" << 1 << 1;
    }
    void blockIndent()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(bool, shift);
        QFETCH(QString, expected);
        QFETCH(int, expectedAnchor);
        QFETCH(int, expectedPosition);

        setDocument(text, anchor, position);
        // Shift+Tab arrives as Backtab from a keyboard and as Shift+Tab from others.
        QTest::keyClick(editor(), shift ? Qt::Key_Backtab : Qt::Key_Tab,
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(plain(), expected);
        QCOMPARE(editor()->textCursor().anchor(), expectedAnchor);
        QCOMPARE(editor()->textCursor().position(), expectedPosition);
        QVERIFY(Form1->Modified());

        undo();
        QCOMPARE(plain(), text);

        if (shift) {
            // Loaded again because undo restored the text but left redo history and possibly
            // another selection behind; the second form of the key must start from the same state
            // as the first.
            setDocument(text, anchor, position);
            QTest::keyClick(editor(), Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(plain(), expected);
        }
    }

    // Nothing to take away: no change, no undo step, still unmodified.
    void unindentWithNothingToTake()
    {
        setDocument(QStringLiteral("a\nb"), 0, 3);
        QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(plain(), QStringLiteral("a\nb"));
        QVERIFY(!Form1->Modified());
        // Comparing the text alone would miss an edit that removes and puts back the same
        // characters. Such an edit would leave an undo step.
        QVERIFY(!editor()->document()->isUndoAvailable());
    }

    // Enter keeps the indentation before the caret, as one undo step.
    void autoIndent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        // A row's value must have exactly the type of its column, so keys and modifiers travel as
        // int and are cast back in autoIndent.
        const int enter = Qt::Key_Return;
        // The new line copies the tab and two spaces, so the caret lands at 6 + 1 + 3 = 10.
        QTest::newRow("tabs and spaces, at the end")
            << "\t  abc" << 6 << 6 << enter << 0 << "\t  abc\n\t  " << 10;
        QTest::newRow("splitting a line") << "  abcd" << 4 << 4 << enter << 0 << "  ab\n  cd" << 7;
        // Two of the four spaces stand before the caret and only those are copied. The other two
        // move down with the x, so the new line again has four and the caret is at 2 + 1 + 2 = 5.
        QTest::newRow("caret inside the indent") << "    x" << 2 << 2 << enter << 0 << "  \n    x" << 5;
        QTest::newRow("no indent") << "abc" << 3 << 3 << enter << 0 << "abc\n" << 4;
        // The selection "b\nc" is replaced, and the indentation comes from the line where it
        // starts: "\ta", a break, a tab, then the "d" left over.
        QTest::newRow("over a selection") << "\tab\ncd" << 2 << 5 << enter << 0 << "\ta\n\td" << 4;
        // Must make a real block like plain Enter. The soft break that Qt inserts by default for
        // this key would show up in plain as U+2028 and fail.
        QTest::newRow("shift+enter") << "\tx" << 2 << 2 << enter << int(Qt::ShiftModifier) << "\tx\n\t" << 4;
        QTest::newRow("keypad enter")
            << "\tx" << 2 << 2 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\tx\n\t" << 4;
    }
    void autoIndent()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        setDocument(text, anchor, position);
        QTest::keyClick(editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(plain(), expected);
        QCOMPARE(editor()->textCursor().position(), caret);
        QVERIFY(!editor()->textCursor().hasSelection());
        // A single undo has to bring back the break, the copied indentation and, in the selection
        // row, the text that was replaced.
        undo();
        QCOMPARE(plain(), text);
    }

    // Typing around the indented break stays in steps of its own.
    void autoIndentUndoSteps()
    {
        setDocument(QStringLiteral("\t"), 1, 1);
        QTest::keyClicks(editor(), QStringLiteral("ab"));
        QTest::keyClick(editor(), Qt::Key_Return);
        QTest::keyClicks(editor(), QStringLiteral("cd"));
        QCOMPARE(plain(), QStringLiteral("\tab\n\tcd"));
        undo();
        QCOMPARE(plain(), QStringLiteral("\tab\n\t"));
        // The second undo takes the break together with its copied tab, and leaves the "ab" typed
        // before it.
        undo();
        QCOMPARE(plain(), QStringLiteral("\tab"));
        // Redo on Ctrl+Y as on Ctrl+Shift+Z.
        QTest::keyClick(editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(plain(), QStringLiteral("\tab\n\t"));
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(plain(), QStringLiteral("\tab\n\tcd"));
    }

    // Line numbers, wrap, zoom and the fixed-width font come and go by their
    // keys, and none touches the document.
    void viewCommandsByKeys()
    {
        setDocument(QStringLiteral("one\ntwo\nthree"), 0, 0);
        const QString text = plain();
        auto* gutter = control<LineNumberGutter>(QStringLiteral("LineNumbers"));
        QVERIFY(!gutter->isVisible());
        // The viewport's left edge without the gutter: the gutter must push it right by at least
        // its own width, and hiding the gutter must bring it back exactly.
        const int viewLeft = editor()->viewport()->x();

        QTest::keyClick(editor(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(gutter->isVisible());
        QVERIFY(editor()->viewport()->x() >= viewLeft + gutter->width());
        const auto lines = gutter->linesInView();
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines.at(0).first, 1);
        QCOMPARE(lines.at(2).first, 3);
        QVERIFY(lines.at(0).second < lines.at(1).second);

        QCOMPARE(editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTest::keyClick(editor(), Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);

        const int start = editorPixels();
        const QString startFamily = editor()->font().family();
        QTest::keyClick(editor(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(editorPixels(), start + 2);
        // The same command as Ctrl and plus, for keyboards where plus needs Shift. A step is two
        // pixels, so two presses add four.
        QTest::keyClick(editor(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(editorPixels(), start + 4);
        QTest::keyClick(editor(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(editorPixels(), start + 2);
        QTest::keyClick(editor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor()->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        QCOMPARE(editorPixels(), start + 2);  // the size stays
        QTest::keyClick(editor(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(editorPixels(), start);
        // The font was still the fixed one after Ctrl+0: had the zoom reset dropped it, this press
        // would switch it on instead of restoring the first family.
        QTest::keyClick(editor(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor()->font().family(), startFamily);
        // A hundred steps of two pixels would go far below zero, which is no valid font size, so
        // the zoom has to stop at a floor.
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(editor(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(editorPixels() >= 6);

        QTest::keyClick(editor(), Qt::Key_Z, Qt::AltModifier);
        QCOMPARE(editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTest::keyClick(editor(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!gutter->isVisible());
        QCOMPARE(editor()->viewport()->x(), viewLeft);

        QCOMPARE(plain(), text);
        QVERIFY(!Form1->Modified());
        QVERIFY(!editor()->document()->isUndoAvailable());
    }

    // The gutter follows the view as it scrolls.
    void lineNumbersFollowScrolling()
    {
        QStringList many;
        // Each line's text is its own number, so the block found under a gutter entry can be
        // compared with the number drawn there.
        for (int i = 1; i <= 300; ++i)
            many.append(QString::number(i));
        setDocument(many.join(QLatin1Char('\n')), 0, 0);
        QTest::keyClick(editor(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        auto* gutter = control<LineNumberGutter>(QStringLiteral("LineNumbers"));
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTRY_VERIFY(!gutter->linesInView().isEmpty());
        const auto lines = gutter->linesInView();
        QCOMPARE(lines.last().first, 300);
        const int first = lines.first().first;
        // The second member of an entry is its top in viewport coordinates; two pixels further
        // down is inside the row and not on the edge shared with the row above.
        QCOMPARE(editor()->cursorForPosition(QPoint(0, lines.first().second + 2)).block().text(),
                 QString::number(first));
    }

    // 「変更あり」 shows while the document is modified; the caption is untouched.
    void modifiedMarker()
    {
        setDocument(QStringLiteral("a"), 1, 1);
        auto* marker = control<QLabel>(QStringLiteral("StatusModified"));
        QCOMPARE(marker->text(), QStringLiteral("変更あり"));
        // The label keeps its text while hidden, so visibility alone carries the state. isVisible
        // also needs the window to be shown, as init does.
        QVERIFY(!marker->isVisible());
        const QString caption = Form1->windowTitle();
        QTest::keyClick(editor(), Qt::Key_B);
        QVERIFY(marker->isVisible());
        QCOMPARE(Form1->windowTitle(), caption);
        Form1->setModified(false);
        QVERIFY(!marker->isVisible());
    }

    // Ctrl+Q is 終了, with its question about unsaved changes.
    void exitAsksFirst()
    {
        setDocument(QStringLiteral("a"), 1, 1);
        QTest::keyClick(editor(), Qt::Key_B);
        ModalRecord prompt;
        // Set up before the key is sent, because the prompt runs its own event loop and nothing
        // after the key click would run until it is answered.
        whenModal(pressButton(QMessageBox::Cancel), &prompt);
        QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(prompt.seen);
        QCOMPARE(prompt.text, QStringLiteral("ファイルが変更されています。\n保存しますか？"));
        // Cancel at this prompt means "do not save", not "stay": the window still closes.
        QTRY_VERIFY(!Form1->isVisible());
    }

    // Each command is listed once, in Japanese, with its keys.
    void commandsRegistered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::newRow("lines") << "LineNumbersAction" << QList<QKeySequence>{QKeySequence("Ctrl+Shift+L")};
        QTest::newRow("wrap") << "WrapAction" << QList<QKeySequence>{QKeySequence("Alt+Z")};
        // Keys are compared as an ordered list, so swapping these two would fail the row.
        QTest::newRow("zoom in") << "ZoomInAction"
                                 << QList<QKeySequence>{QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")};
        QTest::newRow("zoom out") << "ZoomOutAction" << QList<QKeySequence>{QKeySequence("Ctrl+-")};
        QTest::newRow("zoom reset") << "ZoomResetAction" << QList<QKeySequence>{QKeySequence("Ctrl+0")};
        QTest::newRow("monospace") << "MonospaceAction" << QList<QKeySequence>{QKeySequence("Ctrl+Shift+W")};
        QTest::newRow("redo") << "ShortcutRedo" << QList<QKeySequence>{QKeySequence("Ctrl+Y")};
        QTest::newRow("exit") << "ShortcutExit" << QList<QKeySequence>{QKeySequence("Ctrl+Q")};
    }
    void commandsRegistered()
    {
        QFETCH(QString, name);
        QFETCH(QList<QKeySequence>, keys);
        const QList<QAction*>& commands = Form1->findChild<EditorArea*>()->commands();
        QList<QAction*> found;
        // Gathers all matches instead of stopping at the first, so a command registered twice
        // makes the count 2 and fails.
        for (QAction* action : commands) {
            if (action->objectName() == name)
                found.append(action);
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0)->shortcuts(), keys);
        QVERIFY(!found.at(0)->text().isEmpty());
        // Kana start at U+3040 and the common kanji at U+4E00, while Latin letters lie far below
        // 0x2000, so a label left in English fails here.
        QVERIFY(found.at(0)->text().at(0).unicode() > 0x2000);
    }
};

QTEST_MAIN(EditingComfortsTest)
#include "tst_editing_comforts.moc"
