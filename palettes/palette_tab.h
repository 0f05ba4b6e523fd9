#pragma once
#include <QAbstractButton>
#include <QCheckBox>
#include <QToolBar>

class PaletteHost;

// One tab of the palette: a tool bar that owns its controls and their
// handlers. What a handler builds goes to the host's one insertion path.
// Handlers are named by control and event and take the control as Sender;
// a tool button's caption is the tag it writes.
class PaletteTab : public QToolBar
{
    Q_OBJECT
public:
    PaletteTab(PaletteHost& host, const char* name, QWidget* parent);

protected:
    PaletteHost& host() const { return host_; }

    // Runs `handler` with the control as Sender: on a click, or on every
    // change of a check box's state (program changes included).
    template <typename Tab>
    void onClick(QAbstractButton* control, void (Tab::*handler)(QObject*))
    {
        connect(control, &QAbstractButton::clicked, this,
                [this, control, handler] { (static_cast<Tab*>(this)->*handler)(control); });
    }
    template <typename Tab>
    void onStateChange(QCheckBox* box, void (Tab::*handler)(QObject*))
    {
        connect(box, &QCheckBox::stateChanged, this,
                [this, box, handler] { (static_cast<Tab*>(this)->*handler)(box); });
    }

    // Handlers several tabs share.
    // The selection wrapped in the tag named by the caption ("B", "CENTER").
    void ToolButtonChar1Click(QObject* Sender);
    // The selection in a DIV whose opening tag is the caption ("DIV align=left").
    void ToolButtonSent2Click(QObject* Sender);
    // A lone tag ("BR", "LI").
    void ToolButtonSent6Click(QObject* Sender);
    // An empty pair of tags ("TR", "TD", "TH").
    void ToolButtonTable2Click(QObject* Sender);
    // A colour check box: checking asks for the colour it then holds.
    void CheckBoxBody2Click(QObject* Sender);

private:
    PaletteHost& host_;
};
