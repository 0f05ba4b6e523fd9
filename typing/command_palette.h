#pragma once
#include <QFrame>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class EditorArea;
class QAbstractButton;
class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "CommandPalette": a frameless popup over the top of the editor listing
// every command of the window (the menu items, the palette's buttons by
// their hints with their tabs' captions, and the editor area's window
// commands), filtered by the words typed into "CommandFilter". Enter runs
// the chosen one as a click would; Escape or a click outside closes it.
// The list is gathered afresh each time it opens, so commands added later
// and the state of each (enabled or not) are always current.
class CommandPalette : public QFrame
{
    Q_OBJECT
public:
    // Registers "CommandPaletteAction" (Ctrl+Shift+P, F1) with `area`.
    CommandPalette(EditorArea* area, QMenuBar* menus, QMenu* contextMenu, QTabWidget* palette);

    void open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command {
        QString name;
        QString place;  // the menu or palette tab it is on
        QKeySequence shortcut;
        QPointer<QAction> action;
        QPointer<QAbstractButton> button;
        QString searchText;
    };
    void gather();
    void addMenu(const QList<QAction*>& actions, const QString& place);
    void addCommand(Command command);
    void fill();
    void filter();
    void runCurrent();

    EditorArea* area_;
    QMenuBar* menus_;
    QMenu* contextMenu_;
    QTabWidget* palette_;
    QAction* openAction_;
    QLineEdit* filter_;
    QTreeWidget* list_;
    QList<Command> commands_;
};
