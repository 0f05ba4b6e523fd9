#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The font viewer: a list of font names and a sample shown in the font
// clicked. The caller gives it the fonts and the current one before showing
// it modally; after OK it asks for the choice.
class TFormkerno : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkerno(QWidget* parent = nullptr);

    // Fills the list with `fonts` and selects row `current`, showing the
    // sample in that font; with -1 nothing is selected and the sample keeps
    // the font it had.
    void setFonts(const QStringList& fonts, int current);
    // The selected row, -1 when none. A row that is only current (focus came
    // in by Tab) is not a choice.
    int chosenFont() const;

    void ListBox1Click(QObject* Sender);
    void OKClick(QObject* Sender);
    void CancelClick(QObject* Sender);

protected:
    // Neither Enter nor Esc closes the viewer.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OK = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Cancel = nullptr;
};
