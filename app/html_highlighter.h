#pragma once
#include "app/html_scanner.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

class QPlainTextEdit;

// Colours the HTML in an editor as display only: the formats live in the
// lines' layouts, never in the text, so what is saved, the modified flag and
// the undo history stay as they are. Its colours suit the editor's palette,
// light or dark, and follow it when it changes.
class HtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit HtmlHighlighter(QPlainTextEdit* editor);

    // The format given to one kind of stretch.
    QTextCharFormat kindFormat(HtmlKind kind) const { return formats_[size_t(kind)]; }

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseColours(bool dark);

    std::array<QTextCharFormat, HtmlKindCount> formats_;
    bool dark_ = false;
};
