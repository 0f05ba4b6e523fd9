#pragma once
#include <QFrame>
#include <QList>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A strip above the editor that tells the user something and offers a few
// answers, without stopping the typing the way a modal box would.
class NoticeBar : public QFrame
{
    Q_OBJECT
public:
    struct Action {
        QString objectName;
        QString caption;
        std::function<void()> run;
    };

    explicit NoticeBar(QWidget* parent = nullptr);

    // Shows `text` with one button per action; replaces what was shown.
    void showNotice(const QString& text, const QList<Action>& actions = {});
    void dismiss();
    QString text() const;

private:
    QLabel* label_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    // Buttons are kept and reused, so that a button that moves the bar on
    // from inside its own click is not deleted under it.
    std::vector<QPushButton*> buttons_;
    QList<Action> actions_;
};

// The place above the editor that holds the notice bars, one per feature.
// Takes no room while every bar is hidden.
class NoticeArea : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeArea(QWidget* parent = nullptr);
    NoticeBar* addBar(const QString& objectName);

private:
    QVBoxLayout* layout_ = nullptr;
};
