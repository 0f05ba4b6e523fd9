#pragma once
#include <QDialog>

// The form builder dialog.
class TFormForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFormForm(QWidget* parent = nullptr);
};
