/*
 * Draws line numbers in a strip beside the text, inside a left margin set on the editor. fit sizes
 * the margin and lays the widget over it whenever the strip is switched, or the editor's size,
 * font or line count changes while it shows; other updates only repaint. Each paint asks the
 * editor afresh where its lines stand, so no positions are stored.
 */
#include "comforts/line_number_gutter.h"

#include "editor/document_editor.h"

#include <QEvent>
#include <QPainter>
#include <QTextBlock>

LineNumberGutter::LineNumberGutter(DocumentEditor* editor)
    : QWidget(editor)
    , editor_(editor)
{
    setObjectName(QStringLiteral("LineNumbers"));
    hide();
    editor->installEventFilter(this);
    connect(editor, &QPlainTextEdit::updateRequest, this, [this] {
        if (isVisible())
            update();
    });
    // The count of digits changes only when the number of lines does.
    connect(editor, &QPlainTextEdit::blockCountChanged, this, [this] {
        if (isVisible())
            fit();
    });
}

void LineNumberGutter::setShown(bool shown)
{
    // Comes before fit, which reads the visibility and gives the margin back when hidden.
    setVisible(shown);
    fit();
}

int LineNumberGutter::neededWidth() const
{
    int digits = 1;
    // For 1000 lines, count goes 1000, 100, 10, 1 and digits ends at 4.
    for (int count = qMax(1, editor_->blockCount()); count >= 10; count /= 10)
        ++digits;
    digits = qMax(digits, 3);  // steady while a short document grows
    return 8 + digits * editor_->fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void LineNumberGutter::fit()
{
    const int width = isVisible() ? neededWidth() : 0;
    editor_->setLeftMargin(width);
    // Read after the margin is set, so that it reflects the new layout.
    const QRect view = editor_->viewport()->geometry();
    setGeometry(view.left() - width, view.top(), width, view.height());
    setFont(editor_->font());
    update();
}

bool LineNumberGutter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && isVisible()
        && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fit();
    return false;
}

QList<std::pair<int, int>> LineNumberGutter::linesInView() const
{
    QList<std::pair<int, int>> lines;
    const int bottom = editor_->viewport()->height();
    QTextBlock block = editor_->cursorForPosition(QPoint(0, 0)).block();
    for (; block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        // A wrapped line is entered once, at its first row; its top is negative when that row is
        // scrolled out above.
        const int top = editor_->cursorRect(QTextCursor(block)).top();
        if (top >= bottom)
            break;
        lines.append({block.blockNumber() + 1, top});
    }
    return lines;
}

void LineNumberGutter::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int lineHeight = fontMetrics().height();
    const int right = width() - 4;
    // The tops are the viewport's coordinates; they fit here because fit gives the strip the same
    // top and height.
    for (const auto& [number, top] : linesInView()) {
        painter.drawText(QRect(0, top, right, lineHeight), Qt::AlignRight | Qt::AlignTop,
                         QString::number(number));
    }
}
