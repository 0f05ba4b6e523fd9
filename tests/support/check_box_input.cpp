/*
 * Sends buttons QTest mouse and key events; clickButton sorts them by type and hands check boxes
 * and radio buttons to clickIndicator.
 */
#include "support/check_box_input.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

void clickIndicator(QAbstractButton* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QStyle::SubElement indicator = qobject_cast<QRadioButton*>(box) ? QStyle::SE_RadioButtonIndicator
                                                                         : QStyle::SE_CheckBoxIndicator;
    // The style decides where the indicator sits; the middle of a wide box can lie past its label,
    // where a click does nothing.
    const QRect area = box->style()->subElementRect(indicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, area.center());
}

void pressSpace(QAbstractButton* box)
{
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
}

void clickButton(QAbstractButton* button)
{
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        clickIndicator(button);
    else
        QTest::mouseClick(button, Qt::LeftButton);
}
