#pragma once
#include <QColor>
#include <QMainWindow>

#include "app/document_file.h"

class DocumentEditor;
class QAbstractButton;
class QAction;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

// The main window: the palette of tag buttons above the editor pane, the
// menus and the document (text, path in the caption, modified flag).
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // Builds the window and loads the first document: the file named by
    // `documentArgument`, else the template, else the built-in start text.
    explicit TForm1(const QString& documentArgument, QWidget* parent = nullptr);
    ~TForm1() override;

    // --- the document --------------------------------------------------
    QString DocumentPath() const;
    void setDocumentPath(const QString& path);
    bool Modified() const;
    void setModified(bool modified);
    // The selected text, its line breaks given as CR LF.
    QString SelText() const;
    // The one way generated text enters the editor: replaces the selection
    // as one undo step, leaves the caret behind it, marks the document
    // modified and never touches the clipboard. Refused with a message when
    // the document would grow past its limit; returns whether it went in.
    bool InsertSnippet(const QString& snippet);
    DocumentEditor* editor() const { return RichEdit1; }
    const FileFormat& documentFormat() const { return documentFormat_; }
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

    // --- wrapping and single tags ---------------------------------------
    void ToolButtonChar1Click(QObject* Sender);
    void ToolButtonSent2Click(QObject* Sender);
    void ToolButtonSent6Click(QObject* Sender);
    void ToolButtonTable2Click(QObject* Sender);

    // --- option and colour check boxes ------------------------------------
    void CheckBoxBody2Click(QObject* Sender);
    void CheckBoxFont2Click(QObject* Sender);

    // --- body tab --------------------------------------------------------
    void ToolButtonBody1Click(QObject* Sender);
    void CheckBoxBody1Click(QObject* Sender);

    // --- character tab: font --------------------------------------------
    void ToolButtonChar11Click(QObject* Sender);
    void CheckBoxFont1Click(QObject* Sender);
    void CheckBoxFont3Click(QObject* Sender);
    void ButtonFont3Click(QObject* Sender);

    // --- link and image tab ----------------------------------------------
    void ToolButtonLink1Click(QObject* Sender);
    void ToolButtonLink2Click(QObject* Sender);
    void CheckBoxLink1Click(QObject* Sender);
    void CheckBoxLink2Click(QObject* Sender);
    // How the path chooser ended: with a path text (possibly empty), cancelled,
    // or stopped by an error, after which the calling command does nothing more.
    enum class PathOutcome { Chosen, Cancelled, Stopped };
    struct PathChoice {
        PathOutcome outcome = PathOutcome::Cancelled;
        QString path;
    };
    // A path typed by hand, or a picked file relative to the document; asks
    // for the document to be saved first when it has no path.
    PathChoice ChoosePath();

    // --- text structure tab ----------------------------------------------
    void ComboBoxSent1Change(QObject* Sender);
    void ToolButtonSent1Click(QObject* Sender);
    void ToolButtonSent5Click(QObject* Sender);
    void ToolButtonSent7Click(QObject* Sender);
    void CheckBoxSent1Click(QObject* Sender);
    void CheckBoxSent5Click(QObject* Sender);
    void CheckBoxSent7Click(QObject* Sender);
    void CheckBoxSent7_1Click(QObject* Sender);
    void CheckBoxSent7_2Click(QObject* Sender);

    // --- table tab ---------------------------------------------------------
    void ToolButtonTable1Click(QObject* Sender);
    void CheckBoxTable1_2Click(QObject* Sender);

    // --- list tab ------------------------------------------------------------
    void ToolButtonList1Click(QObject* Sender);
    void ToolButtonList6Click(QObject* Sender);

    // --- form and frame tabs ---------------------------------------------
    void ToolButtonForm1Click(QObject* Sender);
    void ToolButtonFram1Click(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TForm1::*)(QObject*);
    // Runs `handler` with the control as Sender: on a click, or on every
    // change of a check box's state (program changes included).
    void onClick(QAbstractButton* control, Handler handler);
    void onStateChange(QCheckBox* box, Handler handler);

    void buildMenus();
    void buildPalette();
    void loadStartDocument(const QString& documentArgument);
    void setDocument(const QString& text, const FileFormat& format);
    // The template file read whole; CannotOpen where it is missing or does
    // not open, which is never reported.
    ReadResult readTemplate() const;
    // Whether a template that could not be used is to be reported now.
    bool shouldReportTemplate(const ReadResult& read);
    // Save steps that report whether the document reached the disk.
    bool writeDocument(const QString& path);
    bool saveDocument();
    bool saveDocumentAs();
    // The change prompt; false when the command must stop to keep the text.
    bool askToSaveChanges();

    // One function per palette tab fills its tool bar (palettes/*_tab.cpp).
    void buildBodyTab(QToolBar* bar);
    void buildCharTab(QToolBar* bar);
    void buildLinkTab(QToolBar* bar);
    void buildSentTab(QToolBar* bar);
    void buildTableTab(QToolBar* bar);
    void buildListTab(QToolBar* bar);
    void buildFormTab(QToolBar* bar);
    void buildFramTab(QToolBar* bar);

    DocumentEditor* RichEdit1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    class PaletteStyle* paletteStyle_ = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QColorDialog* colorDialog_ = nullptr;
    FileFormat documentFormat_;
    QColor lastChosenColour_ = Qt::black;  // the colour dialog opens on it
    bool templateRefusalShown_ = false;

    // --- controls of the body tab ---
    QCheckBox* CheckBoxBody1 = nullptr;
    QLineEdit* EditBody1 = nullptr;
    class ColourCheckBox* CheckBoxBody2 = nullptr;
    class ColourCheckBox* CheckBoxBody3 = nullptr;
    class ColourCheckBox* CheckBoxBody4 = nullptr;
    class ColourCheckBox* CheckBoxBody5 = nullptr;
    class ColourCheckBox* CheckBoxBody6 = nullptr;
    QCheckBox* CheckBoxBody7 = nullptr;

    // --- controls of the character tab ---
    QToolButton* ToolButtonChar11 = nullptr;
    QCheckBox* CheckBoxFont1 = nullptr;
    QComboBox* ComboBoxFont1 = nullptr;
    QCheckBox* CheckBoxFont2 = nullptr;  // a ColourCheckBox
    QCheckBox* CheckBoxFont3 = nullptr;
    QComboBox* ComboBoxFont3 = nullptr;
    QPushButton* ButtonFont3 = nullptr;

    // --- controls of the link and image tab ---
    QCheckBox* CheckBoxLink1 = nullptr;
    QComboBox* ComboBoxLink1 = nullptr;
    QCheckBox* CheckBoxLink2 = nullptr;
    QLineEdit* EditLink2 = nullptr;

    // --- controls of the text structure tab ---
    QToolButton* ToolButtonSent1 = nullptr;
    QComboBox* ComboBoxSent1 = nullptr;
    QCheckBox* CheckBoxSent1 = nullptr;
    QComboBox* ComboBoxSent1_1 = nullptr;
    QCheckBox* CheckBoxSent5 = nullptr;
    QComboBox* ComboBoxSent5 = nullptr;
    QCheckBox* CheckBoxSent7 = nullptr;
    QComboBox* ComboBoxSent7 = nullptr;
    QCheckBox* CheckBoxSent7_1 = nullptr;
    QLineEdit* EditSent7_1 = nullptr;
    QCheckBox* CheckBoxSent7_2 = nullptr;
    QLineEdit* EditSent7_2 = nullptr;

    // --- controls of the table tab ---
    QLineEdit* EditTable1 = nullptr;
    QLineEdit* EditTable1_1 = nullptr;
    QCheckBox* CheckBoxTable1_2 = nullptr;
    QLineEdit* EditTable1_2 = nullptr;
    class ColourCheckBox* CheckBoxTable1_3 = nullptr;
    class ColourCheckBox* CheckBoxTable1_4 = nullptr;

    // --- controls of the list tab ---
    QLineEdit* EditList1 = nullptr;
    QLineEdit* EditList6 = nullptr;

    // --- controls of the form tab ---
    QLineEdit* EditForm1 = nullptr;

    // --- controls of the frame tab ---
};
