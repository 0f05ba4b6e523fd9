#include "safeguards/read_notice.h"

#include "editor/document.h"
#include "editor/editor_area.h"
#include "editor/notice_bar.h"
#include "rules/document_file.h"

#include <QDir>
#include <QStringList>

namespace {

// "CR+LF 3 行, LF 6 行": the lines ending in each kind of break, kinds that occur only.
QString lineBreakCounts(const QString& text)
{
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
    if (read.format.lineBreak == LineBreak::Mixed)
        bar_->showNotice(QStringLiteral("改行コードが混在しています (%1)。").arg(lineBreakCounts(read.text)));
}
