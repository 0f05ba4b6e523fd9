/*
 * Drives an open path chooser dialog, mostly through simulated mouse clicks, and reads what it
 * shows. The actions built here run later, once whenModal passes them the chooser; each finds its
 * widgets by object name and ends in finish(), except readChooser, which leaves closing to the
 * action it is given. Rows are matched on the QFileSystemModel file name role and polled for,
 * because that model loads folders in the background.
 */
#include "support/path_chooser.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

// Limits each single wait, not a whole action: pickFile with two folders and a file may take up to
// 15 s before it cancels.
constexpr int WaitMs = 5000;

QListView* fileList(QWidget* chooser)
{
    return chooser->findChild<QListView*>(QStringLiteral("FileListBox1"));
}

QTreeView* folderList(QWidget* chooser)
{
    return chooser->findChild<QTreeView*>(QStringLiteral("DirectoryListBox1"));
}

// The row named `name` among the children of `parent` in `view`.
QModelIndex findRow(const QAbstractItemView* view, const QModelIndex& parent, const QString& name)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return {};
    // rowCount covers just the rows loaded so far, so a name missed now may be found on a later
    // poll. The whole name has to match, case included.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex entry = model->index(row, 0, parent);
        if (entry.data(QFileSystemModel::FileNameRole).toString() == name)
            return entry;
    }
    return {};
}

// Finds `name` anywhere in the folder tree.
QModelIndex findFolder(const QTreeView* view, const QModelIndex& parent, const QString& name)
{
    // Direct children come before deeper levels: with "img" and "a/img" below `parent`, "img" is
    // returned even when "a" stands first.
    const QModelIndex here = findRow(view, parent, name);
    if (here.isValid())
        return here;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; model && row < model->rowCount(parent); ++row) {
        const QModelIndex below = findFolder(view, model->index(row, 0, parent), name);
        if (below.isValid())
            return below;
    }
    return {};
}

bool clickRow(QAbstractItemView* view, const QModelIndex& index)
{
    if (!index.isValid())
        return false;
    // visualRect depends on the scroll position, so scrolling comes first; otherwise the click
    // could land outside the viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

// False after the timeout. okOnceSelected turns that into Cancel, while readChooser ignores it and
// reads the chooser anyway.
bool waitForSelection(QWidget* chooser)
{
    QListView* view = fileList(chooser);
    return QTest::qWaitFor([view] { return view->selectionModel()->hasSelection(); }, WaitMs);
}

// Without the wanted button the dialog is rejected, even when `ok` is true, so that the modal loop
// still ends.
void finish(QWidget* chooser, bool ok)
{
    const char* button = ok ? "OK" : "Cancel";
    if (auto* press = chooser->findChild<QAbstractButton*>(QLatin1String(button)))
        QTest::mouseClick(press, Qt::LeftButton);
    else if (auto* dialog = qobject_cast<QDialog*>(chooser))
        dialog->reject();
}

} // namespace

// True means the row was clicked, not that the file list has caught up; clickFileIn does its own
// waiting for that.
bool openFolderIn(QWidget* chooser, const QString& name)
{
    QTreeView* view = folderList(chooser);
    QModelIndex folder;
    if (!view
        || !QTest::qWaitFor(
            [&] { return (folder = findFolder(view, view->rootIndex(), name)).isValid(); }, WaitMs))
        return false;
    return clickRow(view, folder);
}

bool clickFileIn(QWidget* chooser, const QString& name)
{
    QListView* view = fileList(chooser);
    QModelIndex file;
    // rootIndex() is read afresh on each poll, so a root that changes after a folder click is
    // followed.
    if (!view
        || !QTest::qWaitFor([&] { return (file = findRow(view, view->rootIndex(), name)).isValid(); },
                            WaitMs))
        return false;
    return clickRow(view, file);
}

QStringList shownFiles(QWidget* chooser)
{
    QStringList names;
    const QListView* view = fileList(chooser);
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    // Without a list the null model stops the loop before `view` is used, and the result is empty.
    for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data(QFileSystemModel::FileNameRole).toString();
    return names;
}

QString ScratchSite::path(const QString& relative) const
{
    return QDir(dir_.path()).filePath(relative);
}

QString ScratchSite::put(const QString& relative) const
{
    const QString full = path(relative);
    // Opening a file for writing does not create its folders, so they are made first; mkpath also
    // succeeds when they exist already.
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write("<HTML>\r\n</HTML>\r\n");
    return full;
}

ModalAction typePath(const QString& text)
{
    // The text is captured by value, since the action runs after typePath has returned.
    return [text](QWidget* chooser) {
        auto* radio = chooser->findChild<QRadioButton*>(QStringLiteral("RadioButton1"));
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        if (!radio || !edit)
            return finish(chooser, false);
        QTest::mouseClick(radio, Qt::LeftButton);
        edit->setText(text);
        finish(chooser, true);
    };
}

ModalAction pickFile(const QStringList& folders, const QString& file)
{
    return [folders, file](QWidget* chooser) {
        auto* radio = chooser->findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
        if (!radio || !folderList(chooser) || !fileList(chooser))
            return finish(chooser, false);
        QTest::mouseClick(radio, Qt::LeftButton);
        // Each name is searched from the tree's root again, not just beneath the folder opened
        // before it.
        for (const QString& folder : folders) {
            if (!openFolderIn(chooser, folder))
                return finish(chooser, false);
        }
        if (!file.isEmpty() && !clickFileIn(chooser, file))
            return finish(chooser, false);
        finish(chooser, true);
    };
}

ModalAction okOnceSelected()
{
    return [](QWidget* chooser) { finish(chooser, waitForSelection(chooser)); };
}

ModalAction readChooser(ChooserView* view, ModalAction next)
{
    // `view` is kept as a plain pointer, so it has to stay alive until the action has run.
    return [view, next](QWidget* chooser) {
        waitForSelection(chooser);
        view->files = shownFiles(chooser);
        if (QListView* files = fileList(chooser)) {
            view->folder = files->rootIndex().data(QFileSystemModel::FilePathRole).toString();
            const QModelIndexList selected = files->selectionModel()->selectedIndexes();
            if (!selected.isEmpty())
                view->selectedFile = selected.constFirst().data(QFileSystemModel::FileNameRole).toString();
        }
        // A control that is not found leaves its field untouched, so `filter` stays -1 in a fresh
        // ChooserView.
        if (auto* radio = chooser->findChild<QRadioButton*>(QStringLiteral("RadioButton1")))
            view->typedPathChosen = radio->isChecked();
        if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("Edit1")))
            view->typedPath = edit->text();
        if (auto* filter = chooser->findChild<QComboBox*>(QStringLiteral("FilterComboBox1")))
            view->filter = filter->currentIndex();
        next(chooser);
    };
}

// The watched widget becomes the parent and deletes the counter with itself, so create it with
// new.
ShowCounter::ShowCounter(QWidget* watched)
    : QObject(watched)
{
    watched->installEventFilter(this);
}

bool ShowCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Show)
        ++shows;
    // False lets the event go on to the widget, which is only observed.
    return false;
}
