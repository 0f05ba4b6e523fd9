#pragma once
#include <QStatusBar>

#include "rules/document_file.h"

#include <functional>

class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTextDocument;
class QToolButton;

// What the status bar reads and changes of the main window's document.
struct StatusDocument {
    QPlainTextEdit* editor = nullptr;
    std::function<QString()> path;                     // empty: the document has no file yet
    std::function<FileFormat()> format;                // what the next save writes
    std::function<void(const FileFormat&)> setFormat;  // for the next save; the text stays
    std::function<void(const ReadResult&)> replace;    // the file, read again
};

// The encoding a document's own declaration names, read as the file would
// be saved: its first 1024 bytes in `format`, through the HTML prescan.
CharsetDeclaration declarationAsSaved(const QTextDocument* document, const FileFormat& format);

// "Shift_JIS", ..., "UTF-8 (BOM)"; "CR+LF", "LF", "CR"; "行 L, 列 C".
QString encodingText(TextEncoding encoding, bool byteOrderMark);
QString lineBreakText(LineBreak lineBreak);
QString positionText(int line, int column);

// The main window's status bar. From the right: the encoding (`StatusEncoding`,
// whose menu reopens the file in another encoding or converts the next save),
// a note when the document declares another encoding (`StatusDeclaration`),
// the line-break style (`StatusLineBreak`) and the caret's place
// (`StatusPosition`).
class DocumentStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    DocumentStatusBar(StatusDocument document, QWidget* parent);

    // Shows the document's format again; call after it was replaced.
    void refresh();

private:
    void buildEncodingMenu();
    void buildLineBreakMenu();
    void showPosition();
    void showDeclaration();
    void reopen(TextEncoding encoding);
    void convert(TextEncoding encoding, bool byteOrderMark);
    void changeLineBreak(LineBreak lineBreak);

    StatusDocument document_;
    QToolButton* encoding_ = nullptr;
    QLabel* declaration_ = nullptr;
    QToolButton* lineBreak_ = nullptr;
    QLabel* position_ = nullptr;
    QMenu* reopenMenu_ = nullptr;
    QActionGroup* convertGroup_ = nullptr;
    QActionGroup* lineBreakGroup_ = nullptr;
};
