#pragma once
#include <QString>
#include <QToolBar>

#include <utility>

// An attribute control beside the palette's tool buttons, known by its name
// and showing its hint. `args` go to the control's constructor before its
// parent (a check box's caption, for one).
template <class Control, class... Args>
Control* addBarControl(QToolBar* bar, const char* name, const QString& hint, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., bar);
    control->setObjectName(QLatin1String(name));
    control->setToolTip(hint);
    bar->addWidget(control);
    return control;
}
