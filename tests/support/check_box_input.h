#pragma once

class QCheckBox;

// A check box ticked or cleared as a user does it. Both go through the
// button's own click, as QAbstractButton::click() does not: a handler that
// changes its own box's state there meets what the user meets.
void clickIndicator(QCheckBox* box);  // the mouse on the box's indicator
void pressSpace(QCheckBox* box);      // the space bar on the focused box
