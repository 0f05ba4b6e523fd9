#pragma once
#include "support/modal.h"

#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

// A scratch folder holding the files of a small site.
class ScratchSite
{
public:
    bool isValid() const { return dir_.isValid(); }
    // The full path of `relative`, which need not exist.
    QString path(const QString& relative) const;
    // Creates the file (and its folders) with a little text; returns its full path.
    QString put(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Answers for the path chooser dialog, given as a user would. Each closes
// the dialog, with Cancel when a step could not be done.
ModalAction typePath(const QString& text);  // the first radio button, the text, OK
// The second radio button; opens each of `folders` in turn by clicking it in
// the folder list, clicks `file` in the file list (none: clicks no file), OK.
ModalAction pickFile(const QStringList& folders, const QString& file);
// Waits until the document's file is selected, then OK.
ModalAction okOnceSelected();

// Steps inside the open chooser: click the folder or file named so, once it
// is shown. False when it did not show up.
bool openFolderIn(QWidget* chooser, const QString& name);
bool clickFileIn(QWidget* chooser, const QString& name);
// The names the file list shows now, in its order.
QStringList shownFiles(QWidget* chooser);

// What the chooser shows, read once its document's file is selected (or
// after a while when it never is).
struct ChooserView {
    QString folder;         // the folder both lists show
    QString selectedFile;   // the selected file's name
    QStringList files;      // the names in the file list
    bool typedPathChosen = false;
    QString typedPath;
    int filter = -1;
};
// Reads the chooser into `view`, then runs `next` on it.
ModalAction readChooser(ChooserView* view, ModalAction next);

// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget* watched);
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
