// What the started program shows beyond its own windows: its version on the
// command line, and Qt's own dialogs in Japanese like the rest of it.
#include "app/Unit1.h"
#include "app/forms.h"
#include "app/qt_translation.h"
#include "support/app_fixture.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {
// The text of the button that cancels `modal`, as the user reads it.
QString cancelText(QWidget* modal)
{
    const auto boxes = modal->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* box : boxes) {
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                return button->text();
        }
    }
    return QStringLiteral("<no cancel button>");
}

// Reads the cancel button of the next dialog into `text`, then presses it.
ModalAction readAndCancel(QString* text)
{
    return [text](QWidget* modal) {
        *text = cancelText(modal);
        const auto boxes = modal->findChildren<QDialogButtonBox*>();
        for (QDialogButtonBox* box : boxes) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::RejectRole) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    };
}
} // namespace

class ApplicationTest : public QObject
{
    Q_OBJECT
private:
    QPointer<QTranslator> translator;

    // Shows one of pelto's dialogs the way its command does.
    static void showDialog(const QString& which)
    {
        if (which == QLatin1String("open")) {
            Form1->Open1Click(nullptr);
        } else if (which == QLatin1String("save as")) {
            Form1->Save1Click(nullptr);
        } else if (which == QLatin1String("colour")) {
            Form1->ColorDialog1()->exec();
        } else if (which == QLatin1String("save changes")) {
            setEditor(QStringLiteral("changed[]"));
            Form1->setModified(true);
            Form1->New1Click(nullptr);
        }
    }

private Q_SLOTS:
    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    // Both answer on a machine without any display, and say nothing else.
    void versionAndHelpWithoutDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");  // the output, or its start
        QTest::newRow("version") << "--version" << "pelto " PELTO_PROJECT_VERSION "\n";
        QTest::newRow("help") << "--help" << "Usage: ";
    }

    void versionAndHelpWithoutDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcess pelto;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(display));
        pelto.setProcessEnvironment(env);
        pelto.start(QStringLiteral(PELTO_EXECUTABLE), {option});
        QVERIFY(pelto.waitForFinished(30000));
        QCOMPARE(pelto.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(pelto.readAllStandardError()), QString());
        QCOMPARE(pelto.exitCode(), 0);
        const QString output = QString::fromUtf8(pelto.readAllStandardOutput());
        if (option == QLatin1String("--version"))
            QCOMPARE(output, expected);
        else
            QVERIFY2(output.startsWith(expected) && output.contains(QStringLiteral("[file]")), qPrintable(output));
    }

    void qtDialogsInJapanese_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("open") << "open";
        QTest::newRow("save as") << "save as";
        QTest::newRow("colour") << "colour";
        QTest::newRow("save changes") << "save changes";
    }

    void qtDialogsInJapanese()
    {
        QFETCH(QString, dialog);
        translator = installQtTranslation();
        QVERIFY2(translator, "qtbase_ja.qm is missing (Debian package qt6-translations-l10n)");
        createForms(QString());
        Form1->show();

        QString cancel;
        whenModal(readAndCancel(&cancel));
        showDialog(dialog);
        QCOMPARE(cancel, QStringLiteral("キャンセル"));
    }

    // Without Qt's translation, pelto starts as usual with Qt's texts in English.
    void runsWithoutTranslation()
    {
        const QTemporaryDir empty;
        translator = installQtTranslation(empty.path());
        QVERIFY(!translator);
        createForms(QString());
        Form1->show();

        QString cancel;
        whenModal(readAndCancel(&cancel));
        showDialog(QStringLiteral("open"));
        QCOMPARE(cancel, QStringLiteral("Cancel"));
    }
};

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
