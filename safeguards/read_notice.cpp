/*
 * Tells the user in a notice bar what was odd about a file just read: that it failed, that some
 * bytes did not decode, or that its line breaks are mixed. The result of the read arrives through
 * fileRead, and show() builds the text and buttons from it. The notice goes away when the text is
 * replaced or saved.
 */
#include "safeguards/read_notice.h"

#include "editor/document.h"
#include "editor/editor_area.h"
#include "editor/notice_bar.h"
#include "rules/document_file.h"

#include <QDir>
#include <QMenu>
#include <QStringList>

namespace {

// "CR+LF 3 行, LF 6 行": the lines ending in each kind of break, kinds that occur only.
QString lineBreakCounts(const QString& text)
{
    // Each CR+LF also contains one '\n' and one '\r', so it is taken off both. "a\r\nb\nc" has one
    // CR+LF and two '\n', which gives CR+LF 1, LF 1 and no CR.
    const qsizetype crLf = text.count(QLatin1String("\r\n"));
    const qsizetype lf = text.count(QLatin1Char('\n')) - crLf;
    const qsizetype cr = text.count(QLatin1Char('\r')) - crLf;
    QStringList counts;
    for (const auto& [name, count] : {std::pair{"CR+LF", crLf}, std::pair{"LF", lf}, std::pair{"CR", cr}}) {
        if (count > 0)
            counts.append(QStringLiteral("%1 %2 行").arg(QLatin1String(name)).arg(count));
    }
    return counts.join(QStringLiteral(", "));
}

} // namespace

ReadNotice::ReadNotice(EditorArea* area)
    : QObject(area)
    , document_(area->document())
    , bar_(area->addNoticeBar(QStringLiteral("ReadNoticeBar")))
{
    setObjectName(QStringLiteral("ReadNotice"));
    // A notice outlasts its own load only when fileRead comes after that load's textReplaced,
    // which dismisses the bar.
    connect(document_, &Document::fileRead, this, &ReadNotice::show);
    // What was said is about the file as it was read; another document or a
    // save makes it old news.
    connect(document_, &Document::textReplaced, bar_, &NoticeBar::dismiss);
    connect(document_, &Document::saved, bar_, &NoticeBar::dismiss);
}

void ReadNotice::show(const ReadResult& read)
{
    if (!read.ok()) {
        bar_->showNotice(QStringLiteral("%1 を読み込めませんでした (%2)。")
                             .arg(QDir::toNativeSeparators(document_->path()), read.reason));
        return;
    }
    // Both notes can apply to one file and then share the bar, a line each. Buttons are added for
    // undecodable bytes alone.
    QStringList notes;
    QList<NoticeBar::Action> actions;
    if (read.undecodable > 0) {
        notes.append(QStringLiteral("%1 として読めないバイトが %2 箇所あります (最初は 行 %3, 列 %4)。読み取り専用で開きました。")
                         .arg(encodingName(read.format.encoding))
                         .arg(read.undecodable)
                         .arg(read.firstUndecodableLine)
                         .arg(read.firstUndecodableColumn));
        actions = {{QStringLiteral("ReopenButton"), QStringLiteral("別の文字コードで開き直す"), [this] { showReopenMenu(); }},
                   {QStringLiteral("EditButton"), QStringLiteral("編集する"), [this] {
                        document_->setReadOnly(false);
                        bar_->dismiss();
                    }}};
    }
    if (read.format.lineBreak == LineBreak::Mixed)
        notes.append(QStringLiteral("改行コードが混在しています (%1)。").arg(lineBreakCounts(read.text)));
    // With nothing to report the bar is left as it is.
    if (!notes.isEmpty())
        bar_->showNotice(notes.join(QLatin1Char('\n')), actions);
}

// The status bar's own menu, opened where it would open.
void ReadNotice::showReopenMenu()
{
    QWidget* window = bar_->window();
    // Menu and button are looked up by object name, so renaming either makes this return without
    // opening anything.
    auto* menu = window->findChild<QMenu*>(QStringLiteral("StatusReopenMenu"));
    auto* button = window->findChild<QWidget*>(QStringLiteral("StatusEncoding"));
    if (!menu || !button)
        return;
    menu->setEnabled(true);
    // Puts the menu's lower edge at the button's top: with the button at y 700 and a menu 120
    // high, it opens at y 580.
    menu->popup(button->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
}
