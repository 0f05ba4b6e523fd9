#pragma once
#include "palettes/palette_tab.h"

class ColourCheckBox;
class QLineEdit;

// The table tab: the TABLE builder and the row and cell tags.
class TableTab : public PaletteTab
{
    Q_OBJECT
public:
    TableTab(PaletteHost& host, QWidget* parent);

    void ToolButtonTable1Click(QObject* Sender);
    void CheckBoxTable1_2Click(QObject* Sender);

private:
    QLineEdit* EditTable1 = nullptr;
    QLineEdit* EditTable1_1 = nullptr;
    QCheckBox* CheckBoxTable1_2 = nullptr;
    QLineEdit* EditTable1_2 = nullptr;
    ColourCheckBox* CheckBoxTable1_3 = nullptr;
    ColourCheckBox* CheckBoxTable1_4 = nullptr;
};
