#pragma once
#include <QList>
#include <QWidget>

#include <utility>

class DocumentEditor;

// Line numbers down the editor's left side, hidden at first. It draws only
// the lines in view, so its cost does not grow with the document.
class LineNumberGutter : public QWidget
{
    Q_OBJECT
public:
    explicit LineNumberGutter(DocumentEditor* editor);

    void setShown(bool shown);
    // The number drawn for each line now in view, top to bottom, with its
    // top in the gutter.
    QList<std::pair<int, int>> linesInView() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int neededWidth() const;
    void fit();

    DocumentEditor* editor_;
};
