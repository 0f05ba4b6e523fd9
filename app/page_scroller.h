#pragma once
#include <QScrollArea>

// Moves a tool bar sideways when the window is too narrow for it. Its scroll
// bar takes room only while it is needed, so a wide window shows no empty band.
class PageScroller : public QScrollArea
{
    Q_OBJECT
public:
    explicit PageScroller(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
};
