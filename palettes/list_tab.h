#pragma once
#include "palettes/palette_tab.h"

class QLineEdit;

// The list tab: ordered and bullet list builders and the single item tag.
class ListTab : public PaletteTab
{
    Q_OBJECT
public:
    ListTab(PaletteHost& host, QWidget* parent);

    void ToolButtonList1Click(QObject* Sender);
    void ToolButtonList6Click(QObject* Sender);

private:
    // Both groups do the same; they differ in the element and the count field.
    void insertList(const QString& element, QObject* button, const QLineEdit* count);

    QLineEdit* EditList1 = nullptr;
    QLineEdit* EditList6 = nullptr;
};
