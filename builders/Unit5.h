#pragma once
#include <QDialog>

#include "rules/frameset_text.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The frameset builder dialog: direction, ratio list and the first two
// frames' settings. It keeps them from one use to the next; the caller shows
// it modally and, after OK, reads what was set.
class TFormFram : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFram(QWidget* parent = nullptr);

    void ButtonOKClick(QObject* Sender);      // closes with OK once the ratio list is valid
    void ButtonCancelClick(QObject* Sender);
    void Edit1Change(QObject* Sender);        // the second frame counts only with a comma

    // Side by side (cols) rather than one above the other (rows).
    bool columns() const;
    QString ratios() const;
    FrameSettings firstFrame() const;
    FrameSettings secondFrame() const;

private:
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // side by side: cols
    QRadioButton* RadioButton2 = nullptr;  // one above the other: rows
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;            // the ratio list
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;

    QGroupBox* GroupBox2 = nullptr;        // first frame
    QLineEdit* Edit4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;

    QGroupBox* GroupBox3 = nullptr;        // second frame
    QLineEdit* Edit6 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;

    QLabel* Label13 = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonOK = nullptr;

    void buildRatioGroup();
};
