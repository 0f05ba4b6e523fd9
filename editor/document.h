#pragma once
#include "rules/disk_record.h"
#include "rules/document_file.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class QTextDocument;

// The whole of a document at one moment, to be put back as it was.
struct DocumentState {
    QString text;  // '\n' line breaks
    FileFormat format;
    QString path;
    bool modified = false;
    bool readOnly = false;
    int caret = 0;  // kept by the editor, not the document
};

// The document the window edits: its text, the file it belongs to, the
// format that file is written in, what was last read from or written to that
// file, and whether the text has changed since. Every feature reads and
// changes the document through this object and follows it through its
// signals; replace() is the one way its text is replaced.
class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    // The text, laid out for a QPlainTextEdit.
    QTextDocument* textDocument() const { return text_; }
    // The text as it is written: paragraph separators, not line breaks.
    QString rawText() const;
    // The text with '\n' line breaks, or, in a mixed format, each line's own
    // break (as ReadResult and RecoveryCopy hold it).
    QString text() const;
    // The text with '\n' for each paragraph separator: one unit each, so
    // positions are those of the editor (for readers of the text).
    QString plainText() const;
    // Empty: the document has no file yet.
    QString path() const { return path_; }
    // What the next save writes.
    FileFormat format() const { return format_; }
    // The file at path() as it was last read or written by pelto, or as it
    // was when it became the document's file.
    const DiskRecord& diskRecord() const { return record_; }
    bool isModified() const;
    void setModified(bool modified);
    // Whether the editor refuses changes: a file read with stand-ins for
    // bytes it could not decode, until the user chooses to edit it.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Makes `text` the document, belonging to `path` and written as
    // `format`; the caret goes to the start and the undo history is cleared.
    // In a mixed format, each line of `text` keeps its own break.
    void replace(const QString& text, const FileFormat& format, const QString& path, bool modified = false);
    // The text, format, path and modified flag, taken and put back whole.
    DocumentState state() const;
    void restore(const DocumentState& state);
    // A new document without a file.
    void newDocument(const QString& text, const FileFormat& format);
    // Reads the file at `path` (in `encoding`, else the one its bytes tell)
    // and makes it the document when it is read whole, read-only where bytes
    // did not decode; otherwise nothing changes.
    ReadResult load(const QString& path, std::optional<TextEncoding> encoding = std::nullopt);
    // The file the document is saved to; the text stays.
    void setPath(const QString& path);
    // The same for a file that exists but could not be read (`failure`):
    // its record holds no bytes, so nothing takes it for read.
    void setUnreadPath(const QString& path, const ReadResult& failure);
    // Writes the text to path() (to `path`, which then becomes the
    // document's file); nothing changes when that fails.
    WriteResult save();
    WriteResult saveAs(const QString& path);
    // How the next save writes the text; a new format makes the document
    // modified, since the file would change. A single line break style
    // replaces every line's own.
    void setFormat(const FileFormat& format);

Q_SIGNALS:
    // replace() begins; textReplaced() follows once the document is whole again.
    void aboutToReplace();
    void pathChanged(const QString& path);
    void formatChanged(const FileFormat& format);
    void modificationChanged(bool modified);
    void readOnlyChanged(bool readOnly);
    // The whole text was replaced (new, opened, read again, restored); sent
    // last, after the path and format have changed.
    void textReplaced();
    // The document's file was read (`read` ok, the text is in place) or
    // could not be read and is the document's file all the same.
    void fileRead(const ReadResult& read);
    // The text was written to `path`, which is the document's file.
    void saved(const QString& path);

private:
    // The document now belongs to the file at `path`, as that file is now.
    void takeFile(const QString& path);
    // Keeps each line's break with its line through an edit.
    void followEdit(int position, int removed, int added);

    // In a mixed format, the break after each line (the last one's is what
    // a line added after it gets); empty otherwise.
    std::vector<LineBreak> lineBreaks_;
    bool replacing_ = false;
    bool readOnly_ = false;

    QTextDocument* text_;
    QString path_;
    FileFormat format_;
    DiskRecord record_;
};
