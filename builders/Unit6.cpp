#include "builders/Unit6.h"

TFormForm::TFormForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormForm"));
}
