#pragma once
#include <QDialog>

// The path chooser dialog.
class TFormLink : public QDialog
{
    Q_OBJECT
public:
    explicit TFormLink(QWidget* parent = nullptr);
};
