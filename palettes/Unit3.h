#pragma once
#include <QDialog>

// The font viewer dialog.
class TFormkerno : public QDialog
{
    Q_OBJECT
public:
    explicit TFormkerno(QWidget* parent = nullptr);
};
