/*
 * Asks for a line number in a spin box and hands it back through line(), which the caller reads
 * once exec() has returned Accepted.
 */
#include "find/goto_line.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

GotoLineDialog::GotoLineDialog(int line, int lineCount, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(QStringLiteral("行へ移動"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("行番号 (1 - %1):").arg(lineCount), this);
    layout->addWidget(label);
    number_ = new QSpinBox(this);
    number_->setObjectName(QStringLiteral("GotoLineNumber"));
    number_->setRange(1, lineCount);
    number_->setValue(line);
    label->setBuddy(number_);
    layout->addWidget(number_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int GotoLineDialog::line() const
{
    return number_->value();
}

void GotoLineDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    number_->selectAll();
}
