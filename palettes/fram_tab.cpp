// The frame tab: builds a frameset document and saves it to a file of its
// own; the document in the editor is left alone.
#include "palettes/fram_tab.h"

#include "builders/Unit5.h"
#include "insert/message_box.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "rules/frameset_text.h"

#include <QToolButton>

FramTab::FramTab(PaletteHost& host, std::function<TFormFram*()> framesetBuilder, QWidget* parent)
    : PaletteTab(host, "ToolBarFram", parent)
    , framesetBuilder_(std::move(framesetBuilder))
{
    onClick(addToolButton(this, "ToolButtonFram1", QStringLiteral("FRAMESET"),
                          QStringLiteral("ウインドウ分割(フレーム)ファイル作成"), "frameset"),
            &FramTab::ToolButtonFram1Click);
}

void FramTab::ToolButtonFram1Click(QObject*)
{
    TFormFram* builder = framesetBuilder_();
    if (!builder || builder->exec() != QDialog::Accepted)
        return;
    const QString document = framesetDocument(builder->columns(), builder->ratios(),
                                              builder->firstFrame(), builder->secondFrame());

    // The save dialog opens on whatever name it last held.
    for (;;) {
        if (host().saveNewFile(document) != SaveOutcome::Cancelled)
            return;
        if (showMessage(window(), QStringLiteral("セーブをキャンセルされました。\n本当によろしいですか？"),
                        Caption::Cancel, MessageButtons::OkCancel))
            return;
    }
}
