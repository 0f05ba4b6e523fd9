#pragma once
#include <QDialog>

// The frameset builder dialog.
class TFormFram : public QDialog
{
    Q_OBJECT
public:
    explicit TFormFram(QWidget* parent = nullptr);
};
