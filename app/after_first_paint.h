#pragma once
#include <functional>

class QWidget;

// Runs `work` once the event loop is back after `window` was first painted:
// for what the first frame does not show.
void afterFirstPaint(QWidget* window, std::function<void()> work);
