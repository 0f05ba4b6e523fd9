/*
 * Builds a searchable list of commands from several sources and runs the chosen one. Opening it
 * calls gather, which collects the entries into commands_, then fill, which makes one row for
 * each, then filter, which hides the rows that do not match. Row i of the list stands for
 * commands_[i]; filter and runCurrent both rely on this, so rows must not be sorted or removed on
 * their own. The keyboard focus stays in the filter field, and eventFilter passes the navigation
 * keys from there to the list.
 */
#include "typing/command_palette.h"

#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "rules/command_filter.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A caption without its accelerator: "開く(&O)" is "開く".
QString plainCaption(QString caption)
{
    // Matches at the end of the caption only: "開く(&O)..." keeps its brackets and becomes
    // "開く(O)..." in the loop below.
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)$"));
    caption.remove(accelerator);
    // A lone "&" marks the accelerator; "&&" is "&" itself.
    QString plain;
    // The increment inside the condition skips the "&" and lets the next character through
    // unexamined: "A&&B" gives "A&B" and "&File" gives "File". A "&" at the very end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i >= caption.size())
            break;
        plain += caption[i];
    }
    return plain;
}

enum Column { NameColumn, PlaceColumn, ShortcutColumn };

} // namespace

CommandPalette::CommandPalette(EditorArea* area, QMenuBar* menus, QMenu* contextMenu, QTabWidget* palette)
    : QFrame(area, Qt::Popup | Qt::FramelessWindowHint),
      area_(area), menus_(menus), contextMenu_(contextMenu), palette_(palette)
{
    setObjectName(QStringLiteral("CommandPalette"));
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("CommandFilter"));
    // Lets eventFilter see the keys before the line edit handles them.
    filter_->installEventFilter(this);
    layout->addWidget(filter_);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("CommandList"));
    list_->setColumnCount(3);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // A click on a row must not take the focus away from the filter field.
    list_->setFocusPolicy(Qt::NoFocus);
    list_->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(PlaceColumn, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(ShortcutColumn, QHeaderView::ResizeToContents);
    // Otherwise the shortcut column would stretch as well, and the spare width is meant for the
    // names.
    list_->header()->setStretchLastSection(false);
    layout->addWidget(list_);
    connect(filter_, &QLineEdit::textChanged, this, &CommandPalette::filter);
    connect(list_, &QTreeWidget::itemClicked, this, &CommandPalette::runCurrent);

    openAction_ = area->addCommand(QStringLiteral("CommandPaletteAction"),
                                   QStringLiteral("コマンドパレット"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    openAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), QKeySequence(Qt::Key_F1)});
    connect(openAction_, &QAction::triggered, this, &CommandPalette::open);
}

void CommandPalette::open()
{
    gather();
    fill();
    filter_->clear();
    // Called directly because clearing a field that is already empty emits no textChanged, and the
    // new rows would have no current item.
    filter();
    QWidget* editor = area_->editor();
    // An editor 1000 wide gives a width of 640 and a left offset of 180. The minimums of 240 and
    // 160 below take precedence in a small editor.
    const int width = qMin(editor->width() - 20, 640);
    const QPoint corner = editor->mapToGlobal(QPoint((editor->width() - width) / 2, 4));
    setGeometry(QRect(corner, QSize(qMax(width, 240), qMax(editor->height() * 2 / 3, 160))));
    show();
    activateWindow();
    filter_->setFocus(Qt::PopupFocusReason);
}

