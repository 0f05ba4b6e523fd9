/*
 * Shows a notice as text with a row of buttons and stacks such bars in an area above the editor.
 * showNotice() fills the buttons from the list of actions, making new ones only when there are too
 * few, and dismiss() empties the list and hides them. A click looks its action up by position at
 * that moment, so a reused button runs what it now shows.
 */
#include "editor/notice_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

NoticeBar::NoticeBar(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xce));
    // Set along with the light background, so that the text stays readable when the desktop theme
    // has light text.
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("NoticeText"));
    // A notice holding something like "<b>" shows it as typed, not as formatting.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label_, 1);
    buttonRow_ = new QHBoxLayout;
    row->addLayout(buttonRow_);
    hide();
}

void NoticeBar::showNotice(const QString& text, const QList<Action>& actions)
{
    actions_ = actions;
    label_->setText(text);
    for (int i = 0; i < actions_.size(); ++i) {
        // Buttons are made in order, so i reaches the size just when one more is needed. After a
        // notice with three actions, one with a single action reuses button 0 and hides the other
        // two.
        if (size_t(i) == buttons_.size()) {
            auto* button = new QPushButton(this);
            button->setFocusPolicy(Qt::TabFocus);  // clicking leaves the caret in the editor
            connect(button, &QPushButton::clicked, this, [this, i] {
                // The button outlives its notice, so its position may lie past the end of a
                // shorter or cleared list.
                if (i >= actions_.size())
                    return;
                // The action may show the next notice and so replace actions_.
                const std::function<void()> run = actions_.at(i).run;
                if (run)
                    run();
            });
            buttonRow_->addWidget(button);
            buttons_.push_back(button);
        }
        QPushButton* button = buttons_[size_t(i)];
        button->setObjectName(actions_.at(i).objectName);
        button->setText(actions_.at(i).caption);
        button->show();
    }
    for (size_t i = size_t(actions_.size()); i < buttons_.size(); ++i) {
        buttons_[i]->hide();
        // A spare button gives up its name, so that a search by object name does not find it.
        buttons_[i]->setObjectName(QString());
    }
    show();
}

void NoticeBar::dismiss()
{
    // Safe from inside a button's own click: the running action is a copy, and the buttons are
    // only hidden.
    actions_.clear();
    for (QPushButton* button : buttons_) {
        button->hide();
        button->setObjectName(QString());
    }
    hide();
}

QString NoticeBar::text() const
{
    return label_->text();
}

NoticeArea::NoticeArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoticeArea"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

NoticeBar* NoticeArea::addBar(const QString& objectName)
{
    auto* bar = new NoticeBar(this);
    bar->setObjectName(objectName);
    layout_->addWidget(bar);
    return bar;
}
