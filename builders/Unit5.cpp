#include "builders/Unit5.h"

TFormFram::TFormFram(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormFram"));
}
