#pragma once
#include <QColor>
#include <QMainWindow>

#include "editor/editor_area.h"
#include "insert/palette_host.h"
#include "rules/document_file.h"

#include <functional>

class Document;
class DocumentEditor;
class QAction;
class QColorDialog;
class QFileDialog;
class QMenu;
class QTabWidget;

// The main window: the palette of tag buttons above the editor area, the
// menus, and the document, whose path the caption shows. The palette's tabs
// reach the document and the shared dialogs through the PaletteHost side of
// it; the features beside the editor plug into the editor area.
class TForm1 : public QMainWindow, public PaletteHost
{
    Q_OBJECT
public:
    // Builds the window and loads the first document: the file named by
    // `documentArgument`, else the template, else the built-in start text.
    explicit TForm1(const QString& documentArgument, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- the document --------------------------------------------------
    Document* document() const { return document_; }
    EditorArea* editorArea() const { return area_; }
    // The path the caption shows.
    QString DocumentPath() const;
    void setDocumentPath(const QString& path);
    bool Modified() const;
    void setModified(bool modified);
    // The selected text, its line breaks given as CR LF.
    QString SelText() const override;
    // The one way generated text enters the editor: replaces the selection
    // as one undo step, leaves the caret behind it, marks the document
    // modified and never touches the clipboard. Refused with a message when
    // the document would grow past its limit; returns whether it went in.
    bool InsertSnippet(const QString& snippet) override;
    DocumentEditor* editor() const { return RichEdit1; }
    FileFormat documentFormat() const;
    // Makes the file at `path` the document when it can be read whole;
    // otherwise leaves everything as it was.
    ReadResult openDocument(const QString& path);

    // Dialogs shared by several commands; made on first use.
    QFileDialog* OpenDialog1();
    QFileDialog* SaveDialog1();
    QColorDialog* ColorDialog1();

    // --- file commands ------------------------------------------------
    void New1Click(QObject* Sender);
    void Open1Click(QObject* Sender);
    void Save2Click(QObject* Sender);
    void Save1Click(QObject* Sender);
    void Exit1Click(QObject* Sender);
    // The change prompt of closing; returns false when the window must stay.
    bool FormClose();

    // --- edit commands and version ------------------------------------
    void Undo1Click(QObject* Sender);
    void Cut1Click(QObject* Sender);
    void Copy1Click(QObject* Sender);
    void Paste1Click(QObject* Sender);
    void About1Click(QObject* Sender);

    // --- services the palette tabs share -------------------------------
    // How the path chooser ended; the palette's own names for it.
    using PathOutcome = ::PathOutcome;
    using PathChoice = ::PathChoice;
    PathChoice ChoosePath() override;
    std::optional<QColor> chooseColour() override;
    SaveOutcome saveNewFile(const QString& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildPalette();
    void addFeatures();
    void addFileShortcuts();
    void loadStartDocument(const QString& documentArgument);
    // The template file read whole; CannotOpen where it is missing or does
    // not open, which is never reported.
    ReadResult readTemplate() const;
    // Whether a template that could not be used is to be reported now.
    bool shouldReportTemplate(const ReadResult& read);
    // Every write to a file: the checks before it, then `write`, whose
    // failure is reported. Cancelled: the user chose not to write over a
    // file that another program changed. A write of the document that meets
    // a character its encoding cannot hold offers character references.
    SaveOutcome writeChecked(const QString& path, const std::function<WriteResult()>& write,
                             bool ofDocument = false);
    // Save steps that report whether the document reached the disk.
    bool saveDocument();
    bool saveDocumentAs();
    // The change prompt of New, Open and Exit.
    EditorArea::Unsaved askToSaveChanges();

    EditorArea* area_ = nullptr;
    Document* document_ = nullptr;
    class TextTools* textTools_ = nullptr;
    DocumentEditor* RichEdit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    class PaletteStyle* paletteStyle_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QColorDialog* colorDialog_ = nullptr;
    QColor lastChosenColour_ = Qt::black;  // the colour dialog opens on it
    bool templateRefusalShown_ = false;
};
