#pragma once
#include <QDialog>

class QSpinBox;

// 「行へ移動」: asks for a line number between 1 and the document's line count.
class GotoLineDialog : public QDialog
{
    Q_OBJECT
public:
    GotoLineDialog(int line, int lineCount, QWidget* parent);
    int line() const;

protected:
    // The number stands selected, so that typing replaces it.
    void showEvent(QShowEvent* event) override;

private:
    QSpinBox* number_;
};
