#pragma once
#include <QFont>
#include <QObject>

class DocumentEditor;
class EditorArea;
class LineNumberGutter;

// Comforts of the editor, none of which changes the document: indentation
// at the keyboard, line numbers, word wrap, the font's size and width, redo
// on Ctrl+Y, and a status item while the document has unsaved changes. The
// toggles are window commands, off at start; nothing of them is stored.
class EditingComforts : public QObject
{
    Q_OBJECT
public:
    explicit EditingComforts(EditorArea* area);

    // Font sizes, in pixels, one zoom step apart, and their bounds.
    static constexpr int ZoomStep = 2;
    static constexpr int SmallestSize = 6;
    static constexpr int LargestSize = 96;

private:
    void zoom(int steps);
    void setMonospace(bool on);
    void keepStartFont();
    void applyFont();

    DocumentEditor* editor_;
    LineNumberGutter* gutter_;
    QFont startFont_;  // the editor's font before the first change here
    bool fontChanged_ = false;
    int sizeChange_ = 0;
    bool monospace_ = false;
};
