// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Shift+S run the file menu's items, from
// the editor and from a palette field alike.
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/files.h"
#include "editor/document_editor.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where the keys are pressed.
QWidget* focusFor(const QString& where)
{
    if (where == QLatin1String("editor"))
        return Form1->editor();
    // A field on the palette's first tab.
    auto* palette = control<QTabWidget>(QStringLiteral("PageControl1"));
    palette->setCurrentIndex(0);
    return palette->currentWidget()->findChild<QLineEdit*>();
}

void press(QWidget* focus, const QKeySequence& keys)
{
    Form1->show();  // window keys reach an active window only
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    focus->setFocus();
    QTest::keySequence(focus, keys);
}

} // namespace

class FileShortcutsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }

    // The menu items show no keys; the window commands carry them.
    void menuItemsShowNoKeys()
    {
        createForms(QString());
        for (const char* item : {"New1", "Open1", "Save2", "Save1"})
            QVERIFY(control<QAction>(QLatin1String(item))->shortcut().isEmpty());
        QCOMPARE(control<QAction>(QStringLiteral("ShortcutSaveAs"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("where");
        for (const char* where : {"editor", "palette field"})
            QTest::newRow(where) << where;
    }

    // Ctrl+S writes a document with a file at once.
    void save()
    {
        QFETCH(QString, where);
        const QString file = dir.filePath(QStringLiteral("save.html"));
        writeBytes(file, "old\r\n");
        createForms(file);
        Form1->editor()->insertPlainText(QStringLiteral("new "));
        press(focusFor(where), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(readBytes(file), QByteArray("new old\r\n"));
        QVERIFY(!Form1->Modified());
    }
    void save_data() { keys_data(); }

    // Without a file Ctrl+S asks for one, as the menu's save does; so does
    // Ctrl+Shift+S with one.
    void saveAs()
    {
        QFETCH(QString, where);
        QFETCH(QString, keys);
        QFETCH(bool, hasFile);
        const QString file = dir.filePath(QStringLiteral("first.html"));
        const QString chosen = dir.filePath(QStringLiteral("chosen %1.html").arg(QTest::currentDataTag()));
        writeBytes(file, "first\r\n");
        createForms(hasFile ? file : QString());
        Form1->editor()->setPlainText(QStringLiteral("text"));
        whenModal(acceptFileDialog(chosen));
        press(focusFor(where), QKeySequence(keys));
        QCOMPARE(readBytes(chosen), QByteArray("text"));
        QCOMPARE(Form1->DocumentPath(), chosen);
        QCOMPARE(readBytes(file), QByteArray("first\r\n"));
    }
    void saveAs_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("hasFile");
        for (const char* where : {"editor", "palette field"}) {
            QTest::addRow("%s, Ctrl+S without a file", where) << where << "Ctrl+S" << false;
            QTest::addRow("%s, Ctrl+Shift+S", where) << where << "Ctrl+Shift+S" << true;
        }
    }

    // Ctrl+N and Ctrl+O on a changed document ask first; Cancel keeps it.
    void prompt()
    {
        QFETCH(QString, where);
        QFETCH(QString, keys);
        QFETCH(bool, answerOk);
        const QString file = dir.filePath(QStringLiteral("prompt.html"));
        const QString other = dir.filePath(QStringLiteral("other.html"));
        writeBytes(file, "original\r\n");
        writeBytes(other, "other\r\n");
        createForms(file);
        Form1->editor()->selectAll();
        Form1->editor()->insertPlainText(QStringLiteral("changed"));
        QVERIFY(Form1->Modified());
        ModalRecord asked;
        whenModal(then(pressButton(answerOk ? QMessageBox::Ok : QMessageBox::Cancel), [&] {
                      if (keys == QLatin1String("Ctrl+O"))
                          whenModal(acceptFileDialog(other));
                  }),
                  &asked);
        press(focusFor(where), QKeySequence(keys));
        QCOMPARE(asked.text, QStringLiteral("ファイルが変更されています。\n保存しますか？"));
        // OK saves first; Cancel lets the changes go.
        QCOMPARE(readBytes(file), answerOk ? QByteArray("changed") : QByteArray("original\r\n"));
        QCOMPARE(Form1->DocumentPath(), keys == QLatin1String("Ctrl+O") ? other : QString());
        QVERIFY(!Form1->Modified());
    }
    void prompt_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("answerOk");
        for (const char* where : {"editor", "palette field"}) {
            for (const char* keys : {"Ctrl+N", "Ctrl+O"}) {
                QTest::addRow("%s, %s, OK", where, keys) << where << keys << true;
                QTest::addRow("%s, %s, Cancel", where, keys) << where << keys << false;
            }
        }
    }
};

QTEST_MAIN(FileShortcutsTest)
#include "tst_file_shortcuts.moc"
