/*
 * Narrows a file system model to one open folder. A row passes when it lies on the path to that
 * folder, or sits directly in it and is of the wanted kind. Setting the folder reruns the filter,
 * and requests to read more rows are tested against the same stored path.
 */
#include "insert/folder_contents.h"

#include <QFileSystemModel>

namespace {

// Whether `path` is `folder` itself or one of the folders above it.
bool isOnTheWayTo(const QString& path, const QString& folder)
{
    if (path == folder)
        return true;
    // The added slash keeps siblings apart: "/home/al" becomes "/home/al/", which "/home/alan"
    // does not start with. A root such as "/" already ends in one.
    const QString above = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    return folder.startsWith(above);
}

} // namespace

FolderContents::FolderContents(QFileSystemModel* model, Show show, QObject* parent)
    : QSortFilterProxyModel(parent)
    , model_(model)
    , show_(show)
{
    setSourceModel(model);
}

void FolderContents::setFolder(const QString& folder)
{
    folder_ = folder;
    invalidateFilter();
}

bool FolderContents::isOpenFolder(const QModelIndex& sourceIndex) const
{
    return sourceIndex.isValid() && model_->filePath(sourceIndex) == folder_;
}

bool FolderContents::canFetchMore(const QModelIndex& parent) const
{
    // The folders above need not be read: only the way down is shown there.
    return isOpenFolder(mapToSource(parent)) && QSortFilterProxyModel::canFetchMore(parent);
}

void FolderContents::fetchMore(const QModelIndex& parent)
{
    if (isOpenFolder(mapToSource(parent)))
        QSortFilterProxyModel::fetchMore(parent);
}

bool FolderContents::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex entry = model_->index(sourceRow, 0, sourceParent);
    // These rows pass in both modes, because a proxy shows a row only when its parents pass too.
    if (isOnTheWayTo(model_->filePath(entry), folder_))
        return true;
    if (!isOpenFolder(sourceParent))
        return false;
    return model_->isDir(entry) == (show_ == Show::Folders);
}
