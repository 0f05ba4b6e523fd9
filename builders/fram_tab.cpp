// The frame tab of the main window: builds a frameset document and saves it
// to a file of its own; the document in the editor is left alone.
#include "app/Unit1.h"

#include "app/forms.h"
#include "app/message_box.h"
#include "app/palette.h"
#include "builders/Unit5.h"
#include "builders/frameset_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace {

FrameSettings frameSettings(const QLineEdit* source, const QComboBox* scrolling, const QLineEdit* name,
                            const QCheckBox* noResize, const QCheckBox* hideBorder)
{
    FrameSettings frame;
    frame.source = source->text();
    if (scrolling->currentIndex() >= 0)
        frame.scrolling = scrolling->currentText();
    frame.name = name->text();
    frame.noResize = noResize->isChecked();
    frame.hideBorder = hideBorder->isChecked();
    return frame;
}

QString framesetFromDialog(const TFormFram* dialog)
{
    return framesetDocument(
        dialog->RadioButton1->isChecked(), dialog->Edit1->text(),
        frameSettings(dialog->Edit4, dialog->ComboBox1, dialog->Edit5, dialog->CheckBox1, dialog->CheckBox2),
        frameSettings(dialog->Edit6, dialog->ComboBox2, dialog->Edit7, dialog->CheckBox3, dialog->CheckBox4));
}

} // namespace

void TForm1::buildFramTab(QToolBar* bar)
{
    onClick(addToolButton(bar, "ToolButtonFram1", QStringLiteral("FRAMESET"),
                          QStringLiteral("ウインドウ分割(フレーム)ファイル作成"), "frameset"),
            &TForm1::ToolButtonFram1Click);
}

void TForm1::ToolButtonFram1Click(QObject*)
{
    if (FormFram->exec() != QDialog::Accepted)
        return;
    // The file module writes each '\n' as CR LF, as the document's head declares.
    QString document = framesetFromDialog(FormFram);
    document.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    // The save dialog opens on whatever name it last held.
    QFileDialog* dialog = SaveDialog1();
    for (;;) {
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            const WriteResult written =
                writeDocumentFile(dialog->selectedFiles().constFirst(), document, FileFormat{});
            if (!written.ok())
                showMessage(this, written.error, Caption::WriteError, MessageButtons::Ok, written.details);
            return;
        }
        if (showMessage(this, QStringLiteral("セーブをキャンセルされました。\n本当によろしいですか？"),
                        Caption::Cancel, MessageButtons::OkCancel))
            return;
    }
}
