#include "palettes/Unit3.h"

TFormkerno::TFormkerno(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Formkerno"));
}
