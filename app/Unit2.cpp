/*
 * Lays out the version dialog in code and closes it from its one button. OK is the default button,
 * so Enter works as well as a click; both go through Button1Click() to accept(), which ends the
 * exec() started by About1Click().
 */
#include "app/Unit2.h"

#include "app/form_font.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TVersionForm::TVersionForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(QStringLiteral("Version情報"));
    move(190, 105);
    setFont(formFont(12));

    Label1 = new QLabel(QStringLiteral("pelto   Ver." PELTO_VERSION "     (beta ver.)"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFocusPolicy(Qt::NoFocus);
    Label2 = new QLabel(QStringLiteral("pelto developers"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFocusPolicy(Qt::NoFocus);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 8, 6);
    layout->setVerticalSpacing(2);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0, 1, 2);
    layout->addWidget(Button1, 2, 1, Qt::AlignRight);
    // Ties the dialog to the layout's size hint: a longer version text widens it, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TVersionForm::Button1Click(QObject*)
{
    // accept() hides the dialog without deleting it, so it can be shown again.
    accept();
}
