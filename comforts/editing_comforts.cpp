/*
 * Adds the editing commands to the editor area and connects them to the editor, the gutter and the
 * font. Zoom and monospace share one font state: each first calls keepStartFont, then changes its
 * own field, and applyFont builds the font anew from the start font and both fields. Undoing one
 * of them therefore leaves the other in force.
 */
#include "comforts/editing_comforts.h"

#include "comforts/indent_keys.h"
#include "comforts/line_number_gutter.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>

namespace {

// A font set in points reports a pixel size of -1; QFontInfo then gives the size in pixels of the
// font actually used.
int fontSize(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

EditingComforts::EditingComforts(EditorArea* area)
    : QObject(area)
    , editor_(area->editor())
    , gutter_(new LineNumberGutter(area->editor()))
{
    setObjectName(QStringLiteral("EditingComforts"));
    new IndentKeys(editor_);

    QAction* lines = area->addCommand(QStringLiteral("LineNumbersAction"), QStringLiteral("行番号"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    lines->setCheckable(true);
    connect(lines, &QAction::toggled, gutter_, &LineNumberGutter::setShown);

    QAction* wrap = area->addCommand(QStringLiteral("WrapAction"), QStringLiteral("右端で折り返す"),
                                     QKeySequence(Qt::ALT | Qt::Key_Z));
    wrap->setCheckable(true);
    connect(wrap, &QAction::toggled, this, [this](bool on) {
        // The first mode makes lines wrap at the view's width, the second says where they may
        // break: between words, or inside one that is too long for a line.
        editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        editor_->setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    });

    QAction* zoomIn = area->addCommand(QStringLiteral("ZoomInAction"), QStringLiteral("拡大"),
                                       QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Replaces the single shortcut given above. On many keyboards plus is Shift and the equals
    // key, so Ctrl with that key zooms without Shift.
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, this, [this] { zoom(1); });
    connect(area->addCommand(QStringLiteral("ZoomOutAction"), QStringLiteral("縮小"),
                             QKeySequence(Qt::CTRL | Qt::Key_Minus)),
            &QAction::triggered, this, [this] { zoom(-1); });
    connect(area->addCommand(QStringLiteral("ZoomResetAction"), QStringLiteral("標準の大きさ"),
                             QKeySequence(Qt::CTRL | Qt::Key_0)),
            &QAction::triggered, this, [this] { zoom(0); });
    QAction* monospace = area->addCommand(QStringLiteral("MonospaceAction"), QStringLiteral("等幅フォント"),
                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    monospace->setCheckable(true);
    connect(monospace, &QAction::toggled, this, &EditingComforts::setMonospace);

    // The same as Ctrl+Shift+Z, which the editor handles itself.
    connect(area->addCommand(QStringLiteral("ShortcutRedo"), QStringLiteral("やり直し"),
                             QKeySequence(Qt::CTRL | Qt::Key_Y)),
            &QAction::triggered, editor_, &QPlainTextEdit::redo);

    Document* document = area->document();
    auto* modified = new QLabel(QStringLiteral("変更あり"), area);
    modified->setObjectName(QStringLiteral("StatusModified"));
    area->addStatusItem(modified, 90);
    // The signal tells only of later changes, so the label's first state is set here.
    modified->setVisible(document->isModified());
    connect(document, &Document::modificationChanged, modified, &QWidget::setVisible);
}

// Takes 1 or -1 for a step, 0 for a reset. The change is stored after bounding, so steps beyond a
// bound do not pile up: from a start size of 13 and a change of 82, zooming in asks for 97, gets
// 96 and stores 83, and the next step out gives 94.
void EditingComforts::zoom(int steps)
{
    keepStartFont();
    const int start = fontSize(startFont_);
    const int size = qBound(SmallestSize, start + sizeChange_ + steps * ZoomStep, LargestSize);
    sizeChange_ = steps == 0 ? 0 : size - start;
    applyFont();
}

void EditingComforts::setMonospace(bool on)
{
    keepStartFont();
    monospace_ = on;
    applyFont();
}

// Must run before the first setFont here, or the changed font would be taken for the start font.
// Later calls leave it alone.
void EditingComforts::keepStartFont()
{
    if (!fontChanged_) {
        startFont_ = editor_->font();
        fontChanged_ = true;
    }
}

void EditingComforts::applyFont()
{
    QFont font = monospace_ ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : startFont_;
    // The system's fixed font brings a size of its own; setting it here keeps the zoomed size when
    // monospace is switched.
    font.setPixelSize(fontSize(startFont_) + sizeChange_);
    editor_->setFont(font);
}
