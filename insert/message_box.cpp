#include "insert/message_box.h"

#include "rules/document_file.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void setUpBox(QMessageBox* box, const QString& text, const QString& caption)
{
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setIcon(QMessageBox::NoIcon);
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
}

} // namespace

bool showMessage(QWidget* parent, const QString& text, const QString& caption,
                 MessageButtons buttons, const QString& details)
{
    QMessageBox box(parent);
    setUpBox(&box, text, caption);
    box.setInformativeText(details);
    if (buttons == MessageButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool askWithAnswer(QWidget* parent, const QString& text, const QString& caption, const QString& answer)
{
    QMessageBox box(parent);
    setUpBox(&box, text, caption);
    QPushButton* chosen = box.addButton(answer, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setDefaultButton(chosen);
    box.exec();
    return box.clickedButton() == chosen;
}

void showTooLongMessage(QWidget* parent)
{
    showMessage(parent, QStringLiteral("文書が%1文字を超えるため、挿入できません。").arg(MaxDocumentLength),
                Caption::InputError);
}
