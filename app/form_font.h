#pragma once
#include <QFont>
#include <QStringList>

// The forms' font: the Japanese face the documents were written for, then
// what this system has for Japanese, at the given height in pixels.
QFont formFont(int pixels);
