// The text tools: conversions of the selection or the document, character
// references for a save the encoding refuses, and the declaration's fix.
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/encoded_text.h"
#include "common/files.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "rules/document_file.h"
#include "support/app_fixture.h"
#include "support/modal.h"
#include "support/status_menu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

namespace {

void run(const char* command)
{
    QAction* action = control<QAction>(QLatin1String(command));
    // trigger() on a disabled action does nothing, so without this check a disabled command would
    // look like one that found nothing to convert.
    QVERIFY(action->isEnabled());
    action->trigger();
}

QString selected()
{
    // selectedText() gives a line break as U+2029 and not as '\n', so the selections that
    // converts() compares have to stay on one line.
    return Form1->editor()->textCursor().selectedText();
}

QString plain(const QString& text)
{
    QString out = text;
    // The editor counts a line break as one position, CRLF text as two; positions for typeAt()
    // must therefore come from text put through here.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

// Two kinds of test live here. Conversions run a command on text from setEditor() and look at
// text, selection, clipboard and undo. File tests write and load a page with open(), edit it with
// typeAt() or a command, save through Save2Click() and compare the bytes on disk as well as the
// editor. Dialog answers are set up with whenModal() before the step that opens the dialog.
class TextToolsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // `text` written in `encoding` and opened as the document.
    bool open(TextEncoding encoding, const QString& text, const QString& name = QStringLiteral("page.html"))
    {
        writeBytes(path(name), encoded(encoding, text));
        const ReadResult read = Form1->openDocument(path(name));
        if (!read.ok())
            qWarning("%s", qPrintable(read.error));
        // Reading is not enough: the page must also be recognised as the encoding it was written
        // in, or the save tests would run with another one.
        return read.ok() && read.format.encoding == encoding;
    }

    // As an input method puts it in: a surrogate pair is no key.
    void typeAt(int position, const QString& text)
    {
        selectRange(position, position);
        QTextCursor cursor = Form1->editor()->textCursor();
        cursor.insertText(text);
    }

private Q_SLOTS:
    void init() { createForms(QString()); }

    void cleanup()
    {
        // A test that fails before its dialog opens leaves an answer waiting, which must not reach
        // a dialog of the next test.
        cancelPendingModals();
        destroyForms();
    }

    void everyToolIsACommand()
    {
        QStringList names;
        for (const QAction* action : Form1->editorArea()->commands())
            names << action->objectName() + QLatin1Char(' ') + action->text();
        for (const char* expected : {"ToHalfWidthAlnum 全角英数字を半角に", "ToFullWidthKana 半角カナを全角に",
                                     "ToFullWidthAlnum 英数字を全角に", "EscapeMarkup && < > \" を文字参照に",
                                     "UnescapeReferences 文字参照を文字に", "FixDeclaration 宣言を Shift_JIS に直す"}) {
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
        }
    }

    void converts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");      // the selection between [ and ]; "[]": none
        QTest::addColumn<QString>("expected");  // the converted part selected again, where one was
        // The full-width letter in the CLASS value stays and the ideographic space becomes a plain
        // one. The comment's text is converted here, whereas EscapeMarkup leaves comments alone.
        QTest::newRow("half width, whole document, tags stay")
            << "ToHalfWidthAlnum" << QStringLiteral("[]<P CLASS=\"ｘ\">ＡＢＣ　１２３！</P>\n<!-- ＡＢ -->")
            << QStringLiteral("<P CLASS=\"ｘ\">ABC 123!</P>\n<!-- AB -->");
        QTest::newRow("full width, selection covering tags")
            << "ToFullWidthAlnum" << QStringLiteral("x[a <b title=a>c</b>]d")
            << QStringLiteral("x[ａ　<b title=a>ｃ</b>]d");
        // The mark just outside the selection belongs to the last kana in it: ｸ and ﾞ become グ, so
        // five characters turn into three and the new selection covers the joined one. ｶ stays
        // half width.
        QTest::newRow("kana, mark after the selection joins")
            << "ToFullWidthKana" << QStringLiteral("[ﾊﾞｲｸ]ﾞｶ") << QStringLiteral("[バイグ]ｶ");
        // No joining goes backwards: ｶ lies outside the selection and stays, so the mark becomes a
        // free-standing one.
        QTest::newRow("kana, selection starting at a mark")
            << "ToFullWidthKana" << QStringLiteral("ｶ[ﾞｷ]") << QStringLiteral("ｶ[゛キ]");
        QTest::newRow("kana, surrogate pairs")
            << "ToFullWidthKana" << QStringLiteral("[]😀ｳﾞ😀ﾟ") << QStringLiteral("😀ヴ😀゜");
        // "&amp;" and "&#1;" already are references and stay as they are, so escaped text is not
        // escaped a second time.
        QTest::newRow("escape, whole document")
            << "EscapeMarkup" << QStringLiteral("[]<p>a & b < \"c\" &amp; &#1; > d</p>")
            << QStringLiteral("<p>a &amp; b &lt; &quot;c&quot; &amp; &#1; &gt; d</p>");
        QTest::newRow("escape, inside one attribute value")
            << "EscapeMarkup" << QStringLiteral("<img alt='[\"x\" & <y>]'>")
            << QStringLiteral("<img alt='[&quot;x&quot; &amp; &lt;y&gt;]'>");
        QTest::newRow("escape, script and comment stay")
            << "EscapeMarkup" << QStringLiteral("[]<script>a<b&&c</script><!-- <> -->&")
            << QStringLiteral("<script>a<b&&c</script><!-- <> -->&amp;");
        // Each reference is decoded once: "&amp;amp;" ends as "&amp;" and not as "&". The
        // hexadecimal 1F600 and the decimal 128512 are the same character.
        QTest::newRow("unescape, references next to each other")
            << "UnescapeReferences" << QStringLiteral("<p title=\"&lt;\">[&lt;&gt;&amp;amp;&copy;&#x1F600;&#128512;</p>]")
            << QStringLiteral("<p title=\"&lt;\">[<>&amp;©😀😀</p>]");
        // The number is the code point, 128512, and not the two surrogates 55357 and 56832. Script
        // and comment text stays, since a reference is not read as a character there, and ① stays
        // because Shift_JIS holds it here.
        QTest::newRow("references, what Shift_JIS cannot hold")
            << "ToCharacterReferences" << QStringLiteral("[]<p title=\"😀\">한😀①</p><script>😀</script><!--😀-->")
            << QStringLiteral("<p title=\"&#128512;\">&#54620;&#128512;①</p><script>😀</script><!--😀-->");
        QTest::newRow("references, in the selection only")
            << "ToCharacterReferences" << QStringLiteral("😀[😀]😀") << QStringLiteral("😀[&#128512;]😀");
    }

