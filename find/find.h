#pragma once
#include <QObject>

class EditorArea;
class FindBar;
class SearchFilesPane;

// Find and replace in the document (a bar below the editor), go to line,
// and search and replace across a folder (a side pane); every command is a
// window command with a shortcut.
class Find : public QObject
{
    Q_OBJECT
public:
    explicit Find(EditorArea* area);

    FindBar* bar() const { return bar_; }
    SearchFilesPane* searchFiles() const { return searchFiles_; }
    void gotoLine();

private:
    EditorArea* area_;
    FindBar* bar_;
    SearchFilesPane* searchFiles_;
};
