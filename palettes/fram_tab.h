#pragma once
#include "palettes/palette_tab.h"

#include <functional>

class TFormFram;

// The frame tab: builds a frameset document and saves it to a file of its
// own; the document in the editor is left alone.
class FramTab : public PaletteTab
{
    Q_OBJECT
public:
    // The frameset builder is made after the main window, so it is asked
    // for at each use.
    FramTab(PaletteHost& host, std::function<TFormFram*()> framesetBuilder, QWidget* parent);

    void ToolButtonFram1Click(QObject* Sender);

private:
    std::function<TFormFram*()> framesetBuilder_;
};
