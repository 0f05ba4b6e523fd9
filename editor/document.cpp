#include "editor/document.h"

#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// Splits a text with its own line breaks into '\n' lines and the break of each.
QString splitLineBreaks(const QString& text, std::vector<LineBreak>* breaks)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // Looking one character ahead makes "\r\n" a single break, not a Cr and an Lf with an
            // empty line between. "a\r\nb\n" becomes "a\nb\n" with the breaks CrLf, Lf and a
            // closing Lf: three entries for three lines, the last of them empty.
            const bool pair = i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
            breaks->push_back(pair ? LineBreak::CrLf : LineBreak::Cr);
            i += pair ? 1 : 0;
            plain += QLatin1Char('\n');
        } else if (c == QLatin1Char('\n')) {
            breaks->push_back(LineBreak::Lf);
            plain += c;
        } else {
            plain += c;
        }
    }
    // A line added after the last one takes the break before it.
    breaks->push_back(breaks->empty() ? LineBreak::CrLf : breaks->back());
    return plain;
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
    , text_(new QTextDocument(this))
{
    setObjectName(QStringLiteral("Document"));
    // QPlainTextEdit works only with a document that has this layout, so it must be set before the
    // editor takes the document.
    text_->setDocumentLayout(new QPlainTextDocumentLayout(text_));
    connect(text_, &QTextDocument::modificationChanged, this, &Document::modificationChanged);
    connect(text_, &QTextDocument::contentsChange, this, &Document::followEdit);
}

QString Document::rawText() const
{
    return text_->toRawText();
}

QString Document::plainText() const
{
    QString text = rawText();
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString Document::text() const
{
    // No list of breaks means that every line ends alike, and '\n' stands for that break.
    if (lineBreaks_.empty())
        return plainText();
    QString text;
    text.reserve(text_->characterCount() + text_->blockCount());
    size_t line = 0;
    for (QTextBlock block = text_->begin(); block.isValid(); block = block.next(), ++line) {
        // The break written before a line is the entry of the line above it, so the last entry is
        // not written: it waits for a line added later. The qMin keeps the index inside the list.
        if (line > 0)
            text += lineBreakCharacters(lineBreaks_[qMin(line - 1, lineBreaks_.size() - 1)]);
        text += block.text();
    }
    return text;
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
    setReadOnly(false);
    lineBreaks_.clear();
    // setPlainText() sends contentsChange while lineBreaks_ already holds the new text's breaks.
    // Without this flag followEdit() would take the new text for an edit and shift them.
    replacing_ = true;
    // Clears the undo history too: nothing undoes back into the old document.
    if (format.lineBreak == LineBreak::Mixed)
        text_->setPlainText(splitLineBreaks(text, &lineBreaks_));
    else
        text_->setPlainText(text);
    replacing_ = false;
    // Compared before format_ is overwritten, but announced only after the path is in place too.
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
    // In a mixed format this text carries each line's own break, which replace() splits off again
    // on restore. The disk record is not part of the state; it is taken afresh then.
    state.text = text();
    state.format = format_;
    state.path = path_;
    state.modified = isModified();
    state.readOnly = readOnly_;
    return state;
}

void Document::restore(const DocumentState& state)
{
    replace(state.text, state.format, state.path, state.modified);
    // Has to follow replace(), which makes the document writable.
    setReadOnly(state.readOnly);
}

void Document::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    Q_EMIT readOnlyChanged(readOnly_);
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
        // Comes after replace(), which would reset it, and before fileRead, so that listeners find
        // the flag settled.
        setReadOnly(read.undecodable > 0);
        Q_EMIT fileRead(read);
    }
    return read;
}

void Document::setPath(const QString& path)
{
    // The same path again leaves the record as it is, so a change to the file since then can still
    // be told from it.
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
    const WriteResult written = writeDocumentFile(path, text(), format_);
    if (!written.ok())
        return written;
    setModified(false);
    takeFile(path);
    // Another program may have put its own file there since the write: the
    // record then holds what pelto wrote, so that theirs counts as a change.
    if (!sameContents(record_, written.written))
        record_ = written.written;
    Q_EMIT saved(path_);
    return written;
}

void Document::setFormat(const FileFormat& format)
{
    if (format == format_)
        return;
    format_ = format;
    // With the list empty, text() gives '\n' throughout. A change that leaves the format mixed
    // keeps each line's own break.
    if (format_.lineBreak != LineBreak::Mixed)
        lineBreaks_.clear();
    setModified(true);
    Q_EMIT formatChanged(format_);
}

void Document::followEdit(int position, int /*removed*/, int added)
{
    if (lineBreaks_.empty() || replacing_)
        return;
    const int lines = text_->blockCount();
    const int oldLines = int(lineBreaks_.size());
    // Lines begun among the added characters (a paragraph separator ends
    // each line, the last one's too), and so lines ended among the removed
    // ones: counted by line numbers, not character by character.
    const int end = qMin(position + added, text_->characterCount());
    const int first = text_->findBlock(position).blockNumber();
    const QTextBlock endBlock = text_->findBlock(end);
    const int begun = end <= position ? 0 : (endBlock.isValid() ? endBlock.blockNumber() : lines) - first;
    const int ended = qBound(0, begun - (lines - oldLines), oldLines - 1 - first);
    // As many lines as before (one line edited, or many in one step, as
    // replace-all, indenting or a text tool and their undo do): each keeps
    // its own break.
    if (lines == oldLines && begun == ended)
        return;
    // The edited stretch ends with the break of its last line, and every
    // line begun in it takes that break: a split line keeps its break on
    // both halves, two joined lines keep the second's.
    const LineBreak last = lineBreaks_[size_t(first + ended)];
    lineBreaks_.erase(lineBreaks_.begin() + first, lineBreaks_.begin() + first + ended + 1);
    lineBreaks_.insert(lineBreaks_.begin() + first, size_t(begun + 1), last);
    lineBreaks_.resize(size_t(lines), lineBreaks_.back());
}

void Document::takeFile(const QString& path)
{
    const bool moved = path != path_;
    path_ = path;
    // Renewed before pathChanged goes out, so that a listener never sees the new path with the old
    // file's record.
    record_ = path_.isEmpty() ? DiskRecord() : recordFile(QFileInfo(path_).absoluteFilePath());
    if (moved)
        Q_EMIT pathChanged(path_);
}
