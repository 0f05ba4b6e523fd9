#pragma once
#include <QScrollArea>

class QToolButton;

// Moves a tool bar sideways when the window is too narrow for it: an arrow
// button at each end of the bar's row moves it a step per press, and on
// while held. The buttons show only while the bar is wider than the page, so
// a wide window looks as if there were no scroller at all.
class PageScroller : public QScrollArea
{
    Q_OBJECT
public:
    // The arrow buttons' width unless set otherwise.
    static constexpr int DefaultButtonSize = 12;
    // How far one press, or one repeat while held, moves the bar.
    static constexpr int Step = 16;

    explicit PageScroller(QWidget* parent = nullptr);

    int buttonSize() const { return buttonSize_; }
    void setButtonSize(int size);

    QToolButton* backButton() const { return back_; }
    QToolButton* forwardButton() const { return forward_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(Qt::ArrowType arrow, const char* name, int direction);
    // Shows the buttons while they are needed and puts them at the ends.
    void fitButtons();
    void enableButtons();

    QToolButton* back_;
    QToolButton* forward_;
    int buttonSize_ = DefaultButtonSize;
    bool fitting_ = false;
};
