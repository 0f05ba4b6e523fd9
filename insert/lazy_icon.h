#pragma once
#include <QIcon>

// A picture from a file that is read and drawn only when first painted or
// measured: the palette holds some fifty, most of them on hidden tabs, and
// reading them all would hold up the window's first appearance.
QIcon lazyIcon(const QString& path);
