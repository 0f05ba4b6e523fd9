/*
 * Lets the user give a path in a dialog, either typed into a field or picked from a folder list
 * and a file list. Both lists are views on one file system model, each through its own
 * FolderContents, and the model is made when a folder is first opened. Opening a folder moves both
 * lists together and drops the file selection. Because folders load in the background, the name of
 * a file to preselect is kept in waitingFile_ until its row turns up or the user presses a file.
 * The caller reads the choice back through typedPathChosen, typedPath and fileName.
 */
#include "insert/Unit4.h"

#include "insert/folder_contents.h"
#include "insert/option_controls.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>

namespace {

struct Filter {
    const char* shown;
    const char* mask;
};

// The masks travel as item data of the filter box and are split at ";" when applied, so a new
// entry needs no other change.
const Filter Filters[] = {
    {"すべてのファイル (*.*)", "*.*"},
    {"HTM, HTMLファイル", "*.htm;*.html"},
    {"GIF, JPG, BMPファイル", "*.gif;*.jpg;*.bmp"},
};

// The model's name filters for a mask; "*.*" means every file, also one
// whose name has no dot. Letter case does not count, as in such masks.
QStringList namePatterns(const QString& mask)
{
    QStringList patterns = mask.split(QLatin1Char(';'));
    for (QString& pattern : patterns) {
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    return patterns;
}

// Returns the control with its own type, so creating, naming and placing it fit in one assignment.
template <class Control>
Control* place(Control* control, const char* name, int x, int y, int width, int height)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(x, y, width, height);
    return control;
}

} // namespace

TFormLink::TFormLink(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLink"));
    setWindowTitle(QStringLiteral("パス指定"));
    if (parent) {
        QFont face = parent->font();
        face.setPixelSize(12);
        setFont(face);
    }
    setFixedSize(242, 438);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    RadioButton1 = place(new QRadioButton(QStringLiteral("絶対パス( http:// ) or 相対パス( ./ )"), this),
                         "RadioButton1", 5, 5, 210, 17);
    Edit1 = place(new QLineEdit(this), "Edit1", 25, 22, 200, 20);
    liftLengthLimit(Edit1);
    RadioButton2 = place(new QRadioButton(QStringLiteral("相対パス"), this), "RadioButton2", 5, 52,
                         113, 17);
    // Radio buttons with the same parent exclude one another, so this also leaves RadioButton1
    // unchecked and typedPathChosen starts out false.
    RadioButton2->setChecked(true);

    DirectoryListBox1 = place(new QTreeView(this), "DirectoryListBox1", 22, 69, 200, 100);
    DirectoryListBox1->setHeaderHidden(true);
    // With no arrows and no expanding by the user, openFolder alone decides which branches stand
    // open.
    DirectoryListBox1->setRootIsDecorated(false);
    DirectoryListBox1->setItemsExpandable(false);
    DirectoryListBox1->setExpandsOnDoubleClick(false);
    DirectoryListBox1->setIndentation(10);
    DirectoryListBox1->setUniformRowHeights(true);
    DirectoryListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    FileListBox1 = place(new QListView(this), "FileListBox1", 22, 169, 200, 200);
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    FileListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FileListBox1->setUniformItemSizes(true);

    FilterComboBox1 = place(new QComboBox(this), "FilterComboBox1", 22, 369, 200, 20);
    for (const Filter& filter : Filters)
        FilterComboBox1->addItem(QString::fromUtf8(filter.shown), QString::fromUtf8(filter.mask));
    FilterComboBox1->setCurrentIndex(0);
    // Connected after the box is filled, so adding the entries does not call applyFilter;
    // makeModel applies the current entry itself.
    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &TFormLink::applyFilter);

    OK = place(new QPushButton(QStringLiteral("OK"), this), "OK", 101, 410, 60, 20);
    Cancel = place(new QPushButton(QStringLiteral("Cancel"), this), "Cancel", 161, 410, 60, 20);
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(OK); });
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(Cancel); });
}

TFormLink::~TFormLink() = default;