    void converts()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        setEditor(text);
        const QString before = Form1->editor()->toPlainText();
        // Whatever the clipboard holds stays there.
        auto* image = new QMimeData;
        image->setData(QStringLiteral("image/png"), QByteArray("not really a picture"));
        // The clipboard takes ownership of the data object. A conversion that went through cut and
        // paste would replace the picture.
        QApplication::clipboard()->setMimeData(image);

        run(qPrintable(command));
        const qsizetype start = expected.indexOf(u'[');
        QString result = expected;
        if (start >= 0) {
            const qsizetype end = expected.indexOf(u']');
            QCOMPARE(selected(), expected.sliced(start + 1, end - start - 1));
            // Removing "]" first keeps the index of "[" valid.
            result.remove(end, 1).remove(start, 1);
        }
        QCOMPARE(Form1->editor()->toPlainText(), result);
        QVERIFY(Form1->Modified());
        const QMimeData* clipboard = QApplication::clipboard()->mimeData();
        QVERIFY(clipboard && clipboard->hasFormat(QStringLiteral("image/png")));
        QCOMPARE(clipboard->data(QStringLiteral("image/png")), QByteArray("not really a picture"));

        // One undo step takes it all back.
        Form1->editor()->undoChange();
        QCOMPARE(Form1->editor()->toPlainText(), before);
        // No step may be left after a single undo, so a conversion touching several stretches of
        // text has to group its edits.
        QVERIFY(!Form1->editor()->document()->isUndoAvailable());
    }

    void conversionThatChangesNothingLeavesNoStep()
    {
        // Nothing here is for this command: the full-width letters sit in an attribute value, and
        // kana is not alphanumeric.
        setEditor(QStringLiteral("[]<p class=\"ＡＢ\">ｶﾅ</p>"));
        run("ToHalfWidthAlnum");
        QVERIFY(!Form1->Modified());
        QVERIFY(!Form1->editor()->document()->isUndoAvailable());
    }

    void refusedPastTheLengthLimit()
    {
        // The text is 5 characters under the limit, and each "&" grows by 4 as "&amp;": three add
        // 12, which ends 7 over.
        const QString text = QString(MaxDocumentLength - 8, QLatin1Char('x')) + QStringLiteral("&&&");
        Form1->editor()->setPlainText(text);
        Form1->setModified(false);
        ModalRecord message;
        whenModal(pressButton(QMessageBox::Ok), &message);
        run("EscapeMarkup");
        QVERIFY(message.seen);
        QCOMPARE(message.title, QStringLiteral("入力エラー"));
        QCOMPARE(message.text, QStringLiteral("文書が524288文字を超えるため、挿入できません。"));
        QCOMPARE(Form1->editor()->toPlainText(), text);
        QVERIFY(!Form1->Modified());
    }

    void saveWithReferences_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("where");
        const struct { const char* name; TextEncoding encoding; } encodings[] = {
            {"Shift_JIS", TextEncoding::ShiftJis}, {"EUC-JP", TextEncoding::EucJp}, {"ISO-2022-JP", TextEncoding::Iso2022Jp}};
        for (const auto& encoding : encodings) {
            for (const char* where : {"text", "attribute", "script"})
                QTest::addRow("%s, %s", encoding.name, where) << encoding.encoding << QString::fromLatin1(where);
        }
    }

    // The emoji goes where the mark "@" stands in the page.
    void saveWithReferences()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, where);
        const QString page = QStringLiteral("<html>\r\n<p title=\"%1\">日本語%2</p>\r\n<script>var s = \"%3\";</script>\r\n</html>\r\n");
        const QString original = page.arg(QString(), QString(), QString());
        QVERIFY(open(encoding, original));
        const QString mark = QStringLiteral("😀");
        const QString typed = page.arg(where == QLatin1String("attribute") ? mark : QString(),
                                       where == QLatin1String("text") ? mark : QString(),
                                       where == QLatin1String("script") ? mark : QString());
        // The index comes from the text that already holds the mark; nothing before it differs, so
        // it fits the page without it. In the script row two line breaks come before the mark, and
        // a CRLF index would be 2 too far.
        const int at = int(plain(typed).indexOf(mark));
        typeAt(at, mark);
        QCOMPARE(editorText(), typed);

        ModalRecord question;
        ModalRecord refusal;
        // The refusal is a second dialog that opens after the first is answered, so its answer is
        // set up from within the first one's, and only for the script row; in the other rows it
        // would wait for a dialog that does not come.
        whenModal(then(pressButtonWithText(QStringLiteral("文字参照にして保存")), [&] {
                      if (where == QLatin1String("script"))
                          whenModal(pressButton(QMessageBox::Ok), &refusal);
                  }),
                  &question);
        Form1->Save2Click(nullptr);
        QVERIFY(question.seen);
        QCOMPARE(question.title, QStringLiteral("書き込みエラー"));
        QVERIFY2(question.text.contains(QStringLiteral("「😀」(U+1F600)")), qPrintable(question.text));

        if (where == QLatin1String("script")) {
            // A reference there would not be read: the save is refused, and says where.
            QTRY_VERIFY(refusal.seen);
            // Lines and columns count from 1: the script line is the third, and 17 characters,
            // from the opening tag to the quote, stand before the emoji.
            QVERIFY2(refusal.text.contains(QStringLiteral("（3行目、18列目）")), qPrintable(refusal.text));
            QCOMPARE(readBytes(path("page.html")), encoded(encoding, original));
            QCOMPARE(editorText(), typed);
            QVERIFY(Form1->Modified());
            return;
        }
        QString referenced = typed;
        referenced.replace(mark, QStringLiteral("&#128512;"));
        QCOMPARE(editorText(), referenced);
        QVERIFY(!Form1->Modified());
        QCOMPARE(readBytes(path("page.html")), encoded(encoding, referenced));
        // The references are one step the user can take back.
        Form1->editor()->undoChange();
        // Undo takes back the references but not the typed emoji, so the two are separate steps.
        QCOMPARE(editorText(), typed);
    }

    void cancelledSaveChangesNothing()
    {
        const QString original = QStringLiteral("<p>x</p>\r\n");
        QVERIFY(open(TextEncoding::ShiftJis, original));
        typeAt(3, QStringLiteral("한"));
        whenModal(pressButton(QMessageBox::Cancel));
        Form1->Save2Click(nullptr);
        QCOMPARE(editorText(), QStringLiteral("<p>한x</p>\r\n"));
        QVERIFY(Form1->Modified());
        QCOMPARE(readBytes(path("page.html")), encoded(TextEncoding::ShiftJis, original));
    }

    void fixesDeclaration_data()
    {
        QTest::addColumn<QString>("declaration");  // "%1": the name
        QTest::newRow("meta charset, quoted") << "<META CHARSET=\"%1\">";
        QTest::newRow("meta charset, bare") << "<meta charset=%1 >";
        QTest::newRow("http-equiv, quoted") << "<Meta HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=%1\">";
        QTest::newRow("http-equiv, bare") << "<meta http-equiv=content-type content='text/html;charset=%1'>";
        QTest::newRow("XML declaration") << "<?xml version=\"1.0\" encoding='%1'?>";
    }

    void fixesDeclaration()
    {
        QFETCH(QString, declaration);
        // Valid Shift_JIS only: its bytes are no EUC-JP, whatever the page says.
        const QString page = QStringLiteral("%1\r\n<p>日本語</p>\r\n");
        // The page declares EUC-JP but is written as Shift_JIS; open() returns true only if the
        // bytes win over the declaration.
        QVERIFY(open(TextEncoding::ShiftJis, page.arg(declaration.arg(QStringLiteral("EUC-JP")))));
        QAction* fix = control<QAction>(QStringLiteral("FixDeclaration"));
        QCOMPARE(fix->text(), QStringLiteral("宣言を Shift_JIS に直す"));
        run("FixDeclaration");
        // Built from the same pattern, so quotes, letter case and spacing around the name must
        // come through unchanged.
        const QString fixed = page.arg(declaration.arg(QStringLiteral("Shift_JIS")));
        QCOMPARE(editorText(), fixed);
        QVERIFY(Form1->Modified());

        // Saved and opened again, the page and its declaration agree.
        Form1->Save2Click(nullptr);
        QVERIFY(!Form1->Modified());
        QVERIFY(open(TextEncoding::ShiftJis, fixed, QStringLiteral("again.html")));
        QCOMPARE(readBytes(path("again.html")), readBytes(path("page.html")));
        QCOMPARE(editorText(), fixed);
        // isHidden() asks for the note's own state; isVisible() would also depend on the form,
        // which init() does not show.
        QVERIFY(control<QToolButton>(QStringLiteral("StatusDeclaration"))->isHidden());
    }

    void statusNoteOffersTheFix()
    {
        // The text did not come from a file and counts as Shift_JIS, as the offered fix shows, so
        // a utf-8 declaration disagrees with it.
        setEditor(QStringLiteral("<meta charset=\"utf-8\">\n<p>[]x</p>"));
        auto* note = control<QToolButton>(QStringLiteral("StatusDeclaration"));
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), QStringLiteral("宣言は UTF-8"));
        chooseStatusEntry("StatusDeclaration", QString(), QStringLiteral("宣言を Shift_JIS に直す"));
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<meta charset=\"Shift_JIS\">\n<p>x</p>"));
        QVERIFY(note->isHidden());
        Form1->editor()->undoChange();
        QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<meta charset=\"utf-8\">\n<p>x</p>"));
        // The note follows the text and not the command: undoing the fix brings the mismatch back,
        // and the note with it.
        QVERIFY(!note->isHidden());
    }
};

QTEST_MAIN(TextToolsTest)
#include "tst_text_tools.moc"
