#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/Unit1.h"
#include "app/start_document.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "builders/Unit5.h"
#include "common/files.h"
#include "support/check_box_input.h"
#include "support/modal.h"

namespace {

const QString Head = QStringLiteral(
    "<HTML>\r\n<HEAD>\r\n<META name=\"GENERATOR\" content=\"pelto\">\r\n"
    "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n"
    "<TITLE></TITLE>\r\n</HEAD>\r\n");
// The tail of a frameset document as Shift_JIS bytes, spelled out.
const QByteArray TailBytes = "<NOFRAMES>\r\n <BODY>\r\n  "
    + QByteArray::fromHex("82b182cc837583898345835582cd8374838c815b838082c991ce899e82b582c482a282dc82b982f18142")
    + "\r\n </BODY>\r\n</NOFRAMES>\r\n</FRAMESET>\r\n";

// The whole run of the FRAMESET button: the dialog gets `settings` and OK,
// then the save dialog gets `saveAction`.
void runBuilder(ModalAction settings, ModalAction saveAction)
{
    whenModal(then(
        [settings](QWidget* dialog) {
            settings(dialog);
            click(dialog, "ButtonOK");
        },
        [saveAction] { whenModal(saveAction); }));
    click(Form1, "ToolButtonFram1");
}

void keepDefaults(QWidget*) {}

// Accepts the save dialog on `path`, answering its overwrite question Yes;
// `next` is scheduled once that question is answered.
ModalAction saveReplacing(const QString& path, std::function<void()> next = [] {})
{
    return then(acceptFileDialog(path), [next] { whenModal(then(pressButton(QMessageBox::Yes), next)); });
}

} // namespace

class FramesetBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { createForms(QString()); }
    void cleanup() { destroyForms(); }

    // A frameset starts like a new document.
    void headIsTheStartDocumentsHead()
    {
        QVERIFY(DefaultDocument().startsWith(Head));
    }

    // --- the dialog -----------------------------------------------------------

    void secondFrameFollowsComma_data()
    {
        QTest::addColumn<QString>("ratios");
        QTest::addColumn<bool>("on");
        QTest::newRow("comma") << "150,*" << true;
        QTest::newRow("lone comma") << "," << true;
        QTest::newRow("no comma") << "150" << false;
        QTest::newRow("empty") << "" << false;
    }

    void secondFrameFollowsComma()
    {
        QFETCH(QString, ratios);
        QFETCH(bool, on);
        // From the opposite state, so that the change is what switches it.
        setText(FormFram, "Edit1", on ? QStringLiteral("1") : QStringLiteral("1,2"));
        const QColor boxColour = baseOf(child<QCheckBox>(FormFram, "CheckBox3"));
        setText(FormFram, "Edit1", ratios);

        const QPalette standard = FormFram->style()->standardPalette();
        const QColor expected = standard.color(QPalette::Active, on ? QPalette::Base : QPalette::Button);
        QCOMPARE(child<QGroupBox>(FormFram, "GroupBox3")->isEnabled(), on);
        for (const char* name : {"Edit6", "ComboBox2", "Edit7"})
            QCOMPARE(baseOf(child<QWidget>(FormFram, name)), expected);
        QCOMPARE(baseOf(child<QCheckBox>(FormFram, "CheckBox3")), boxColour);
        QVERIFY(child<QGroupBox>(FormFram, "GroupBox2")->isEnabled());
    }

    // A bad ratio list is refused and the dialog stays as it was.
    void invalidRatioKeepsDialogOpen()
    {
        ModalRecord message;
        bool stillOpen = false;
        QString ratios;
        whenModal([&](QWidget* dialog) {
            setText(dialog, "Edit1", QStringLiteral("1.5,*"));
            whenModal(pressButton(QMessageBox::Ok), &message);
            click(dialog, "ButtonOK");
            stillOpen = dialog->isVisible();
            ratios = child<QLineEdit>(dialog, "Edit1")->text();
            click(dialog, "ButtonCancel");
        });
        click(Form1, "ToolButtonFram1");
        QCOMPARE(message.text, QStringLiteral("分割比の入力が不正です。"));
        QCOMPARE(message.title, QStringLiteral("入力エラー"));
        QVERIFY(stillOpen);
        QCOMPARE(ratios, QStringLiteral("1.5,*"));
    }

    // --- building and saving -----------------------------------------------

    // The file holds exactly the document, under exactly the chosen name; the
    // editor is not touched; the dialog keeps its settings for the next use
    // and the save dialog its last name.
    void writesDocumentAndKeepsSettings()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QPlainTextEdit* editor = Form1->editor();
        editor->setPlainText(QStringLiteral("<P>draft"));
        Form1->setModified(true);
        Form1->setDocumentPath(dir.filePath(QStringLiteral("page.html")));
        const QString caption = Form1->windowTitle();

        const QString path = dir.filePath(QStringLiteral("frames"));
        runBuilder(
            [](QWidget* dialog) {
                clickIndicator(child<QRadioButton>(dialog, "RadioButton2"));
                setText(dialog, "Edit1", QStringLiteral("30%,*,"));
                setText(dialog, "Edit4", QStringLiteral("目次.html"));
                child<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(1);
                setText(dialog, "Edit5", QStringLiteral("menu"));
                clickIndicator(child<QCheckBox>(dialog, "CheckBox1"));
                setText(dialog, "Edit6", QStringLiteral("b.html"));
                child<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(2);
                clickIndicator(child<QCheckBox>(dialog, "CheckBox4"));
            },
            acceptFileDialog(path));

        const QByteArray expected = Head.toLatin1()
            + "<FRAMESET rows=\"30%,*,\">\r\n<FRAME src=\""
            + QByteArray::fromHex("96da8e9f") + ".html\" scrolling=\"yes\" name=\"menu\" noresize>\r\n"
            + "<FRAME src=\"b.html\" scrolling=\"no\" frameborder=\"0\">\r\n<FRAME>\r\n" + TailBytes;
        QCOMPARE(readBytes(path), expected);
        QVERIFY(!QFile::exists(path + QStringLiteral(".html")));
        QCOMPARE(editor->toPlainText(), QStringLiteral("<P>draft"));
        QVERIFY(Form1->Modified());
        QCOMPARE(Form1->windowTitle(), caption);

        // Second use: straight to OK, the kept settings build the same file.
        QStringList offered;
        const QString again = dir.filePath(QStringLiteral("again.htm"));
        runBuilder(keepDefaults, [&offered, again](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                offered = dialog->selectedFiles();
            acceptFileDialog(again)(modal);
        });
        QCOMPARE(readBytes(again), expected);
        QCOMPARE(offered, QStringList{path});
    }

    void cancelledSaveGivesUp()
    {
        QTemporaryDir dir;
        // A name in the folder is chosen before Cancel: nothing may be written there.
        const ModalAction nameThenCancel = [&dir](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                dialog->selectFile(dir.filePath(QStringLiteral("frames.html")));
            rejectDialog()(modal);
        };
        ModalRecord question;
        runBuilder(keepDefaults, then(nameThenCancel, [&question] {
            whenModal(pressButton(QMessageBox::Ok), &question);
        }));
        QCOMPARE(question.text, QStringLiteral("セーブをキャンセルされました。\n本当によろしいですか？"));
        QCOMPARE(question.title, QStringLiteral("キャンセル"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // Cancel on the question shows the save dialog again, as often as asked;
    // an existing file is replaced once the dialog's question is answered.
    void cancelledSaveRetried()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frames.html"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        int questions = 0;
        const auto cancelThenRetry = [&questions](ModalAction retry) {
            return then(rejectDialog(), [&questions, retry] {
                whenModal(then(pressButton(QMessageBox::Cancel), [&questions, retry] {
                    ++questions;
                    whenModal(retry);
                }));
            });
        };
        runBuilder(keepDefaults, cancelThenRetry(cancelThenRetry(saveReplacing(path))));
        QCOMPARE(questions, 2);
        QCOMPARE(readBytes(path),
                 Head.toLatin1() + "<FRAMESET cols=\"150,*\">\r\n<FRAME src=\"\">\r\n<FRAME src=\"\">\r\n" + TailBytes);
    }

    // A file that cannot be opened for writing, for whatever reason, gets the
    // read-only message with the path below it; nothing is written.
    void unopenableFileReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file mode 0444") << "read-only";
        QTest::newRow("folder does not exist") << "missing folder";
    }

    void unopenableFileReported()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("frames.html"));
        ModalRecord message;
        const auto answer = [&message] { whenModal(pressButton(QMessageBox::Ok), &message); };
        if (kind == QLatin1String("read-only")) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
            old.close();
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            runBuilder(keepDefaults, saveReplacing(path, answer));
            QCOMPARE(readBytes(path), QByteArray("old"));
        } else {
            path = dir.filePath(QStringLiteral("gone/frames.html"));
            runBuilder(keepDefaults, then(acceptFileDialog(path), answer));
            QVERIFY(!QFile::exists(path));
        }
        QCOMPARE(message.title, QStringLiteral("書き込みエラー"));
        QCOMPARE(message.text, QStringLiteral("読取専用のファイルです。\n上書きできません。"));
        QVERIFY2(message.details.contains(QDir::toNativeSeparators(path)), qPrintable(message.details));
    }

    // A character Shift_JIS has no code for is reported, and the file on disk
    // stays as it was.
    void unencodableCharacterReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("frames.html"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        ModalRecord message;
        runBuilder([](QWidget* dialog) { setText(dialog, "Edit4", QStringLiteral("한.html")); },
                   saveReplacing(path, [&message] { whenModal(pressButton(QMessageBox::Ok), &message); }));
        QCOMPARE(message.title, QStringLiteral("書き込みエラー"));
        QVERIFY2(message.text.contains(QStringLiteral("한")), qPrintable(message.text));
        QCOMPARE(readBytes(path), QByteArray("old"));
    }
};

QTEST_MAIN(FramesetBuilderTest)
#include "tst_frameset_builder.moc"
