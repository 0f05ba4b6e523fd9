#pragma once
#include "palettes/palette_tab.h"

#include <functional>

class ColourCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class TFormkerno;

// The character tab: wrapping buttons, then the FONT builder with its size,
// colour and face and the font viewer.
class CharTab : public PaletteTab
{
    Q_OBJECT
public:
    // The font viewer is made after the main window, so it is asked for at
    // each use.
    CharTab(PaletteHost& host, std::function<TFormkerno*()> fontViewer, QWidget* parent);

    void ToolButtonChar11Click(QObject* Sender);
    void CheckBoxFont1Click(QObject* Sender);
    void CheckBoxFont2Click(QObject* Sender);
    void CheckBoxFont3Click(QObject* Sender);
    void ButtonFont3Click(QObject* Sender);

private:
    std::function<TFormkerno*()> fontViewer_;

    QToolButton* ToolButtonChar11 = nullptr;
    QCheckBox* CheckBoxFont1 = nullptr;
    QComboBox* ComboBoxFont1 = nullptr;
    ColourCheckBox* CheckBoxFont2 = nullptr;
    QCheckBox* CheckBoxFont3 = nullptr;
    QComboBox* ComboBoxFont3 = nullptr;
    QPushButton* ButtonFont3 = nullptr;
};
