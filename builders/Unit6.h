#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The form builder dialog: its buttons write form fields into the preview
// pane. After it closed with its button, the caller takes the fields built
// and wraps them in a FORM element.
class TFormForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormForm(QWidget* parent = nullptr);

    // Field handlers: each puts its text at the caret of its pane, over the
    // selection if there is one.
    void ToolButton1Click(QObject* Sender);   // INPUT of the type named by the button
    void ToolButtonl1Click(QObject* Sender);  // OPTION line into the option list
    void Buttonl1Click(QObject* Sender);      // SELECT around the option list
    void ToolButtont1Click(QObject* Sender);  // TEXTAREA
    void Button1Click(QObject* Sender);       // done: the caller adds the form

    // The fields in the preview, every line break as CR LF.
    QString formContent() const;
    // Empties the preview: the next form starts afresh.
    void clearForm();

private:
    QTabWidget* PageControl1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;  // the preview pane
    QPushButton* Button1 = nullptr;

    // input tab
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;

    // list tab
    QLineEdit* Editl1 = nullptr;
    QLineEdit* Editl2 = nullptr;
    QCheckBox* CheckBoxl1 = nullptr;
    QCheckBox* CheckBoxl2 = nullptr;
    QToolButton* ToolButtonl1 = nullptr;
    QLineEdit* Editl3 = nullptr;
    QCheckBox* CheckBoxl3 = nullptr;
    QPlainTextEdit* Memol1 = nullptr;  // the option list
    QPushButton* Buttonl1 = nullptr;

    // text tab
    QToolButton* ToolButtont1 = nullptr;
    QLineEdit* Editt1 = nullptr;
    QCheckBox* CheckBoxt1 = nullptr;
    QCheckBox* CheckBoxt2 = nullptr;
    QLineEdit* Editt2 = nullptr;
    QLineEdit* Editt3 = nullptr;

protected:
    // No cancel button: Escape would throw the form away, so it does nothing.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildInputTab();
    void buildListTab();
    void buildTextTab();
};
