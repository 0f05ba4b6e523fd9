#pragma once
#include <QString>

// Picks an entry of a status bar button's menu, in a group ("開き直す",
// "変換") or directly, as the user does once the menu is open.
void chooseStatusEntry(const char* button, const QString& group, const QString& entry);
