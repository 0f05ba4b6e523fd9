// The find bar (find, replace, marks) and go to line.
#include "app/Unit1.h"
#include "app/forms.h"
#include "colouring/html_highlighter.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/find_bar.h"
#include "rules/document_file.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "support/modal.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

namespace {

// Looks the widget up by name on each call, so no test keeps a pointer to a bar that cleanup has
// already destroyed.
QWidget* bar()
{
    return control(QStringLiteral("FindBar"));
}

QLineEdit* findText()
{
    return control<QLineEdit>(QStringLiteral("FindText"));
}

// Labels are read by object name, so the tests compare the exact text the user sees, an empty
// string included.
QString label(const char* name)
{
    return control<QLabel>(QLatin1String(name))->text();
}

// Gives document positions as "start:end", the smaller first whichever way the selection was made.
// A bare caret shows the same number twice, as in "19:19", and a line break counts as one
// position.
QString selection()
{
    const QTextCursor cursor = Form1->editor()->textCursor();
    return QStringLiteral("%1:%2").arg(cursor.selectionStart()).arg(cursor.selectionEnd());
}

// The commands are window shortcuts, which need an active window, so this waits for activation
// before any key is sent. The fixed size also bounds how many lines are in view, which marks()
// relies on.
void showWindow()
{
    Form1->resize(900, 600);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

void press(QWidget* on, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(on, Qt::Key(key), modifiers);
}

// Ticks the options named by letters: c case, w word, r regex, s selection.
void tick(const QString& options)
{
    // The letters may come in any order and combine, and an empty string ticks nothing. Each test
    // calls this at most once, on freshly created forms, so a click is not made on a box that an
    // earlier search ticked.
    const std::pair<QChar, const char*> boxes[] = {
        { QLatin1Char('c'), "FindCase" },
        { QLatin1Char('w'), "FindWord" },
        { QLatin1Char('r'), "FindRegex" },
        { QLatin1Char('s'), "FindInSelection" },
    };
    for (const auto& [letter, name] : boxes) {
        if (options.contains(letter))
            clickIndicator(control<QCheckBox>(QLatin1String(name)));
    }
}

// Opens the bar with Ctrl+F (Ctrl+H when `replacing`), ticks `options` and
// types `pattern` into FindText.
void search(const QString& options, const QString& pattern, bool replacing = false)
{
    // The editor's selection must be set before this call, because opening the bar may copy it
    // into FindText and the "s" option limits the search to it.
    press(Form1->editor(), replacing ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar()->isVisible());
    // Options come before the pattern because typing already searches: ticked later, they would
    // find the caret moved by a search without them.
    tick(options);
    // Opening can prefill the field. With "a[b]c" it would hold "b", and the typed pattern would
    // be added to that.
    findText()->clear();
    QTest::keyClicks(findText(), pattern);
}

// Where the colours of `document`'s lines differ from those a new editor
// gives the same text, coloured all at once: the first such line
// (from 1), 0 when none does.
int firstWronglyColouredLine(const QTextDocument* document)
{
    DocumentEditor fresh;
    fresh.setPlainText(document->toPlainText());
    (new HtmlHighlighter(&fresh))->rehighlight();  // all at once
    QTextBlock block = document->begin();
    for (QTextBlock expected = fresh.document()->begin(); expected.isValid(); expected = expected.next()) {
        if (!block.isValid() || HtmlHighlighter::shownRuns(block) != HtmlHighlighter::shownRuns(expected))
            return expected.blockNumber() + 1;
        block = block.next();
    }
    return block.isValid() ? block.blockNumber() + 1 : 0;
}

} // namespace

class FindBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        createForms(QString());
        showWindow();
    }
    void cleanup()
    {
        // Prepared dialog answers are dropped before the forms go, so that one no dialog took up
        // cannot answer a dialog in the next test.
        cancelPendingModals();
        destroyForms();
    }

    // The bar sits below the editor, hidden; every command is a window
    // command with its shortcut, in no menu.
    void placeAndCommands()
    {
        QVERIFY(!bar()->isVisible());
        press(Form1->editor(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar()->isVisible());
        // Measured only after the bar has opened, since showing it can change the editor's height.
        // Both edges are mapped to Form1 so that they can be compared.
        const int editorBottom = Form1->editor()->mapTo(Form1, QPoint(0, Form1->editor()->height())).y();
        QVERIFY(bar()->mapTo(Form1, QPoint(0, 0)).y() >= editorBottom);
        const std::pair<const char*, QKeySequence> commands[] = {
            { "FindAction", QKeySequence(Qt::CTRL | Qt::Key_F) },
            { "ReplaceAction", QKeySequence(Qt::CTRL | Qt::Key_H) },
            { "FindNextAction", QKeySequence(Qt::Key_F3) },
            { "FindPreviousAction", QKeySequence(Qt::SHIFT | Qt::Key_F3) },
            { "GotoLineAction", QKeySequence(Qt::CTRL | Qt::Key_G) },
            { "SearchFilesAction", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F) },
        };
        for (const auto& [name, shortcut] : commands) {
            auto* action = control<QAction>(QLatin1String(name));
            QCOMPARE(action->shortcut(), shortcut);
            QVERIFY(Form1->editorArea()->commands().contains(action));
            QVERIFY(!action->text().isEmpty());
            // findChildren searches recursively, so submenus are covered as well as the top menus.
            for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>())
                QVERIFY(!menu->actions().contains(action));
        }
    }

    // A selection within a line fills FindText; the bar opens focused on it
    // with its text selected, and Ctrl+H adds the replace row.
    void opening()
    {
        // The brackets mark the selection and are not part of the text, so "text" lies at 3:7 and
        // its second occurrence at 12:16.
        setEditor(QStringLiteral("<P>[text]</P>\ntext"));
        press(Form1->editor(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(bar()->isVisible());
        QCOMPARE(findText()->text(), QStringLiteral("text"));
        QTRY_VERIFY(findText()->hasFocus());
        QCOMPARE(findText()->selectedText(), QStringLiteral("text"));
        QVERIFY(!control(QStringLiteral("ReplaceText"))->isVisible());
        QCOMPARE(label("FindCount"), QStringLiteral("2 件"));
        // The prefilled text is counted at once, but the selection stays on the occurrence it came
        // from and does not move on to 12:16.
        QCOMPARE(selection(), QStringLiteral("3:7"));

        press(findText(), Qt::Key_Escape);
        // This selection spans a line break, so it does not fill FindText, which keeps "text" from
        // the first opening.
        setEditor(QStringLiteral("<P>[a\nb]</P>"));
        press(Form1->editor(), Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(findText()->text(), QStringLiteral("text"));
        QVERIFY(control(QStringLiteral("ReplaceText"))->isVisible());
        QCOMPARE(control<QToolButton>(QStringLiteral("ReplaceOne"))->text(), QStringLiteral("置換"));
        QCOMPARE(control<QToolButton>(QStringLiteral("ReplaceAll"))->text(), QStringLiteral("すべて置換"));
    }

    // Typing searches from the caret; Enter, Shift+Enter, F3 and Shift+F3 go
    // on. Keys: n Enter, p Shift+Enter, f F3, b Shift+F3, t FindNext, v FindPrevious.
    void finding_data()
    {
        QTest::addColumn<QString>("text");       // [ ] the selection
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("selected");   // start:end afterwards
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("status");
        // Typing selects "Table" at 0:5, and Enter moves on to 6:11.
        QTest::newRow("case ignored") << "[]Table table TABLE" << "" << "table" << "n" << "6:11" << "3 件" << "";
        QTest::newRow("case kept") << "[]Table table TABLE" << "c" << "table" << "" << "6:11" << "1 件" << "";
        // The first HTML is followed by a Latin "s" and is no whole word. The one at 6:10 stands
        // between kana, which must count as word boundaries here although they are letters in
        // Unicode.
        QTest::newRow("whole word beside kana") << QString::fromUtf8("[]HTMLsとHTMLを使う") << "w" << "html" << ""
                                                << "6:10" << "1 件" << "";
        // The slash keeps "</p>" from matching, which leaves "<p>" at 0:3 and "<b>" at 8:11.
        QTest::newRow("regex captures") << "[]<p>a</p><b>" << "r" << "<(\\w+)>" << "n" << "8:11" << "2 件" << "";
        QTest::newRow("regex across a line break") << "[]a\nb a b" << "r" << "a\\nb" << "" << "0:3" << "1 件" << "";
        // The selection 3:8 holds matches at 3:5 and 6:8. Typing selects the first, one Enter the
        // second, and the next Enter wraps inside the selection without reaching the outer "ab"s.
        QTest::newRow("in the selection") << "ab [ab ab] ab" << "s" << "ab" << "nn" << "3:5" << "2 件"
                                          << "先頭から検索しました";
        // The first key selects "a" at 4:5. The second must search from 4 again, not from the new
        // caret at 5, or it would miss 4:6 and wrap to 0:2.
        QTest::newRow("typing starts at the caret") << "ab x[]ab" << "" << "ab" << "" << "4:6" << "2 件" << "";
        QTest::newRow("wraps to the top") << "ab x[]ab" << "" << "ab" << "f" << "0:2" << "2 件" << "先頭から検索しました";
        QTest::newRow("wraps to the bottom") << "[]ab ab ab" << "" << "ab" << "p" << "6:8" << "3 件"
                                             << "末尾から検索しました";
        // From 0:2, FindNext goes to 3:5, FindPrevious returns to 0:2, and Shift+F3 wraps to 6:8.
        QTest::newRow("back and forth") << "[]ab ab ab" << "" << "ab" << "tvb" << "6:8" << "3 件"
                                        << "末尾から検索しました";
        QTest::newRow("no match") << "a[b]c" << "" << "x" << "n" << "1:2" << "0 件" << "見つかりません";
        // A pattern that does not compile leaves the count empty, unlike the "0 件" of a valid
        // pattern without matches. The selection stays in both cases.
        QTest::newRow("broken pattern") << "a[b]c" << "r" << "(a" << "n" << "1:2" << ""
                                        << "正規表現が正しくありません: missing closing parenthesis";
        // The match at 0:0 has no length, so a search resumed from its end would find it again.
        // Enter has to step past it to reach 3:3.
        QTest::newRow("empty matches step on") << "[]ab\ncd" << "r" << "^" << "n" << "3:3" << "2 件" << "";
    }
    void finding()
    {
        QFETCH(QString, text);
        QFETCH(QString, options);
        QFETCH(QString, pattern);
        QFETCH(QString, keys);
        QFETCH(QString, selected);
        QFETCH(QString, count);
        QFETCH(QString, status);
        setEditor(text);
        search(options, pattern);
        // A row with no keys checks what typing alone selected. The status compared below is that
        // of the last step, so a wrap message from an earlier step must be gone by then.
        for (const QChar key : keys) {
            switch (key.toLatin1()) {
            case 'n': press(findText(), Qt::Key_Return); break;
            case 'p': press(findText(), Qt::Key_Return, Qt::ShiftModifier); break;
            case 'f': press(findText(), Qt::Key_F3); break;
            case 'b': press(findText(), Qt::Key_F3, Qt::ShiftModifier); break;
            case 't': click(Form1, "FindNext"); break;
            case 'v': click(Form1, "FindPrevious"); break;
            }
        }
        QCOMPARE(selection(), selected);
        QCOMPARE(label("FindCount"), count);
        QCOMPARE(label("FindStatus"), status);
        QVERIFY(!Form1->Modified());
    }

    // Escape hides the bar and hands the editor its selection back; F3 and
    // Shift+F3 go on with the last search from the editor.
    void closingAndRepeating()
    {
        // The matches lie at 0:3, 8:11 and 16:19. Typing takes the first and Enter the second, so
        // F3 after closing has one on either side to go to.
        setEditor(QStringLiteral("[]one two one two one"));
        search(QString(), QStringLiteral("one"));
        press(findText(), Qt::Key_Return);
        QCOMPARE(selection(), QStringLiteral("8:11"));
        press(findText(), Qt::Key_Escape);
        QVERIFY(!bar()->isVisible());
        QTRY_VERIFY(Form1->editor()->hasFocus());
        QCOMPARE(selection(), QStringLiteral("8:11"));
        // The marks are extra selections of the editor and must go with the bar, or they would
        // stay painted over the text.
        QVERIFY(Form1->editor()->extraSelections().isEmpty());
        press(Form1->editor(), Qt::Key_F3);
        QCOMPARE(selection(), QStringLiteral("16:19"));
        press(Form1->editor(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selection(), QStringLiteral("8:11"));
        QVERIFY(!bar()->isVisible());

        press(Form1->editor(), Qt::Key_F, Qt::ControlModifier);
        click(Form1, "FindClose");
        QVERIFY(!bar()->isVisible());
        QCOMPARE(selection(), QStringLiteral("8:11"));
    }

    // While the bar is open the matches in view are marked, and the marks
    // follow edits.
    void marks()
    {
        QString text;
        for (int line = 0; line < 2000; ++line)
            text += QStringLiteral("<td>%1</td>\n").arg(line);
        setEditor(QStringLiteral("[]") + text);
        search(QString(), QStringLiteral("<td>"));
        QCOMPARE(label("FindCount"), QStringLiteral("2000 件"));
        const int marked = int(Form1->editor()->extraSelections().size());
        QVERIFY2(marked > 5 && marked < 200, qPrintable(QString::number(marked)));
        for (const QTextEdit::ExtraSelection& mark : Form1->editor()->extraSelections())
            QCOMPARE(mark.cursor.selectedText(), QStringLiteral("<td>"));
        QTextCursor cursor(Form1->editor()->document());
        cursor.insertText(QStringLiteral("<td>"));
        QTRY_COMPARE(label("FindCount"), QStringLiteral("2001 件"));
        // Taken off for a replace-all, they come back where the matches now are.
        press(Form1->editor(), Qt::Key_H, Qt::ControlModifier);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), QStringLiteral("<TD>"));
        click(Form1, "ReplaceAll");
        QTRY_VERIFY(!Form1->editor()->extraSelections().isEmpty());
        for (const QTextEdit::ExtraSelection& mark : Form1->editor()->extraSelections())
            QCOMPARE(mark.cursor.selectedText(), QStringLiteral("<TD>"));
    }

    // ReplaceAll: every match (or those in the selection), one undo step,
    // the document modified, the clipboard as it was.
    void replacingAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("selected");  // afterwards
        QTest::newRow("plain") << "[]<B>a</B> <b>b</b>" << "" << "b>" << "strong>"
                               << "<strong>a</strong> <strong>b</strong>" << "4 件置換しました" << "";
        QTest::newRow("case kept") << "[]<B>a</B> <b>b</b>" << "c" << "b>" << "i>" << "<B>a</B> <i>b</i>"
                                   << "2 件置換しました" << "";
        QTest::newRow("groups and backslash") << "[]a=1, b=2" << "r" << "(\\w)=(\\d)" << "\\2\\\\\\1"
                                              << "1\\a, 2\\b" << "2 件置換しました" << "";
        QTest::newRow("in the selection") << "x [x\nx] x" << "s" << "x" << "y" << "x y\ny x" << "2 件置換しました"
                                          << "y\ny";
        QTest::newRow("in the selection, longer") << "x[x\nx]x" << "s" << "x" << "abc" << "xabc\nabcx" << "2 件置換しました"
                                                  << "abc\nabc";
        const QString apart(200, QLatin1Char('-'));  // farther than matches replaced in one edit
        QTest::newRow("far apart and close together") << "[]a" + apart + "a a\na" + apart + "a" << "" << "a" << "bc"
                                                      << "bc" + apart + "bc bc\nbc" + apart + "bc" << "5 件置換しました"
                                                      << "";
        QTest::newRow("line starts") << "[]a\nb\n" << "r" << "^" << "> " << "> a\n> b\n" << "2 件置換しました" << "";
        QTest::newRow("Japanese whole word") << QString::fromUtf8("[]HTMLとHTMLsとHTML") << "w" << "HTML"
                                             << "XHTML" << QString::fromUtf8("XHTMLとHTMLsとXHTML")
                                             << "2 件置換しました" << "";
        QTest::newRow("no match") << "[]abc" << "" << "x" << "y" << "abc" << "見つかりません" << "";
    }
    void replacingAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, options);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QFETCH(QString, status);
        QFETCH(QString, selected);
        setEditor(text);
        const QString before = Form1->editor()->toPlainText();
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        search(options, pattern, true);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), replacement);
        click(Form1, "ReplaceAll");
        QCOMPARE(Form1->editor()->toPlainText(), expected);
        QCOMPARE(label("FindStatus"), status);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("clip"));
        QCOMPARE(Form1->Modified(), expected != before);
        QCOMPARE(Form1->editor()->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')),
                 selected);
        press(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), before);
    }

    // ReplaceAll over more lines than the colouring takes at once: the
    // colours end as a new reading of the text gives them, after the undo
    // too, and a mixed file keeps each line's own break.
    void replacingAllManyLines()
    {
        QString text;
        for (int line = 0; line < 3 * HtmlHighlighter::LinesPerPass; ++line)
            text += line % 2 == 0 ? QStringLiteral("<P class=\"x\">本文 x</P>\r\n") : QStringLiteral("x 本文\n");
        Form1->document()->replace(text, FileFormat{ TextEncoding::ShiftJis, false, LineBreak::Mixed }, QString());
        QTRY_COMPARE(firstWronglyColouredLine(Form1->editor()->document()), 0);
        search(QStringLiteral("c"), QStringLiteral("x"), true);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), QStringLiteral("<!--"));
        click(Form1, "ReplaceAll");
        QCOMPARE(label("FindStatus"), QStringLiteral("%1 件置換しました").arg(3 * 3 * HtmlHighlighter::LinesPerPass / 2));
        QCOMPARE(Form1->document()->text(), QString(text).replace(QLatin1Char('x'), QLatin1String("<!--")));
        QTRY_COMPARE(firstWronglyColouredLine(Form1->editor()->document()), 0);
        press(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->document()->text(), text);
        QTRY_COMPARE(firstWronglyColouredLine(Form1->editor()->document()), 0);
    }

    // ReplaceOne replaces the selection when it is a match, then goes on.
    void replacingOne()
    {
        setEditor(QStringLiteral("[]a-a-a"));
        search(QString(), QStringLiteral("a"), true);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), QStringLiteral("bb"));
        // Typing has already selected the match at 0:1, so the first click replaces it. The text
        // grows by one, and the next match is then at 3:4.
        click(Form1, "ReplaceOne");
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("bb-a-a"));
        QCOMPARE(selection(), QStringLiteral("3:4"));
        selectRange(0, 1);  // "b" is no match: it only goes to the next one
        click(Form1, "ReplaceOne");
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("bb-a-a"));
        QCOMPARE(selection(), QStringLiteral("3:4"));
        // The first of these clicks gives "bb-bb-a" and selects 6:7; the second replaces that and
        // finds nothing more. Each is its own undo step, so Ctrl+Z takes back only the last.
        click(Form1, "ReplaceOne");
        click(Form1, "ReplaceOne");
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("bb-bb-bb"));
        QCOMPARE(label("FindStatus"), QStringLiteral("見つかりません"));
        press(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("bb-bb-a"));
    }

    // A replacement that would pass the length limit is refused with the
    // palette's message, and nothing changes.
    void replacingPastTheLimit()
    {
        QString text = QString(MaxDocumentLength - 10, QLatin1Char('x'));
        text.replace(0, 20, QStringLiteral("a a a a a a a a a a "));
        setEditor(QStringLiteral("[]") + text);
        search(QString(), QStringLiteral("a"), true);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), QStringLiteral("abc"));
        ModalRecord record;
        whenModal(pressButton(QMessageBox::Ok), &record);
        click(Form1, "ReplaceAll");
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("入力エラー"));
        QCOMPARE(record.text, QStringLiteral("文書が524288文字を超えるため、挿入できません。"));
        QCOMPARE(Form1->editor()->toPlainText(), text);
        QVERIFY(!Form1->Modified());
        QCOMPARE(Form1->editor()->extraSelections().size(), 10);  // the marks stay
    }

    // A pattern that backtracks without end gives up instead of hanging.
    void runawayPattern()
    {
        // Without an end anchor the pattern matches all 30000 letters at once. The "$" added below
        // can never match before the final "b", and the nested repeats give the engine a vast
        // number of ways to try.
        setEditor(QStringLiteral("[]") + QString(30000, QLatin1Char('a')) + QStringLiteral("b"));
        search(QStringLiteral("r"), QStringLiteral("(a+)+"));
        QCOMPARE(selection(), QStringLiteral("0:30000"));
        QTest::keyClick(findText(), Qt::Key_Dollar);
        QCOMPARE(label("FindStatus"), QStringLiteral("検索に時間がかかりすぎています"));
        // Giving up is reported in its own words, not as "not found", and keeps the previous
        // selection. Enter then tries again and ends the same way.
        QCOMPARE(selection(), QStringLiteral("0:30000"));
        press(findText(), Qt::Key_Return);
        QCOMPARE(label("FindStatus"), QStringLiteral("検索に時間がかかりすぎています"));
    }

    void hostilePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("line");
        const QString as(524288, QLatin1Char('a'));
        QTest::newRow("(a|a)*b") << QStringLiteral("(a|a)*b") << as;
        QTest::newRow("(.*)*x") << QStringLiteral("(.*)*x") << as;
        QTest::newRow("(a+)+$") << QStringLiteral("(a+)+$") << as + QLatin1Char('!');
        QTest::newRow("(a+)+b, short lines") << QStringLiteral("(a+)+b")
                                             << (QString(18, QLatin1Char('a')) + QLatin1Char('\n')).repeated(27000);
    }

    // Typed key by key over half a million characters, a pattern that
    // backtracks without end gives up with the message while being typed
    // (the key after each was taken: every character reached the field), on
    // F3, and on Replace All, which changes nothing; the editor takes keys.
    void hostilePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, line);
        setEditor(QStringLiteral("[]") + line);
        search(QStringLiteral("r"), pattern, true);
        QCOMPARE(findText()->text(), pattern);
        QCOMPARE(label("FindStatus"), QStringLiteral("検索に時間がかかりすぎています"));
        // What a shorter pattern found on the way stays selected.
        const QString found = selection();
        press(findText(), Qt::Key_F3);
        QCOMPARE(label("FindStatus"), QStringLiteral("検索に時間がかかりすぎています"));
        QCOMPARE(selection(), found);
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("ReplaceText")), QStringLiteral("z"));
        QTest::mouseClick(control<QToolButton>(QStringLiteral("ReplaceAll")), Qt::LeftButton);
        QCOMPARE(label("FindStatus"), QStringLiteral("検索に時間がかかりすぎています"));
        QCOMPARE(Form1->editor()->toPlainText(), line);
        press(findText(), Qt::Key_Escape);
        QVERIFY(Form1->editor()->hasFocus());
        // (The document is as long as it may be: the key takes a character away.)
        press(Form1->editor(), Qt::Key_Home, Qt::ControlModifier);
        press(Form1->editor(), Qt::Key_Delete);
        QCOMPARE(Form1->editor()->toPlainText(), line.mid(1));
    }

    // Ctrl+G asks for a line between 1 and the line count, starting at the
    // caret's; OK goes to the start of that line, Cancel changes nothing.
    void gotoLine()
    {
        setEditor(QStringLiteral("one\ntwo\nth[]ree\nfour\nfive"));
        ModalRecord record;
        QString caption;
        int minimum = 0;
        int maximum = 0;
        int start = 0;
        // Runs while the dialog is open, inside the key press below. The values are copied out
        // before typing, since the "5" changes the number that start is meant to record.
        whenModal([&](QWidget* dialog) {
            caption = dialog->findChild<QLabel*>()->text();
            auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("GotoLineNumber"));
            minimum = number->minimum();
            maximum = number->maximum();
            start = number->value();
            QTest::keyClicks(number, QStringLiteral("5"));
            press(number, Qt::Key_Return);
        }, &record);
        press(Form1->editor(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("行へ移動"));
        QCOMPARE(record.className, QStringLiteral("GotoLineDialog"));
        QCOMPARE(caption, QStringLiteral("行番号 (1 - 5):"));
        QCOMPARE(minimum, 1);
        QCOMPARE(maximum, 5);
        QCOMPARE(start, 3);
        QCOMPARE(selection(), QStringLiteral("19:19"));

        // A different line is typed before Escape, so a dialog that applied its number on
        // cancelling would move the caret to 0:0.
        whenModal([](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QSpinBox*>(QStringLiteral("GotoLineNumber")), QStringLiteral("1"));
            press(dialog, Qt::Key_Escape);
        });
        press(Form1->editor(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(selection(), QStringLiteral("19:19"));
    }
};

// The macro supplies main with an application object. The .moc include after it is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FindBarTest)
#include "tst_find_bar.moc"
