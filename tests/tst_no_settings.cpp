// pelto keeps no settings, and Qt's dialogs keep none for it: after every
// dialog has been used and the program has closed, nothing has been written
// to a fresh home and configuration folder, and what another program stored
// there is not read.
#include "app/Unit1.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/modal.h"
#include "support/path_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QRgb StoredColour = qRgb(0x12, 0x34, 0x56);

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below `folder`, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// Presses the dialog's button whose text holds `text`.
void pressButtonWith(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().remove(QLatin1Char('&')).contains(text, Qt::CaseInsensitive)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button \"%1\"").arg(text)));
}

} // namespace

class NoSettingsTest : public QObject
{
    Q_OBJECT
public:
    NoSettingsTest(QString home, QString config, QString stored)
        : home_(std::move(home)), config_(std::move(config)), stored_(std::move(stored))
    {
    }

private:
    QString home_;
    QString config_;
    QString stored_;   // a folder that another program's settings name
    QTemporaryDir work_;
    QByteArray before_;

private Q_SLOTS:
    void initTestCase()
    {
        // What another program using Qt left: a custom colour and a last folder.
        QFile conf(config_ + QStringLiteral("/QtProject.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("[FileDialog]\nlastVisited=%1\n\n[Qt]\ncustomColors\\0=%2\n")
                       .arg(QUrl::fromLocalFile(stored_).toString())
                       .arg(StoredColour)
                       .toUtf8());
        conf.close();
        before_ = readAll(conf.fileName());
        QVERIFY(work_.isValid());
    }

    void everyDialogUsedThenClosed()
    {
        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));

        // Save as: the dialog does not start in the stored folder.
        QString startFolder;
        const QString page = work_.filePath(QStringLiteral("page.html"));
        whenModal([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                startFolder = dialog->directory().absolutePath();
            acceptFileDialog(page)(modal);
        });
        Form1->Save1Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), page);
        QVERIFY(startFolder != QDir(stored_).absolutePath());

        // Open, with the file just written.
        whenModal(acceptFileDialog(page));
        Form1->Open1Click(nullptr);
        QCOMPARE(Form1->DocumentPath(), page);

        // The colour dialog: the stored custom colour is not offered; a new
        // one is added and lasts while the program runs.
        QRgb offered = 0;
        whenModal([&](QWidget* modal) {
            offered = QColorDialog::customColor(0).rgb();
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            QVERIFY(dialog);
            dialog->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
            pressButtonWith(dialog, QStringLiteral("Custom"));
            pressButtonWith(dialog, QStringLiteral("OK"));
        });
        QTest::keyClick(control("CheckBoxBody2"), Qt::Key_Space);
        QVERIFY(offered != StoredColour);
        QVERIFY(control<QCheckBox>("CheckBoxBody2")->isChecked());
        bool added = false;
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            added = added || QColorDialog::customColor(i) == QColor(0xAB, 0xCD, 0xEF);
        QVERIFY(added);

        // The path chooser, the font viewer, the form and frameset builders
        // (whose save goes through the save dialog) and the version dialog.
        QStringList shown;
        const auto note = [&shown](ModalAction action) {
            return [&shown, action](QWidget* modal) {
                shown << QString::fromLatin1(modal->metaObject()->className());
                action(modal);
            };
        };
        whenModal(note(okOnceSelected()));
        QTest::mouseClick(control("ToolButtonLink1"), Qt::LeftButton);
        QTest::keyClick(control("CheckBoxFont3"), Qt::Key_Space);
        whenModal(note(rejectDialog()));
        QTest::mouseClick(control("ButtonFont3"), Qt::LeftButton);
        whenModal(note([](QWidget* dialog) { click(dialog, "Button1"); }));
        QTest::mouseClick(control("ToolButtonForm1"), Qt::LeftButton);
        const QString frames = work_.filePath(QStringLiteral("frames.html"));
        whenModal(note(then([](QWidget* dialog) { click(dialog, "ButtonOK"); },
                            [&] { whenModal(note(acceptFileDialog(frames))); })));
        QTest::mouseClick(control("ToolButtonFram1"), Qt::LeftButton);
        QVERIFY(QFile::exists(frames));
        whenModal(note([](QWidget* dialog) { click(dialog, "Button1"); }));
        Form1->About1Click(nullptr);
        QCOMPARE(shown, QStringList({QStringLiteral("TFormLink"), QStringLiteral("TFormkerno"),
                                     QStringLiteral("TFormForm"), QStringLiteral("TFormFram"),
                                     QStringLiteral("QFileDialog"), QStringLiteral("TVersionForm")}));

        // The program ends: the dialogs go with the main window.
        Form1->setModified(false);
        QVERIFY(Form1->close());
        destroyForms();
        QCoreApplication::processEvents();

        QCOMPARE(filesBelow(config_), QStringList{QStringLiteral("QtProject.conf")});
        QCOMPARE(readAll(config_ + QStringLiteral("/QtProject.conf")), before_);
        QCOMPARE(filesBelow(home_), QStringList());
    }

    void cleanup()
    {
        cancelPendingModals();
        destroyForms();
    }
};

int main(int argc, char** argv)
{
    // Fresh folders, in place before Qt first looks for settings.
    QTemporaryDir home;
    QTemporaryDir config;
    QTemporaryDir other;
    QTemporaryDir stored;
    if (!home.isValid() || !config.isValid() || !other.isValid() || !stored.isValid())
        return 1;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Caches and data are not settings; they go elsewhere so that the home
    // folder shows only what matters here.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(other.filePath(QStringLiteral("cache"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(other.filePath(QStringLiteral("data"))));

    QApplication app(argc, argv);
    NoSettingsTest test(home.path(), config.path(), stored.path());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_no_settings.moc"
