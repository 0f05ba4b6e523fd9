#pragma once
#include <QDialog>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The font viewer: a list of font names and a sample shown in the font
// clicked. The caller fills the list, selects the current font and sets the
// sample's font before showing it modally; after OK it reads the selection.
class TFormkerno : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkerno(QWidget* parent = nullptr);

    void ListBox1Click(QObject* Sender);
    void OKClick(QObject* Sender);
    void CancelClick(QObject* Sender);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OK = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    // Neither Enter nor Esc closes the viewer.
    void keyPressEvent(QKeyEvent* event) override;
};
