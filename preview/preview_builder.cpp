#include "preview/preview_builder.h"

#include "rules/preview_page.h"
#include "rules/text_shaping.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QThread>

namespace {

// A piece of the page Qt lays out as one (a paragraph in the page's own
// flow, or a table with all it holds) costs about 0.25 microseconds a
// character with OpenType shaping, and the view lays it out on the UI
// thread in one step, however long. Longer than this, it would hold keys
// for more than a slice, so if its text reads right unshaped it is laid
// out without OpenType (no kerning or ligatures), which takes a third of
// the time.
constexpr int UnshapedPieceLength = 16384;

void unshapeLongPieces(QTextDocument* document)
{
    QTextCharFormat unshaped;
    unshaped.setFontStyleStrategy(QFont::PreferNoShaping);
    QTextCursor piece(document);
    const auto unshape = [&](int from, int to) {
        if (to - from < UnshapedPieceLength)
            return;
        piece.setPosition(from);
        piece.setPosition(to, QTextCursor::KeepAnchor);
        if (drawsRightUnshaped(piece.selectedText()))
            piece.mergeCharFormat(unshaped);
    };
    for (auto it = document->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* frame = it.currentFrame())
            unshape(frame->firstPosition(), frame->lastPosition());
        else
            unshape(it.currentBlock().position(), it.currentBlock().position() + it.currentBlock().length() - 1);
    }
}

// Where the place marks ended up in the page.
QList<int> findMarks(const QTextDocument& document, qsizetype count)
{
    QList<int> places(count, -1);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor())
                continue;
            for (const QString& name : format.anchorNames()) {
                if (!name.startsWith(PreviewMarkPrefix))
                    continue;
                const int index = QStringView(name).mid(PreviewMarkPrefix.size()).toInt();
                if (index >= 0 && index < places.size())
                    places[index] = it.fragment().position();
            }
        }
    }
    // A mark the page dropped stands for the nearest one before it.
    for (qsizetype i = 1; i < places.size(); ++i) {
        if (places.at(i) < 0)
            places[i] = places.at(i - 1);
    }
    return places;
}

// Runs on the builder's thread; safe there in Qt 6.4 because setHtml only
// parses and fills the document. Nothing here makes its layout or asks a
// font for metrics (a QFont is a value, and Qt guards the application font
// and the font database with locks); style sheets are read through the
// page's own loadResource, and a BODY background becomes a QImage, as Qt
// does for images off the GUI thread. Laying out here would be wasted:
// QTextEdit::setDocument sets the page size, which drops every block's
// layout, so the view lays the page out on its own thread.
std::shared_ptr<PreviewBuild> buildPage(const PreviewSource& source, const std::atomic<int>& latest,
                                        QThread* target)
{
    auto page = std::make_shared<PreviewBuild>();
    page->revision = source.revision;
    const auto overtaken = [&] { return latest.load(std::memory_order_relaxed) != source.revision; };
    PreviewPage html = previewPage(source.text);
    if (overtaken())
        return page;
    page->marks = std::move(html.marks);
    page->textLength = source.text.size();
    page->hasFrameset = html.hasFrameset;

    auto document = std::make_unique<PreviewDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(source.font);
    document->setBaseUrl(source.base);  // style sheets and backgrounds are read while parsing
    document->setHtml(html.html);
    html.html.clear();
    if (overtaken())
        return page;
    unshapeLongPieces(document.get());
    page->markPlaces = findMarks(*document, page->marks.size());
    document->moveToThread(target);
    page->document = std::move(document);
    return page;
}

} // namespace

PreviewBuilder::PreviewBuilder(QObject* parent)
    : QObject(parent), thread_(QStringLiteral("PreviewThread"))
{
}

PreviewBuilder::~PreviewBuilder()
{
    latest_.store(-1);  // a running build stops at its next step
}

void PreviewBuilder::build(PreviewSource source)
{
    Q_ASSERT(!busy_);
    busy_ = true;
    latest_.store(source.revision, std::memory_order_relaxed);
    QThread* target = thread();
    thread_.post([this, source = std::move(source), target] {
        std::shared_ptr<PreviewBuild> page = buildPage(source, latest_, target);
        QMetaObject::invokeMethod(this, [this, page] {
            busy_ = false;
            Q_EMIT built(page);
        }, Qt::QueuedConnection);
    });
}
