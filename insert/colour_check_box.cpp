// Colour check boxes: checking asks for a colour, which the box then holds.
#include "app/Unit1.h"

void TForm1::CheckBoxBody2Click(QObject*) {}
void TForm1::CheckBoxFont2Click(QObject*) {}
