/*
 * Triggers an entry of a status bar button's menu, found by its text, without popping the menu up.
 */
#include "support/status_menu.h"

#include "support/app_fixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

void chooseStatusEntry(const char* button, const QString& group, const QString& entry)
{
    QMenu* menu = control<QToolButton>(QLatin1String(button))->menu();
    QVERIFY(menu);
    // Emitted by hand because the menu never opens: slots connected to it get to update the
    // entries before they are looked up.
    emit menu->aboutToShow();
    if (!group.isEmpty()) {
        QMenu* groupMenu = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->text() == group)
                groupMenu = action->menu();
        }
        QVERIFY2(groupMenu, qPrintable(group));
        menu = groupMenu;
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == entry) {
            QVERIFY2(action->isEnabled(), qPrintable(entry));
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(entry)));
}
