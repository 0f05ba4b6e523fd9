#pragma once
#include "palettes/palette_tab.h"

class ColourCheckBox;
class QLineEdit;

// The BODY tab: the opening body tag with its background image, colours and
// fixed background.
class BodyTab : public PaletteTab
{
    Q_OBJECT
public:
    BodyTab(PaletteHost& host, QWidget* parent);

    void ToolButtonBody1Click(QObject* Sender);
    void CheckBoxBody1Click(QObject* Sender);

private:
    QCheckBox* CheckBoxBody1 = nullptr;
    QLineEdit* EditBody1 = nullptr;
    ColourCheckBox* CheckBoxBody2 = nullptr;
    ColourCheckBox* CheckBoxBody3 = nullptr;
    ColourCheckBox* CheckBoxBody4 = nullptr;
    ColourCheckBox* CheckBoxBody5 = nullptr;
    ColourCheckBox* CheckBoxBody6 = nullptr;
    QCheckBox* CheckBoxBody7 = nullptr;
};