void CommandPalette::gather()
{
    commands_.clear();
    for (QAction* item : menus_->actions()) {
        if (item->menu())
            addMenu(item->menu()->actions(), plainCaption(item->menu()->title()));
        else
            addMenu({item}, QStringLiteral("メニュー"));
    }
    // Gathered after the menu bar, so for a command found in both, addCommand keeps the bar's
    // entry and its place.
    addMenu(contextMenu_->actions(), QStringLiteral("右クリックメニュー"));
    for (int tab = 0; tab < palette_->count(); ++tab) {
        const QString caption = plainCaption(palette_->tabText(tab));
        for (QToolButton* button : palette_->widget(tab)->findChildren<QToolButton*>()) {
            // The palette's own buttons stand on its tool bars; Qt's
            // (the overflow arrow) are named "qt_...".
            if (!qobject_cast<QToolBar*>(button->parentWidget()) || button->toolTip().isEmpty()
                || button->objectName().startsWith(QLatin1String("qt_")))
                continue;
            Command command;
            command.name = button->toolTip();
            command.place = caption;
            command.button = button;
            addCommand(command);
        }
    }
    // These come last because they are matched by name against the menu entries gathered above.
    // One without a match gets a row of its own with an empty place.
    for (QAction* action : area_->commands()) {
        if (action == openAction_)
            continue;
        // A window command that stands for a menu item gives it its key.
        const QString name = plainCaption(action->text());
        // Entries for buttons are passed over here, so a palette button with the same name does
        // not take the key.
        auto same = std::find_if(commands_.begin(), commands_.end(),
                                 [&name](const Command& c) { return c.action && c.name == name; });
        if (same != commands_.end()) {
            same->shortcut = action->shortcut();
            continue;
        }
        Command command;
        command.name = name;
        command.shortcut = action->shortcut();
        command.action = action;
        addCommand(command);
    }
}

void CommandPalette::addMenu(const QList<QAction*>& actions, const QString& place)
{
    for (QAction* action : actions) {
        const QString name = plainCaption(action->text());
        // Separators, and the bar's line of dashes.
        if (action->isSeparator() || action->menu() || name.count(QLatin1Char('-')) == name.size())
            continue;
        Command command;
        command.name = name;
        command.place = place;
        command.action = action;
        addCommand(command);
    }
}

void CommandPalette::addCommand(Command command)
{
    // The bar's "元に戻す" and the context menu's are one command.
    for (const Command& known : std::as_const(commands_)) {
        // Both must be actions: a button that shares its name with a menu item keeps its own row.
        if (known.name == command.name && known.action && command.action)
            return;
    }
    // The place is part of the searched text, so the name of a menu or tab can be typed to narrow
    // the list.
    command.searchText = commandSearchText(command.name + QLatin1Char(' ') + command.place);
    commands_.append(command);
}

void CommandPalette::fill()
{
    list_->clear();
    for (const Command& command : std::as_const(commands_)) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(NameColumn, command.name);
        item->setText(PlaceColumn, command.place);
        item->setText(ShortcutColumn, command.shortcut.toString(QKeySequence::NativeText));
        // The state at the time of opening, for display; runCurrent asks the action or button
        // again before running it.
        const bool enabled = command.action ? command.action->isEnabled() : command.button->isEnabled();
        if (!enabled)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
}

void CommandPalette::filter()
{
    const QStringList words = commandFilterWords(filter_->text());
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool shown = commandMatches(commands_[i].searchText, words);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // The first match becomes current, even if it is disabled. With no match this is null, and
    // runCurrent then does nothing.
    list_->setCurrentItem(first);
}

void CommandPalette::runCurrent()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || item->isHidden() || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // A copy, so that the entry stays valid even if running the command leads to commands_ being
    // rebuilt.
    const Command command = commands_[list_->indexOfTopLevelItem(item)];
    // The popup is closed and the editor focused before the command runs, so a command that
    // depends on the focus finds the editor there.
    hide();
    area_->editor()->setFocus();
    // The pointers become null when their object is destroyed, so a command that vanished while
    // the list was open is passed over.
    if (command.action && command.action->isEnabled())
        command.action->trigger();
    else if (command.button && command.button->isEnabled())
        command.button->click();
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != filter_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list has no focus of its own, so it is handed the key directly to move its current
        // row. Returning true keeps the key from the line edit.
        QCoreApplication::sendEvent(list_, event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runCurrent();
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}
