// Tag buttons put their text in through the one insertion path.
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

class InsertionTest : public QObject
{
    Q_OBJECT
private:
    QToolButton* button(const QString& name)
    {
        return Form1->findChild<QToolButton*>(name);
    }
    void setText(const QString& text)
    {
        Form1->editor()->setPlainText(text);
        Form1->setModified(false);
    }

private Q_SLOTS:
    void init() { createForms(QString()); }
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("hand");
        QTest::addColumn<QString>("withSelection");  // "Hello" selected in "[Hello]"
        QTest::addColumn<QString>("withoutSelection");

        auto pair = [](const char* t, const char* x) {
            return QStringLiteral("[<%1>%2</%1>]").arg(QLatin1String(t), QLatin1String(x));
        };
        const char* wrapping[][3] = {
            {"ToolButtonChar1", "B", "太字"}, {"ToolButtonChar2", "I", "斜体"},
            {"ToolButtonChar3", "U", "下線"}, {"ToolButtonChar4", "S", "打ち消し線"},
            {"ToolButtonChar5", "BIG", "大きい字"}, {"ToolButtonChar6", "SMALL", "小さい字"},
            {"ToolButtonChar7", "SUB", "下付文字"}, {"ToolButtonChar8", "SUP", "上付文字"},
            {"ToolButtonChar9", "EM", "強調"}, {"ToolButtonChar10", "STRONG", "EMよりさらに強調"},
            {"ToolButtonSent3", "CENTER", "中央構え"},
        };
        for (const auto& w : wrapping) {
            QTest::newRow(w[0]) << w[0] << w[1] << QString::fromUtf8(w[2]) << true
                                << pair(w[1], "Hello") << pair(w[1], "");
        }
        QTest::newRow("DIV left") << "ToolButtonSent2" << "DIV align=left" << "左構え" << true
                                  << "[<DIV align=left>Hello</DIV>]" << "[<DIV align=left></DIV>]";
        QTest::newRow("DIV right") << "ToolButtonSent4" << "DIV align=right" << "右構え" << true
                                   << "[<DIV align=right>Hello</DIV>]" << "[<DIV align=right></DIV>]";
        QTest::newRow("BR") << "ToolButtonSent6" << "BR" << "改行" << false << "[<BR>]" << "[<BR>]";
        QTest::newRow("LI") << "ToolButtonList9" << "LI" << "LIタグ : LIの追加" << false
                            << "[<LI>]" << "[<LI>]";
        QTest::newRow("TR") << "ToolButtonTable2" << "TR" << "表の行" << false << "[<TR></TR>]"
                            << "[<TR></TR>]";
        QTest::newRow("TD") << "ToolButtonTable3" << "TD" << "データのセル" << false
                            << "[<TD></TD>]" << "[<TD></TD>]";
        QTest::newRow("TH") << "ToolButtonTable4" << "TH" << "見出しのセル" << false
                            << "[<TH></TH>]" << "[<TH></TH>]";
    }

    // Every button with and without a selection: the text, the caret behind
    // the insertion, one undo step back to the selection, and the look.
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(bool, hand);
        QFETCH(QString, withSelection);
        QFETCH(QString, withoutSelection);

        QToolButton* b = button(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QVERIFY(!b->icon().isNull());

        setText(QStringLiteral("[Hello]"));
        selectRange(1, 6);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(editorText(), withSelection);
        QCOMPARE(Form1->editor()->textCursor().position(), int(withSelection.size()) - 1);
        QVERIFY(!Form1->editor()->textCursor().hasSelection());
        QVERIFY(Form1->Modified());

        Form1->Undo1Click(nullptr);
        QCOMPARE(editorText(), QStringLiteral("[Hello]"));
        QVERIFY(!Form1->editor()->document()->isUndoAvailable());  // it was one step

        setText(QStringLiteral("[]"));
        selectRange(1, 1);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(editorText(), withoutSelection);
        QCOMPARE(Form1->editor()->textCursor().position(), int(withoutSelection.size()) - 1);
    }

    // A selection over lines keeps its breaks, read as CR LF and put back as
    // single line breaks of the editor.
    void multiLineSelection()
    {
        setText(QStringLiteral("a\none\ntwo\nz"));
        selectRange(2, 9);
        QCOMPARE(Form1->SelText(), QStringLiteral("one\r\ntwo"));
        QTest::mouseClick(button(QStringLiteral("ToolButtonChar10")), Qt::LeftButton);
        QCOMPARE(editorText(), QStringLiteral("a\r\n<STRONG>one\r\ntwo</STRONG>\r\nz"));
        QCOMPARE(Form1->editor()->document()->blockCount(), 4);
    }

    // The clipboard is not touched: its text and a picture survive.
    void clipboardUntouched()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("x"));
        setText(QStringLiteral("Hello"));
        selectRange(0, 5);
        QTest::mouseClick(button(QStringLiteral("ToolButtonChar1")), Qt::LeftButton);
        QCOMPARE(clipboard->text(), QStringLiteral("x"));
        Form1->Paste1Click(nullptr);
        QCOMPARE(editorText(), QStringLiteral("<B>Hello</B>x"));

        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        QTest::mouseClick(button(QStringLiteral("ToolButtonSent6")), Qt::LeftButton);
        QVERIFY(clipboard->mimeData()->hasImage());
        QCOMPARE(clipboard->image().pixelColor(1, 1), QColor(Qt::red));
    }

    // Nothing passes the length limit: the insertion is refused with a
    // message and changes nothing; typing and pasting stop there too.
    void lengthLimit()
    {
        const QString full(MaxDocumentLength - 4, QLatin1Char('a'));
        setText(full);
        selectRange(0, 0);

        ModalRecord record;
        whenModal(pressButton(QMessageBox::Ok), &record);
        QTest::mouseClick(button(QStringLiteral("ToolButtonChar1")), Qt::LeftButton);  // 7 chars
        QVERIFY(record.seen);
        QCOMPARE(record.title, QStringLiteral("入力エラー"));
        QCOMPARE(Form1->editor()->length(), full.size());
        QVERIFY(!Form1->Modified());

        QTest::mouseClick(button(QStringLiteral("ToolButtonSent6")), Qt::LeftButton);  // "<BR>" fits
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
        QTest::keyClicks(Form1->editor(), QStringLiteral("xyz"));
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);

        // Replacing a selection by something as long stays possible.
        selectRange(4, 6);
        QTest::keyClicks(Form1->editor(), QStringLiteral("bc"));
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
        QVERIFY(editorText().startsWith(QStringLiteral("<BR>bc")));

        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        selectRange(4, 5);
        Form1->Paste1Click(nullptr);
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
        QVERIFY(editorText().startsWith(QStringLiteral("<BR>bc")));
    }

    // Whatever a key types meets the limit: characters outside the BMP (two
    // UTF-16 units, the first not "printable" on its own), joiners and other
    // format characters, private-use characters, and input method commits.
    void typedCharactersAtLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("letter") << QStringLiteral("x") << false;
        QTest::newRow("kanji") << QStringLiteral("漢") << false;
        QTest::newRow("outside the BMP") << QStringLiteral("😀") << false;
        QTest::newRow("zero-width joiner") << QStringLiteral("\u200D") << false;
        QTest::newRow("private use") << QStringLiteral("\uE000") << false;
        QTest::newRow("input method") << QStringLiteral("日本") << true;
        QTest::newRow("input method, outside the BMP") << QStringLiteral("😀") << true;
    }

    void typedCharactersAtLimit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        const auto type = [&] {
            if (inputMethod) {
                QInputMethodEvent commit;
                commit.setCommitString(typed);
                QApplication::sendEvent(Form1->editor(), &commit);
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
                QApplication::sendEvent(Form1->editor(), &press);
            }
        };

        // With room it goes in; at the limit nothing does.
        const QString room(MaxDocumentLength - typed.size(), QLatin1Char('a'));
        setText(room);
        selectRange(0, 0);
        type();
        QCOMPARE(editorText(), typed + room);
        type();
        QCOMPARE(editorText(), typed + room);
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);

        // One character short of room is no room either.
        const QString almost(MaxDocumentLength - typed.size() + 1, QLatin1Char('a'));
        setText(almost);
        selectRange(0, 0);
        type();
        QCOMPARE(editorText(), almost);
    }

    // Keys with Ctrl type nothing, whatever text the event carries (synthetic
    // input gives Ctrl+Y the text "y"): at the limit redo and select-all
    // still work.
    void controlKeysAtLimit_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void controlKeysAtLimit()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        const QString full(MaxDocumentLength, QLatin1Char('a'));
        setText(full);
        selectRange(0, 0);
        QTest::keyClick(Form1->editor(), Qt::Key_Delete);
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength - 1);
        QTest::keyClick(Form1->editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
        QTest::keyClick(Form1->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength - 1);
        QTest::keyClick(Form1->editor(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Form1->editor()->textCursor().selectedText().size(), MaxDocumentLength - 1);
        // Nor do they type past the limit.
        setText(full);
        selectRange(0, 0);
        for (const Qt::Key typing : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_X})
            QTest::keyClick(Form1->editor(), typing, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(Form1->editor()->length(), MaxDocumentLength);
    }

    // Typing right after an insertion is a step of its own: one undo takes
    // back the typing, the next the insertion, and redo brings both back.
    void typingAfterInsertionUndoesSeparately_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::newRow("keys") << "keys" << "a<BR>xyb";
        QTest::newRow("input method") << "input method" << "a<BR>日本b";
        QTest::newRow("Return") << "Return" << "a<BR>\r\nb";
    }
    void typingAfterInsertionUndoesSeparately()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        setText(QStringLiteral("ab"));
        selectRange(1, 1);
        QTest::mouseClick(button(QStringLiteral("ToolButtonSent6")), Qt::LeftButton);
        if (how == QLatin1String("keys")) {
            QTest::keyClicks(Form1->editor(), QStringLiteral("xy"));
        } else if (how == QLatin1String("input method")) {
            QInputMethodEvent compose(QStringLiteral("にほん"), {});
            QApplication::sendEvent(Form1->editor(), &compose);
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("日本"));
            QApplication::sendEvent(Form1->editor(), &commit);
        } else {
            QTest::keyClick(Form1->editor(), Qt::Key_Return);
        }
        QCOMPARE(editorText(), typed);
        Form1->Undo1Click(nullptr);
        QCOMPARE(editorText(), QStringLiteral("a<BR>b"));
        Form1->Undo1Click(nullptr);
        QCOMPARE(editorText(), QStringLiteral("ab"));
        QVERIFY(!Form1->editor()->document()->isUndoAvailable());
        Form1->editor()->redo();
        QCOMPARE(editorText(), QStringLiteral("a<BR>b"));
        Form1->editor()->redo();
        QCOMPARE(editorText(), typed);
    }

    // A key typed over a selection that starts above the view, right after
    // an insertion. Typing was once handled inside an edit block of its
    // own, where the key's handling read a line the layout did not have yet
    // and crashed.
    void typingOverSelectionFromAboveTheView()
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        DocumentEditor* editor = Form1->editor();
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("l%1").arg(i);
        const QString text = lines.join(QLatin1Char('\n'));
        setText(text);
        // "l2" shown once, so that its line is laid out for its old text.
        QTRY_VERIFY(editor->document()->findBlockByNumber(1).layout()->lineCount() > 0);
        selectRange(0, 0);
        QTest::mouseClick(button(QStringLiteral("ToolButtonSent6")), Qt::LeftButton);
        editor->verticalScrollBar()->setValue(12);
        // From inside "l2" to inside "l23": the caret in view, the anchor above it.
        QTextCursor selection = editor->textCursor();
        selection.setPosition(int(text.indexOf(QLatin1String("l2"))) + 4 + 1);
        selection.setPosition(int(text.indexOf(QLatin1String("l23"))) + 4 + 1, QTextCursor::KeepAnchor);
        editor->setTextCursor(selection);
        QTRY_COMPARE(editor->verticalScrollBar()->value(), 12);
        QVERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
        QTextCursor anchor(editor->document());
        anchor.setPosition(selection.anchor());
        QVERIFY(editor->cursorRect(anchor).bottom() < 0);

        QTest::keyClick(editor, Qt::Key_Space);
        QVERIFY(editorText().startsWith(QStringLiteral("<BR>l1\r\nl 23\r\nl24\r\n")));
        Form1->Undo1Click(nullptr);
        QVERIFY(editorText().startsWith(QStringLiteral("<BR>l1\r\nl2\r\nl3\r\n")));
        QVERIFY(editorText().endsWith(QStringLiteral("\r\nl40")));
    }

    // Shift+Enter gives an ordinary line break, never a separator the
    // encodings cannot hold.
    void shiftEnterIsLineBreak()
    {
        setText(QStringLiteral("ab"));
        selectRange(1, 1);
        QTest::keyClick(Form1->editor(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(editorText(), QStringLiteral("a\r\nb"));
    }

    // Tab goes into the text and leaves the focus in the editor.
    void tabIsText()
    {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        Form1->editor()->setFocus();
        QTRY_VERIFY(Form1->editor()->hasFocus());
        setText(QStringLiteral("ab"));
        selectRange(1, 1);
        QTest::keyClick(Form1->editor(), Qt::Key_Tab);
        QCOMPARE(editorText(), QStringLiteral("a\tb"));
        QVERIFY(Form1->editor()->hasFocus());
    }
};

QTEST_MAIN(InsertionTest)
#include "tst_insert_snippet.moc"
