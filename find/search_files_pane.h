#pragma once
#include "find/folder_search_thread.h"

#include <QPointer>
#include <QWidget>

class DocumentEditor;
class EditorArea;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QTimer;

// The pane that searches the files of a folder ("grep") and replaces in
// them. The search runs off the window's thread; results come in as it goes.
class SearchFilesPane : public QWidget
{
    Q_OBJECT
public:
    explicit SearchFilesPane(EditorArea* area);
    ~SearchFilesPane() override;

    void open();
    void start();
    void stop();
    void replaceAll();
    bool isRunning() const { return !thread_.isNull(); }

private:
    QLineEdit* addField(const char* name);
    QPushButton* addButton(const char* name, const QString& text);
    void chooseFolder();
    void listed(int files);
    // Takes what the search found, a portion at a time.
    void takeFound();
    void searched(int index, const FileHits& hits);
    // Where the file at `index` in the search's list goes among `shown`.
    static int placeOf(QList<int>* shown, int index);
    void activate(QTreeWidgetItem* item);
    void selectHit(const LineHit& hit);
    // Whether `path` is the open document's file.
    bool isOpenDocument(const QString& path) const;
    // Replaces in the editor, for the open document; the reason when it cannot.
    QString replaceInOpenDocument(const FileHits& searched, int* count);
    void showCounts();

    EditorArea* area_;
    DocumentEditor* editor_;
    QLineEdit* text_;
    QLineEdit* folder_;
    QLineEdit* patterns_;
    QCheckBox* case_;
    QCheckBox* word_;
    QCheckBox* regex_;
    QLineEdit* replacement_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* replaceAll_;
    QLabel* status_;
    QTreeWidget* results_;
    QTreeWidgetItem* unreadable_ = nullptr;
    bool folderEdited_ = false;

    QPointer<FolderSearchThread> thread_;
    QList<FolderSearchThread::Found> waiting_;  // taken from the thread, not shown yet
    QTimer* take_;
    FolderSearchThread::Request request_;  // the search the results belong to
    QList<FileHits> found_;                // files with matches, as they came
    QList<int> shownFiles_;                // list indices of the files in the tree, in order
    QList<int> shownUnreadable_;           // and of the unreadable ones
    int total_ = 0;
    int done_ = 0;
    int matches_ = 0;
};