void TFormLink::makeModel()
{
    // Runs on every openFolder but builds only once. Until then model_ is null, which applyFilter
    // and fileName check for.
    if (model_)
        return;
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setNameFilterDisables(false);  // hide what the filter does not match
    model_->setReadOnly(true);
    // Must follow the creation of model_: an entry chosen earlier had no model to act on and takes
    // effect here.
    applyFilter(FilterComboBox1->currentIndex());

    folders_ = new FolderContents(model_, FolderContents::Show::Folders, this);
    DirectoryListBox1->setModel(folders_);
    // Column 0 holds the name; the model's further columns, such as size and date, are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    // One double click can send both signals. The second does no harm, as openClickedFolder
    // ignores the folder that is already open.
    connect(DirectoryListBox1, &QAbstractItemView::clicked, this, &TFormLink::openClickedFolder);
    connect(DirectoryListBox1, &QAbstractItemView::activated, this, &TFormLink::openClickedFolder);

    files_ = new FolderContents(model_, FolderContents::Show::Files, this);
    FileListBox1->setModel(files_);
    // The folder is read in the background: its files arrive later, and a
    // change of filter shows others (a new layout).
    connect(files_, &QAbstractItemModel::rowsInserted, this, &TFormLink::selectWaitingFile);
    connect(files_, &QAbstractItemModel::layoutChanged, this, &TFormLink::selectWaitingFile);
    connect(model_, &QFileSystemModel::directoryLoaded, this, &TFormLink::selectWaitingFile);
    // Once the user picks a file, the document's file is no longer awaited.
    connect(FileListBox1, &QAbstractItemView::pressed, this, [this] { waitingFile_.clear(); });
}

// An entry of -1 means that the box has no current item, and the filters stay as they are. Entry 1
// gives the two patterns "*.htm" and "*.html".
void TFormLink::applyFilter(int entry)
{
    if (model_ && entry >= 0)
        model_->setNameFilters(namePatterns(FilterComboBox1->itemData(entry).toString()));
}

void TFormLink::setFileName(const QString& filePath)
{
    const QFileInfo file(filePath);
    // Has to come before waitingFile_ is set, because openFolder clears it.
    openFolder(file.absolutePath());
    waitingFile_ = file.fileName();
    // The folder is read in the background, a large one long after the
    // dialog is up. Asking the model for the file itself puts it in the
    // list at once, so it is selected before the dialog shows.
    model_->index(file.absoluteFilePath());
    selectWaitingFile();
}

// The full path of the selected file, or an empty text when no folder was opened or nothing is
// selected. The radio buttons are not consulted, so the caller has to ask typedPathChosen first.
QString TFormLink::fileName() const
{
    if (!model_)
        return {};
    const QModelIndexList selected = FileListBox1->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return {};
    return model_->filePath(files_->mapToSource(selected.constFirst()));
}

bool TFormLink::typedPathChosen() const
{
    return RadioButton1->isChecked();
}

QString TFormLink::typedPath() const
{
    return Edit1->text();
}

void TFormLink::openFolder(const QString& folder)
{
    makeModel();
    // An invalid index means the model could not take the folder as its root; both lists then keep
    // showing what they had.
    const QModelIndex opened = model_->setRootPath(folder);
    if (!opened.isValid())
        return;
    const QString path = model_->filePath(opened);
    folders_->setFolder(path);
    files_->setFolder(path);
    waitingFile_.clear();

    // The folder list shows the way down from the drive, the open folder
    // current, and its subfolders below it.
    DirectoryListBox1->collapseAll();
    // Climbs from the open folder to the top, where parent() is invalid: for /a/b it expands b,
    // then a, then the root.
    for (QModelIndex at = opened; at.isValid(); at = at.parent())
        DirectoryListBox1->expand(folders_->mapFromSource(at));
    const QModelIndex current = folders_->mapFromSource(opened);
    DirectoryListBox1->setCurrentIndex(current);
    DirectoryListBox1->scrollTo(current, QAbstractItemView::PositionAtCenter);

    // Without a new root the file list would go on showing the previous folder. Clearing the
    // selection makes fileName empty until a file is picked.
    FileListBox1->setRootIndex(files_->mapFromSource(opened));
    FileListBox1->selectionModel()->clear();
}

// The index belongs to folders_, so it must be mapped to the model before its path can be read.
void TFormLink::openClickedFolder(const QModelIndex& index)
{
    const QString folder = model_->filePath(folders_->mapToSource(index));
    if (folder != folders_->folder())
        openFolder(folder);
}

// Runs on each signal that may have brought new rows. If the name is not among them it stays in
// waitingFile_ for the next signal; the comparison is case-sensitive.
void TFormLink::selectWaitingFile()
{
    if (waitingFile_.isEmpty())
        return;
    const QModelIndex root = FileListBox1->rootIndex();
    for (int row = 0; row < files_->rowCount(root); ++row) {
        const QModelIndex entry = files_->index(row, 0, root);
        if (entry.data(QFileSystemModel::FileNameRole).toString() == waitingFile_) {
            // Cleared before the selection changes, so later signals cannot pull the user back to
            // this file.
            waitingFile_.clear();
            FileListBox1->setCurrentIndex(entry);
            FileListBox1->scrollTo(entry);
            return;
        }
    }
}

// Closes without checking the choice, so the caller may still get an empty path.
void TFormLink::OKClick(QObject*)
{
    done(QDialog::Accepted);
}

void TFormLink::CancelClick(QObject*)
{
    done(QDialog::Rejected);
}
