// The tag at the caret and its partner: marked, jumped to, selected whole.
#include "app/Unit1.h"
#include "app/forms.h"
#include "editor/document_editor.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QTest>
#include <QTimer>

namespace {

// The marked stretches of the editor's text, in order.
QStringList marks()
{
    QStringList found;
    // The expected lists name the start tag first, even when the caret is in the end tag, and
    // string lists compare in order, so the order of the marks is tested too.
    for (const QTextEdit::ExtraSelection& mark : Form1->editor()->extraSelections())
        found << mark.cursor.selectedText();
    return found;
}

// The editor's text with the caret as "|", or the selection in [ ].
QString caretShown()
{
    const QTextCursor cursor = Form1->editor()->textCursor();
    QString text = Form1->editor()->toPlainText();
    if (!cursor.hasSelection())
        return text.insert(cursor.position(), QLatin1Char('|'));
    // The end goes in first, because a bracket put in at the start would push the end one place
    // on. With b selected in abc, from 1 to 2, the text becomes ab]c and then a[b]c.
    text.insert(cursor.selectionEnd(), QLatin1Char(']'));
    return text.insert(cursor.selectionStart(), QLatin1Char('['));
}

// Waits until the marks are back after an edit.
void waitForPause()
{
    const auto* pause = Form1->findChild<QTimer*>(QStringLiteral("MatchingTagPause"));
    QVERIFY(pause);
    QTRY_VERIFY(!pause->isActive());
}

} // namespace

class MatchingTagTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        createForms(QString());
        Form1->show();  // window keys reach an active window only
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    void marked_data()
    {
        QTest::addColumn<QString>("text");  // [] is the caret
        QTest::addColumn<QStringList>("marked");
        const QStringList pair{"<B>", "</B>"};
        QTest::newRow("start of the name") << "<[]B>x</B>" << pair;
        QTest::newRow("end of the name") << "<B[]>x</B>" << pair;
        QTest::newRow("in the end tag") << "<B>x</[]B>" << pair;
        // The class attribute tells the outer start tag from the inner one in the result. The mark
        // takes in the attributes, not just the name.
        QTest::newRow("nested, outer") << "<DIV[] class=a><DIV>x</DIV></DIV>"
                                       << QStringList{"<DIV class=a>", "</DIV>"};
        QTest::newRow("nested, inner end") << "<DIV><DIV>x</DIV[]></DIV>" << QStringList{"<DIV>", "</DIV>"};
        QTest::newRow("over lines") << "<TABLE>\n<TR><TD>x</TD></TR>\n</TA[]BLE>"
                                    << QStringList{"<TABLE>", "</TABLE>"};
        QTest::newRow("in the text") << "<B>x[]</B>" << QStringList();
        // The caret is inside the tag but past the element name, which is not enough for a mark.
        QTest::newRow("among attributes") << "<A HREF[]=x>y</A>" << QStringList();
        QTest::newRow("no partner") << "<UL><L[]I>a<LI>b</UL>" << QStringList();
        QTest::newRow("void") << "<B[]R>" << QStringList();
        QTest::newRow("in a comment") << "<!-- <B[]>x</B> -->" << QStringList();
    }

    void marked()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, marked);
        setEditor(QStringLiteral("x[]"));  // a caret move from elsewhere
        setEditor(text);
        waitForPause();
        QCOMPARE(marks(), marked);
    }

    // The marks follow edits and caret moves, and go when the caret leaves
    // the name.
    void marksFollow()
    {
        setEditor(QStringLiteral("<B>x</B>[]"));
        waitForPause();
        QTest::keyClick(Form1->editor(), Qt::Key_Left);
        QTest::keyClick(Form1->editor(), Qt::Key_Left);
        QCOMPARE(marks(), (QStringList{"<B>", "</B>"}));
        QTest::keyClick(Form1->editor(), Qt::Key_Right);
        QCOMPARE(marks(), (QStringList{"<B>", "</B>"}));  // no edit: at once
        QTest::keyClick(Form1->editor(), Qt::Key_Home);
        QCOMPARE(marks(), QStringList());
        QTest::keyClick(Form1->editor(), Qt::Key_End);
        QTest::keyClick(Form1->editor(), Qt::Key_Left);
        QCOMPARE(marks(), (QStringList{"<B>", "</B>"}));
        QTest::keyClicks(Form1->editor(), QStringLiteral("I"));
        QCOMPARE(marks(), QStringList());  // gone with the edit
        waitForPause();
        QCOMPARE(marks(), QStringList());  // "</BI>" closes nothing
        QTest::keyClick(Form1->editor(), Qt::Key_Backspace);
        QCOMPARE(marks(), QStringList());
        waitForPause();
        QCOMPARE(marks(), (QStringList{"<B>", "</B>"}));  // back once typing pauses
    }

    void jump_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");  // | is the caret
        QTest::newRow("start to end") << "<B[]>x</B>" << "<B>x|</B>";
        // A jump also works from inside an attribute's value, while marking needs the caret on the
        // name.
        QTest::newRow("from an attribute") << "<A HREF=\"[]x\">y</A>" << "<A HREF=\"x\">y|</A>";
        QTest::newRow("end to start") << "<P><B>x</B[]></P>" << "<P>|<B>x</B></P>";
        // Directly in front of a start tag counts as on it. A jump to a start tag leaves the caret
        // there, so the next press can go back to the end tag.
        QTest::newRow("from the <") << "x[]<I>y</I>" << "x<I>y|</I>";
        QTest::newRow("text stays") << "<B>x[]y</B>" << "<B>x|y</B>";
        QTest::newRow("no partner stays") << "<UL><LI[]>a</UL>" << "<UL><LI|>a</UL>";
    }

    void jump()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        setEditor(text);
        QTest::keyClick(Form1->editor(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(caretShown(), after);
    }

    // The element around the caret, then the one around that.
    void selectElement()
    {
        setEditor(QStringLiteral("<DIV><P>a <B>b[]c</B></P>x</DIV>"));
        const auto press = [] {
            QTest::keyClick(Form1->editor(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        };
        // Each press builds on the selection left by the one before, so the steps must run in this
        // order: B, then P, then DIV.
        press();
        QCOMPARE(caretShown(), QStringLiteral("<DIV><P>a [<B>bc</B>]</P>x</DIV>"));
        press();
        QCOMPARE(caretShown(), QStringLiteral("<DIV>[<P>a <B>bc</B></P>]x</DIV>"));
        press();
        QCOMPARE(caretShown(), QStringLiteral("[<DIV><P>a <B>bc</B></P>x</DIV>]"));
        // No element surrounds the DIV, so one more press leaves the selection as it is.
        press();
        QCOMPARE(caretShown(), QStringLiteral("[<DIV><P>a <B>bc</B></P>x</DIV>]"));
        // Cut takes it whole.
        QTest::keyClick(Form1->editor(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->toPlainText(), QString());
    }
};

QTEST_MAIN(MatchingTagTest)
#include "tst_matching_tag.moc"
