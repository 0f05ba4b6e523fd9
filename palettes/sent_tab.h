/*
 * Declares a palette tab that keeps its buttons, check boxes, lists and edit fields as members, so
 * that handlers called with just a sender can still reach the other controls.
 */
#pragma once
#include "palettes/palette_tab.h"

// Forward declarations are enough for members held by pointer. QCheckBox is missing from this list
// because palettes/palette_tab.h has to supply it.
class QComboBox;
class QLineEdit;
class QToolButton;

// The text structure tab: headings, alignment blocks, paragraphs, breaks
// and rules.
class SentTab : public PaletteTab
{
    Q_OBJECT
public:
    SentTab(PaletteHost& host, QWidget* parent);

    void ComboBoxSent1Change(QObject* Sender);
    void ToolButtonSent1Click(QObject* Sender);
    void ToolButtonSent5Click(QObject* Sender);
    void ToolButtonSent7Click(QObject* Sender);
    void CheckBoxSent1Click(QObject* Sender);
    void CheckBoxSent5Click(QObject* Sender);
    void CheckBoxSent7Click(QObject* Sender);
    void CheckBoxSent7_1Click(QObject* Sender);
    void CheckBoxSent7_2Click(QObject* Sender);

private:
    // Null until assigned, so a handler must not run before its controls exist.
    QToolButton* ToolButtonSent1 = nullptr;
    QComboBox* ComboBoxSent1 = nullptr;
    QCheckBox* CheckBoxSent1 = nullptr;
    QComboBox* ComboBoxSent1_1 = nullptr;
    QCheckBox* CheckBoxSent5 = nullptr;
    QComboBox* ComboBoxSent5 = nullptr;
    QCheckBox* CheckBoxSent7 = nullptr;
    QComboBox* ComboBoxSent7 = nullptr;
    QCheckBox* CheckBoxSent7_1 = nullptr;
    QLineEdit* EditSent7_1 = nullptr;
    QCheckBox* CheckBoxSent7_2 = nullptr;
    QLineEdit* EditSent7_2 = nullptr;
};
