#pragma once
#include "palettes/palette_tab.h"

class QComboBox;
class QLineEdit;

// The link and image tab: the A and IMG buttons, each with its option box.
class LinkTab : public PaletteTab
{
    Q_OBJECT
public:
    LinkTab(PaletteHost& host, QWidget* parent);

    void ToolButtonLink1Click(QObject* Sender);
    void ToolButtonLink2Click(QObject* Sender);
    void CheckBoxLink1Click(QObject* Sender);
    void CheckBoxLink2Click(QObject* Sender);

private:
    QCheckBox* CheckBoxLink1 = nullptr;
    QComboBox* ComboBoxLink1 = nullptr;
    QCheckBox* CheckBoxLink2 = nullptr;
    QLineEdit* EditLink2 = nullptr;
};
