// "</" typed in the editor completes the open element's end tag.
#include "app/Unit1.h"
#include "app/forms.h"
#include "editor/document_editor.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>

class EndTagCompletionTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { createForms(QString()); }
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    void typed_data()
    {
        QTest::addColumn<QString>("text");      // [] is the caret
        QTest::addColumn<QString>("expected");  // after "</" is typed; | is the caret
        QTest::newRow("nested") << "<B><I>x[]" << "<B><I>x</I>|";
        // The name is copied with its capitals, "Font", and without the attribute.
        QTest::newRow("case as written") << "<Font color=red>x[]" << "<Font color=red>x</Font>|";
        // The second LI is innermost, so it is closed and not the UL around it.
        QTest::newRow("list item") << "<UL><LI>a<LI>b[]" << "<UL><LI>a<LI>b</LI>|";
        QTest::newRow("text after the caret") << "<B>x[] y" << "<B>x</B>| y";
        // TD is already closed, so the completion passes over it and back across the line breaks
        // to TR.
        QTest::newRow("over lines") << "<TABLE>\n<TR>\n<TD>x</TD>\n[]" << "<TABLE>\n<TR>\n<TD>x</TD>\n</TR>|";
        QTest::newRow("nothing open") << "<B>x</B>[]" << "<B>x</B></|";
        // B is open here, but inside a comment "</" is mere text and stays as typed.
        QTest::newRow("in a comment") << "<B><!-- []" << "<B><!-- </|";
        QTest::newRow("in a value") << "<B><A HREF=\"[]\">" << "<B><A HREF=\"</|\">";
        // The "<B>" is script text, not a tag, so the element to close is SCRIPT itself.
        QTest::newRow("in SCRIPT") << "<P><SCRIPT>a = '<B>[]" << "<P><SCRIPT>a = '<B></SCRIPT>|";
    }

    // Typed key by key: the completion follows the "/" at once.
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        setEditor(text);
        QTest::keyClicks(Form1->editor(), QStringLiteral("</"));
        const int caret = Form1->editor()->textCursor().position();
        // The bar goes into a copy of the text at the caret's offset, so one comparison checks
        // text and caret together. For "<B><I>x</I>" the offset is 11, the end.
        QCOMPARE(Form1->editor()->toPlainText().insert(caret, QLatin1Char('|')), expected);
        QVERIFY(Form1->Modified());
    }

    // One undo takes the completion and leaves what was typed; the next the
    // typing. The clipboard is never used.
    void undo()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        setEditor(QStringLiteral("<B>x[]"));
        QTest::keyClicks(Form1->editor(), QStringLiteral("</"));
        // Text typed after the completion must not merge with it: the first undo takes "y" alone,
        // the second "B>", the third the typed "</".
        QTest::keyClicks(Form1->editor(), QStringLiteral("y"));
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>x</B>y"));
        QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>x</B>"));
        QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>x</"));
        // Three characters for the tag, one for x and two for "</": the caret is back where the
        // typing ended.
        QCOMPARE(Form1->editor()->textCursor().position(), 6);
        QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>x"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    }

    // A "/" committed by an input method completes as a typed one does.
    void inputMethod()
    {
        setEditor(QStringLiteral("<B>x[]"));
        // The "<" comes from a key and the "/" from the commit, so the completion has to look at
        // the document and not at the last key pressed.
        QTest::keyClicks(Form1->editor(), QStringLiteral("<"));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("/"));
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QApplication::sendEvent(Form1->editor(), &commit);
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>x</B>"));
        QCOMPARE(Form1->editor()->textCursor().position(), 8);
    }

    // Completions one after another read on from the last one; an edit
    // above, a line taken away, an undo or new text start the reading anew.
    void typingOnElsewhere()
    {
        setEditor(QStringLiteral("<DIV>\n<B>\n<I>\nx[]"));
        DocumentEditor* editor = Form1->editor();
        // Keys as typed, Return for each line break.
        const auto type = [editor](const QString& keys) {
            const QStringList lines = keys.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(editor, Qt::Key_Return);
                QTest::keyClicks(editor, lines[i]);
            }
        };
        type(QStringLiteral("</\n</"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("<DIV>\n<B>\n<I>\nx</I>\n</B>"));
        QTextCursor top(editor->document());
        top.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
        top.removeSelectedText();  // "<DIV>" goes
        editor->moveCursor(QTextCursor::End);
        type(QStringLiteral("\n</"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("<B>\n<I>\nx</I>\n</B>\n</"));
        editor->undoChange();  // the "</" typed
        editor->undoChange();  // the line break
        editor->undoChange();  // "<DIV>" back
        QCOMPARE(editor->toPlainText(), QStringLiteral("<DIV>\n<B>\n<I>\nx</I>\n</B>"));
        editor->moveCursor(QTextCursor::End);
        type(QStringLiteral("\n</"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("<DIV>\n<B>\n<I>\nx</I>\n</B>\n</DIV>"));
        setEditor(QStringLiteral("<P>\n<A>\n<I>\n[]"));
        QTest::keyClicks(editor, QStringLiteral("</"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("<P>\n<A>\n<I>\n</I>"));
    }

    // A "/" over a selection, or one not after "<", is only typed.
    void onlyAfterLessThan()
    {
        // Here x is selected. After the "/" replaces it the text ends in "</" with B open, and yet
        // nothing may be added.
        setEditor(QStringLiteral("<B><[x]"));
        QTest::keyClicks(Form1->editor(), QStringLiteral("/"));
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B></"));
        setEditor(QStringLiteral("<B>a[]"));
        QTest::keyClicks(Form1->editor(), QStringLiteral("/"));
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<B>a/"));
    }
};

QTEST_MAIN(EndTagCompletionTest)
#include "tst_end_tag_completion.moc"
