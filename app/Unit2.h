#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The version dialog of the Help menu.
class TVersionForm : public QDialog
{
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);
    void Button1Click(QObject* Sender);

private:
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
};
