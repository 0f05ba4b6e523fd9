#include "app/html_highlighter.h"

#include <QEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

// Colouring a line marks the whole line as changed, and the document merges
// that with the edit; the plain text layout then counts the span's old and
// new lengths together, takes the next line for changed as well, and
// repaints the whole view on every key. In the document as it now stands
// only [from, from + added) changed, so that is all this layout is told.
class LineLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int, int charsAdded) override
    {
        QPlainTextDocumentLayout::documentChanged(from, 0, std::max(charsAdded, 1));
    }
};

QTextDocument* withLineLayout(QPlainTextEdit* editor)
{
    QTextDocument* document = editor->document();
    document->setDocumentLayout(new LineLayout(document));
    editor->setDocument(document);  // the editor takes up the new layout
    return document;
}

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

} // namespace

HtmlHighlighter::HtmlHighlighter(QPlainTextEdit* editor)
    : QSyntaxHighlighter(withLineLayout(editor))
{
    setObjectName(QStringLiteral("HtmlHighlighter"));
    chooseColours(isDark(editor->palette()));
    editor->installEventFilter(this);
}

void HtmlHighlighter::chooseColours(bool dark)
{
    // One set for each kind of background; every colour keeps a contrast of
    // at least 4.5:1 to it, as text must.
    static constexpr std::array<QRgb, HtmlKindCount> onLight = {
        0x1a4a9c,  // tag: blue
        0x8a4600,  // attribute name: brown
        0x1f7a32,  // attribute value: green
        0x5f6b76,  // comment: grey
        0x7b3fb8,  // declaration: purple
        0xb0283a,  // character reference: red
    };
    static constexpr std::array<QRgb, HtmlKindCount> onDark = {
        0x7fb4ff, 0xffb070, 0x8ee39f, 0x9aa4ae, 0xc9a4ff, 0xff8a94,
    };
    dark_ = dark;
    const auto& colours = dark ? onDark : onLight;
    for (size_t kind = 0; kind < formats_.size(); ++kind) {
        QTextCharFormat format;
        format.setForeground(QColor::fromRgb(colours[kind]));
        formats_[kind] = format;
    }
}

void HtmlHighlighter::highlightBlock(const QString& text)
{
    const HtmlLineScan scan = scanHtmlLine(text, previousBlockState());
    for (const HtmlRun& run : scan.runs)
        setFormat(run.start, run.length, formats_[size_t(run.kind)]);
    setCurrentBlockState(scan.state);
}

bool HtmlHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) {
        const bool dark = isDark(static_cast<QWidget*>(watched)->palette());
        if (dark != dark_) {
            chooseColours(dark);
            rehighlight();
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}
