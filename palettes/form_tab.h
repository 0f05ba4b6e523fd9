#pragma once
#include "palettes/palette_tab.h"

#include <functional>

class QLineEdit;
class TFormForm;

// The form tab: the form builder and the form's name.
class FormTab : public PaletteTab
{
    Q_OBJECT
public:
    // The form builder is made after the main window, so it is asked for at
    // each use.
    FormTab(PaletteHost& host, std::function<TFormForm*()> formBuilder, QWidget* parent);

    void ToolButtonForm1Click(QObject* Sender);

private:
    std::function<TFormForm*()> formBuilder_;
    QLineEdit* EditForm1 = nullptr;
};
