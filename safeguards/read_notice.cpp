#include "safeguards/read_notice.h"

#include "editor/document.h"
#include "editor/editor_area.h"
#include "editor/notice_bar.h"

#include <QDir>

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
    if (read.ok())
        return;
    bar_->showNotice(QStringLiteral("%1 を読み込めませんでした (%2)。")
                         .arg(QDir::toNativeSeparators(document_->path()), read.reason));
}
