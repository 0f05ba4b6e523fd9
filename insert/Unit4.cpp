#include "insert/Unit4.h"

TFormLink::TFormLink(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLink"));
}
