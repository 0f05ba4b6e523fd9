#pragma once
#include <QObject>

#include "rules/document_file.h"

#include <functional>

class Document;
class EditorArea;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTextDocument;
class QToolButton;

// The encoding a document's own declaration names, read as the file would
// be saved: its first 1024 bytes in `format`, through the HTML prescan.
CharsetDeclaration declarationAsSaved(const QTextDocument* document, const FileFormat& format);

// "Shift_JIS", ..., "UTF-8 (BOM)"; "CR+LF", "LF", "CR"; "行 L, 列 C".
QString encodingText(TextEncoding encoding, bool byteOrderMark);
QString lineBreakText(LineBreak lineBreak);
QString positionText(int line, int column);
// What the status bar says when the declaration names another encoding.
QString declarationNote(const QString& declared, const QString& saved);

// The document's items in the window's status bar. From the right: the
// encoding (`StatusEncoding`, whose menu reopens the file in another encoding
// or converts the next save), a note when the document declares another
// encoding (`StatusDeclaration`, whose menu rewrites the declaration to name
// the encoding the save writes), the line-break style (`StatusLineBreak`)
// and the caret's place (`StatusPosition`). The declaration's fix is also
// the window command `FixDeclaration`.
class DocumentStatus : public QObject
{
    Q_OBJECT
public:
    explicit DocumentStatus(EditorArea* area);

    // The answer 「文字参照にして保存」 when a conversion meets characters the
    // new format cannot hold; without one, such a conversion goes ahead.
    void setReferencesAnswer(std::function<void(const FileFormat&)> answer) { referencesAnswer_ = std::move(answer); }

private:
    void refresh();
    void buildEncodingMenu();
    void buildLineBreakMenu();
    void showPosition();
    void showDeclaration();
    void reopen(TextEncoding encoding);
    void convert(TextEncoding encoding, bool byteOrderMark);
    void changeLineBreak(LineBreak lineBreak);
    void fixDeclaration();

    EditorArea* area_;
    Document* document_;
    QToolButton* encoding_ = nullptr;
    QToolButton* declaration_ = nullptr;
    QAction* fixDeclaration_ = nullptr;
    QToolButton* lineBreak_ = nullptr;
    QLabel* position_ = nullptr;
    QMenu* reopenMenu_ = nullptr;
    QActionGroup* convertGroup_ = nullptr;
    QActionGroup* lineBreakGroup_ = nullptr;
    std::function<void(const FileFormat&)> referencesAnswer_;
};
