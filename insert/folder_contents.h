#pragma once
#include <QSortFilterProxyModel>

class QFileSystemModel;

// One open folder of a file system model as the path chooser's lists show
// it: the folders on the way down to it, and below it only its subfolders or
// only its files. Only the open folder is ever read from the disk.
class FolderContents : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum class Show { Folders, Files };

    FolderContents(QFileSystemModel* model, Show show, QObject* parent);

    // The folder's path as the model writes it.
    void setFolder(const QString& folder);
    QString folder() const { return folder_; }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool isOpenFolder(const QModelIndex& sourceIndex) const;
    QFileSystemModel* model_;
    Show show_;
    QString folder_;
};
