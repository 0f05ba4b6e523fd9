#pragma once
#include <QDialog>

class FolderContents;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QTreeView;

// The path chooser dialog: a path typed by hand, or a file picked in a
// folder list and a file list. Hidden between uses; the radio choice, the
// typed text and the filter stay as the user left them.
class TFormLink : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLink(QWidget* parent = nullptr);
    ~TFormLink() override;

    // Opens the folder of `filePath` in both lists and selects the file
    // there, as soon as the folder has been read.
    void setFileName(const QString& filePath);
    // The file selected in the file list, with its folder; empty when none is.
    QString fileName() const;
    // Whether the typed path was chosen rather than a file, and its text.
    bool typedPathChosen() const;
    QString typedPath() const;

    void OKClick(QObject* Sender);
    void CancelClick(QObject* Sender);

private:
    // The file system model is made at first use, not at start-up.
    void makeModel();
    void openFolder(const QString& folder);
    void openClickedFolder(const QModelIndex& index);
    void selectWaitingFile();
    void applyFilter(int entry);

    QRadioButton* RadioButton1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QListView* FileListBox1 = nullptr;
    QComboBox* FilterComboBox1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    QFileSystemModel* model_ = nullptr;
    FolderContents* folders_ = nullptr;
    FolderContents* files_ = nullptr;
    QString waitingFile_;  // to be selected once its folder has been read
};
