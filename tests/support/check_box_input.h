#pragma once

class QAbstractButton;

// A check box or radio button ticked or cleared as a user does it. Both go
// through the button's own click, as QAbstractButton::click() does not: a
// handler that changes its own box's state there meets what the user meets.
void clickIndicator(QAbstractButton* box);  // the mouse on the box's indicator
void pressSpace(QAbstractButton* box);      // the space bar on the focused box

// A button pressed with the mouse: a check box or radio button on its
// indicator, any other button in its middle. A disabled button ignores it.
void clickButton(QAbstractButton* button);
