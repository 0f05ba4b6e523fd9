#include "editor/document.h"

#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>

Document::Document(QObject* parent)
    : QObject(parent)
    , text_(new QTextDocument(this))
{
    setObjectName(QStringLiteral("Document"));
    text_->setDocumentLayout(new QPlainTextDocumentLayout(text_));
    connect(text_, &QTextDocument::modificationChanged, this, &Document::modificationChanged);
}

QString Document::rawText() const
{
    return text_->toRawText();
}

bool Document::isModified() const
{
    return text_->isModified();
}

void Document::setModified(bool modified)
{
    text_->setModified(modified);
}

void Document::replace(const QString& text, const FileFormat& format, const QString& path, bool modified)
{
    Q_EMIT aboutToReplace();
    // Clears the undo history too: nothing undoes back into the old document.
    text_->setPlainText(text);
    const bool newFormat = format != format_;
    format_ = format;
    setModified(modified);
    takeFile(path);
    if (newFormat)
        Q_EMIT formatChanged(format_);
    Q_EMIT textReplaced();
}

DocumentState Document::state() const
{
    DocumentState state;
    state.text = rawText();
    state.text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    state.format = format_;
    state.path = path_;
    state.modified = isModified();
    return state;
}

void Document::restore(const DocumentState& state)
{
    replace(state.text, state.format, state.path, state.modified);
}

void Document::newDocument(const QString& text, const FileFormat& format)
{
    replace(text, format, QString());
}

ReadResult Document::load(const QString& path, std::optional<TextEncoding> encoding)
{
    ReadResult read = readDocumentFile(path, encoding);
    if (read.ok()) {
        replace(read.text, read.format, path);
        Q_EMIT fileRead(read);
    }
    return read;
}

void Document::setPath(const QString& path)
{
    if (path != path_)
        takeFile(path);
}

void Document::setUnreadPath(const QString& path, const ReadResult& failure)
{
    setPath(path);
    Q_EMIT fileRead(failure);
}

WriteResult Document::save()
{
    return saveAs(path_);
}

WriteResult Document::saveAs(const QString& path)
{
    const WriteResult written = writeDocumentFile(path, rawText(), format_);
    if (!written.ok())
        return written;
    setModified(false);
    takeFile(path);
    Q_EMIT saved(path_);
    return written;
}

void Document::setFormat(const FileFormat& format)
{
    if (format == format_)
        return;
    format_ = format;
    setModified(true);
    Q_EMIT formatChanged(format_);
}

void Document::takeFile(const QString& path)
{
    const bool moved = path != path_;
    path_ = path;
    record_ = path_.isEmpty() ? DiskRecord() : recordFile(QFileInfo(path_).absoluteFilePath());
    if (moved)
        Q_EMIT pathChanged(path_);
}
