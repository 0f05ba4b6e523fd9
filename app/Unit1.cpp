/*
 * Builds the main window and holds what its parts share: the editor area, the document, the popup
 * menu, the palette pages and the file and colour dialogs. The path, the modified flag and the
 * format live in the Document; the accessors here only forward to it, and the caption follows its
 * pathChanged signal. Construction runs in a fixed order: editor area, built-in start text, menus,
 * palette, features, start document. Later steps use the pointers and action names that earlier
 * ones set.
 */
#include "app/Unit1.h"

#include "app/form_font.h"
#include "app/forms.h"
#include "app/page_scroller.h"
#include "app/palette_style.h"
#include "app/start_document.h"
#include "check/check_pane.h"
#include "colouring/html_highlighter.h"
#include "comforts/editing_comforts.h"
#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/find.h"
#include "insert/message_box.h"
#include "palettes/body_tab.h"
#include "palettes/char_tab.h"
#include "palettes/form_tab.h"
#include "palettes/fram_tab.h"
#include "palettes/link_tab.h"
#include "palettes/list_tab.h"
#include "palettes/sent_tab.h"
#include "palettes/table_tab.h"
#include "preview/preview_pane.h"
#include "safeguards/discard_undo.h"
#include "safeguards/file_watch.h"
#include "safeguards/read_notice.h"
#include "safeguards/recovery.h"
#include "status/status_bar.h"
#include "texttools/text_tools.h"
#include "typing/command_palette.h"
#include "typing/end_tag_completion.h"
#include "typing/matching_tag.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Takes a plain QWidget so that one helper serves menus, the popup and the menu bar itself. The
// action belongs to `owner`, not to the menu: addFileShortcuts() looks the items up by object name
// among the window's direct children, so another owner or name would leave a shortcut without its
// item.
QAction* addMenuItem(QWidget* menu, QObject* owner, const char* name, const QString& caption)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    return action;
}

} // namespace

// The menus need RichEdit1 for the context menu, and addFeatures() needs the menu bar, PopupMenu1
// and PageControl1 for the command palette, so the order of the calls at the end matters.
TForm1::TForm1(const QString& documentArgument, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    resize(700, 500);
    move(190, 105);  // the frame's corner, as for the other forms
    setFont(formFont(12));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* coolBar = new QFrame(central);
    coolBar->setObjectName(QStringLiteral("CoolBar1"));
    coolBar->setFixedHeight(CoolBarHeight);
    auto* coolLayout = new QVBoxLayout(coolBar);
    // Half the spare height goes above the pages and half below. Integer division drops an odd
    // pixel: 11 spare pixels give 5 on each side.
    const int band = (CoolBarHeight - PageControlHeight) / 2;
    coolLayout->setContentsMargins(2, band, 2, band);
    PageControl1 = new QTabWidget(coolBar);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setFixedHeight(PageControlHeight);
    paletteStyle_ = new PaletteStyle(this);
    // A style set on a widget does not reach its children, so the tab bar inside the QTabWidget
    // gets it directly. setStyle() takes no ownership; the one style object is shared with the
    // palette tabs and must outlive them all.
    for (QTabBar* tabs : PageControl1->findChildren<QTabBar*>())
        tabs->setStyle(paletteStyle_);
    coolLayout->addWidget(PageControl1);
    layout->addWidget(coolBar);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(status);
    area_ = new EditorArea(status, central);
    layout->addWidget(area_, 1);
    setCentralWidget(central);
    document_ = area_->document();
    // New, Open and closing call settleUnsavedChanges() on the area and do not prompt themselves.
    // The answer given here is Kept when nothing was modified or the save succeeded, Discarded
    // when the user declines to save, and Stop when the save did not happen or the prompt was
    // dismissed.
    area_->setUnsavedChangesPrompt([this] { return askToSaveChanges(); });
    // The caption shows the path; the path has no other home than the document.
    setWindowTitle(CaptionPrefix);
    // Connected before any document is put in, so the path of the start document reaches the
    // caption too: "a.html" shows as "pelto   -   a.html".
    connect(document_, &Document::pathChanged, this,
            [this](const QString& path) { setWindowTitle(CaptionPrefix + path); });

    RichEdit1 = area_->editor();
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFont(formFont(16));
    RichEdit1->setToolTip(QStringLiteral("font viewer の 起動"));
    // The built-in text goes in first as the fallback. loadStartDocument() replaces it only when a
    // file or the template could be read.
    document_->newDocument(DefaultDocument(), FileFormat());

    buildMenus();
    buildPalette();
    addFeatures();
    loadStartDocument(documentArgument);
    RichEdit1->setFocus();
}

// The features beyond the window itself; each takes its place in the editor area.
void TForm1::addFeatures()
{
    new HtmlHighlighter(RichEdit1);  // owned by the editor's document
    auto* status = new DocumentStatus(area_);
    new PreviewPane(area_);
    new CheckPane(area_);
    new FileWatch(area_);
    (new Recovery(area_))->offerLeftCopiesLater();
    new DiscardUndo(area_);
    new ReadNotice(area_);
    new Find(area_);
    // Kept in a member because writeChecked() needs it whenever a save of the document meets a
    // character that its encoding cannot hold.
    textTools_ = new TextTools(area_);
    status->setReferencesAnswer([this](const FileFormat& format) {
        if (!textTools_->referenceUnencodable(format.encoding))
            return;
        // save() is given no format, so the new one must be on the document before saveDocument()
        // runs.
        document_->setFormat(format);
        saveDocument();
    });
    new EndTagCompletion(RichEdit1);
    new MatchingTag(area_);
    new EditingComforts(area_);
    // Looks up New1, Open1, Save2, Save1 and Exit1 by name, so buildMenus() must have run.
    addFileShortcuts();
    new CommandPalette(area_, menuBar(), PopupMenu1, PageControl1);
}

TForm1::~TForm1() = default;

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("File1"));
    connect(addMenuItem(file, this, "New1", QStringLiteral("新規作成(&N)")), &QAction::triggered,
            this, [this] { New1Click(sender()); });
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    connect(addMenuItem(file, this, "Open1", QStringLiteral("開く(&O)")), &QAction::triggered,
            this, [this] { Open1Click(sender()); });
    // Mind the names: Save2 writes to the current path and Save1 asks for a new one.
    // addFileShortcuts() relies on the same pairing, Ctrl+S for Save2 and Ctrl+Shift+S for Save1.
    connect(addMenuItem(file, this, "Save2", QStringLiteral("上書き保存(&S)")), &QAction::triggered,
            this, [this] { Save2Click(sender()); });
    connect(addMenuItem(file, this, "Save1", QStringLiteral("名前を付けて保存(&A)")),
            &QAction::triggered, this, [this] { Save1Click(sender()); });
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    // Exit1Click() calls close(), which arrives in closeEvent(), so this item and the window's
    // close button share one prompt.
    connect(addMenuItem(file, this, "Exit1", QStringLiteral("終了(&X)")), &QAction::triggered,
            this, [this] { Exit1Click(sender()); });

    auto* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("Help1"));
    connect(addMenuItem(help, this, "About1", QStringLiteral("バージョン情報(&A)")),
            &QAction::triggered, this, [this] { About1Click(sender()); });

    // Sits on the bar itself as a divider; disabled so that the dashes cannot be chosen.
    addMenuItem(bar, this, "N3", QStringLiteral("----------"))->setEnabled(false);
    // A bare entry on the bar: it acts at once, no menu opens.
    connect(addMenuItem(bar, this, "Undo2", QStringLiteral("元に戻す")), &QAction::triggered,
            this, [this] { Undo1Click(sender()); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    connect(addMenuItem(PopupMenu1, this, "Undo1", QStringLiteral("元に戻す")),
            &QAction::triggered, this, [this] { Undo1Click(sender()); });
    connect(addMenuItem(PopupMenu1, this, "Cut1", QStringLiteral("切り取り")),
            &QAction::triggered, this, [this] { Cut1Click(sender()); });
    connect(addMenuItem(PopupMenu1, this, "Copy1", QStringLiteral("コピー")),
            &QAction::triggered, this, [this] { Copy1Click(sender()); });
    connect(addMenuItem(PopupMenu1, this, "Paste1", QStringLiteral("貼り付け")),
            &QAction::triggered, this, [this] { Paste1Click(sender()); });
    // With this policy the editor emits a signal in place of opening its standard menu. For a
    // scroll area the position comes in viewport coordinates, so it is mapped through viewport()
    // and not through the editor.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(pos));
    });
}

// Builds one page per table row: sheet, scroller, then the tab inside the scroller.
void TForm1::buildPalette()
{
    // The dialogs are made after the main window, so the tabs ask for them
    // at each use.
    struct Page {
        // `sheet` and `scroller` are object names. `make` is a function because the tab's parent,
        // the scroller, does not exist until the loop reaches the row.
        const char* sheet;
        QString caption;
        const char* scroller;
        std::function<PaletteTab*(QWidget*)> make;
    };
    // The row order is the tab order, and two places below count on it: the arrow size of the
    // first three pages and the page selected at the start. A row inserted at the front shifts
    // both.
    const Page pages[] = {
        {"TabSheetBody", QStringLiteral("BODY"), "PageScrollerBody",
         [this](QWidget* parent) { return new BodyTab(*this, parent); }},
        {"TabSheetChar", QStringLiteral("文字系"), "PageScrollerFont",
         [this](QWidget* parent) { return new CharTab(*this, [] { return Formkerno; }, parent); }},
        {"TabSheetLink", QStringLiteral("リンク、イメージ系"), "PageScrollerLink",
         [this](QWidget* parent) { return new LinkTab(*this, parent); }},
        {"TabSheetSent", QStringLiteral("文章構成系"), "PageScrollerSent",
         [this](QWidget* parent) { return new SentTab(*this, parent); }},
        {"TabSheetTable", QStringLiteral("テーブル"), "PageScrollerTable",
         [this](QWidget* parent) { return new TableTab(*this, parent); }},
        {"TabSheetList", QStringLiteral("リスト"), "PageScrollerList",
         [this](QWidget* parent) { return new ListTab(*this, parent); }},
        {"TabSheetForm", QStringLiteral("フォーム"), "PageScrollerForm",
         [this](QWidget* parent) { return new FormTab(*this, [] { return FormForm; }, parent); }},
        {"TabSheetFram", QStringLiteral("フレーム"), "PageScrollerFram",
         [this](QWidget* parent) { return new FramTab(*this, [] { return FormFram; }, parent); }},
    };
    for (const Page& page : pages) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QLatin1String(page.sheet));
        auto* sheetLayout = new QVBoxLayout(sheet);
        sheetLayout->setContentsMargins(0, 0, 0, 0);

        auto* scroller = new PageScroller(sheet);
        scroller->setObjectName(QLatin1String(page.scroller));
        // addTab() comes at the end of the loop body, so count() is the number of pages already
        // finished: 0, 1 and 2 for BODY to the link page, while the fourth sees 3 and keeps the
        // default size.
        if (PageControl1->count() < 3)
            scroller->setButtonSize(16);  // the first three pages' arrows

        PaletteTab* bar = page.make(scroller);
        bar->setStyle(paletteStyle_);
        bar->setFixedHeight(PaletteToolBarHeight);
        // The bar gets the full width its buttons ask for, whatever the window's width. Its height
        // must be settled by now, since the scroller copies it below.
        bar->resize(bar->sizeHint().width(), PaletteToolBarHeight);
        scroller->setWidget(bar);
        scroller->setFixedHeight(bar->height());
        sheetLayout->addWidget(scroller);
        PageControl1->addTab(sheet, page.caption);
    }
    PageControl1->setCurrentIndex(1);  // the character tags
}

// The template is tried only when no argument was given; an argument that cannot be loaded does
// not lead to it.
void TForm1::loadStartDocument(const QString& documentArgument)
{
    QString refused;
    if (!documentArgument.isEmpty()) {
        // A missing file gives a default ReadResult, whose status is CannotOpen, so it takes the
        // same branch as a file that does not open.
        const ReadResult read = QFileInfo::exists(documentArgument) ? document_->load(documentArgument) : ReadResult();
        // Never keep the path of a file we could not take whole: a later
        // save would overwrite it with the start text. A file that does not
        // open at all is passed over like a missing one.
        if (read.status == ReadStatus::CannotOpen)
            document_->setUnreadPath(documentArgument, read);
        else if (!read.ok())
            refused = read.error;
    } else {
        const ReadResult read = readTemplate();
        // Only text and format are passed on, not the template's path, so a save is not directed
        // at the template.
        if (read.ok())
            document_->newDocument(read.text, read.format);
        else if (shouldReportTemplate(read))
            refused = read.error;
    }
    // The lambda copies `refused`, because this function has returned by the time it runs. With
    // the window as context object, the call is dropped if the window goes first.
    if (!refused.isEmpty()) {
        // Shown once the event loop runs, over the window.
        QTimer::singleShot(0, this, [this, refused] {
            showMessage(this, refused, Caption::ReadError);
        });
    }
}

// Reads the disk at each call, so an edited template counts from the next New on.
ReadResult TForm1::readTemplate() const
{
    const QString path = TemplateFile();
    if (!QFileInfo::exists(path))
        return ReadResult();  // CannotOpen, as for a file that does not open
    return readDocumentFile(path);
}

// Asking has an effect: the first true uses up the single report, so a caller that gets it must
// show the message. Startup and New share the flag; a refusal told at startup stays quiet at New.
// A CannotOpen does not use it up. Call it only with a failed read, since a good one would count
// as a refusal.
bool TForm1::shouldReportTemplate(const ReadResult& read)
{
    // A template that is missing or does not open is no error; one whose
    // content is refused is told once, not at every new document.
    if (read.status == ReadStatus::CannotOpen || templateRefusalShown_)
        return false;
    templateRefusalShown_ = true;
    return true;
}

QString TForm1::DocumentPath() const
{
    return document_->path();
}

// The caption is not set here; it follows through pathChanged.
void TForm1::setDocumentPath(const QString& path)
{
    document_->setPath(path);
}

// askToSaveChanges() goes by this: while it is false, no prompt appears.
bool TForm1::Modified() const
{
    return document_->isModified();
}

void TForm1::setModified(bool modified)
{
    document_->setModified(modified);
}

FileFormat TForm1::documentFormat() const
{
    return document_->format();
}

QFileDialog* TForm1::OpenDialog1()
{
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this);
        openDialog_->setObjectName(QStringLiteral("OpenDialog1"));
        // presetDialog() clears the file views and the name field by looking up child widgets,
        // which exist only in Qt's own dialog and not in a native one.
        openDialog_->setOption(QFileDialog::DontUseNativeDialog);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        // A typed name that does not exist is fine: ".html" may be added to it.
        openDialog_->setFileMode(QFileDialog::AnyFile);
        openDialog_->setNameFilters({QStringLiteral("HTMLファイル(*.htm ; *.html)"),
                                     QStringLiteral("*.htm"), QStringLiteral("*.html")});
        openDialog_->setSizeGripEnabled(true);
    }
    return openDialog_;
}

// Serves both saveDocumentAs() and saveNewFile(). The second presets nothing, so it opens on
// whatever the first left in the dialog.
QFileDialog* TForm1::SaveDialog1()
{
    if (!saveDialog_) {
        saveDialog_ = new QFileDialog(this);
        saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
        saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
        saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
        saveDialog_->setFileMode(QFileDialog::AnyFile);
        saveDialog_->setNameFilters({QStringLiteral("HTMLファイル(*.htm ; *.html)"),
                                     QStringLiteral("全てのファイル (*)"),
                                     QStringLiteral("*.html"), QStringLiteral("*.htm")});
        saveDialog_->setSizeGripEnabled(true);
    }
    return saveDialog_;
}

QColorDialog* TForm1::ColorDialog1()
{
    if (!colorDialog_) {
        colorDialog_ = new QColorDialog(Qt::black, this);
        colorDialog_->setObjectName(QStringLiteral("ColorDialog1"));
        colorDialog_->setOption(QColorDialog::DontUseNativeDialog);
    }
    return colorDialog_;
}

std::optional<QColor> TForm1::chooseColour()
{
    QColorDialog* dialog = ColorDialog1();
    // Set at each use, because the kept dialog would otherwise open on a colour that was picked
    // and then cancelled. After red is accepted and blue cancelled, it opens on red again.
    dialog->setCurrentColor(lastChosenColour_);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    // Reached only after OK, so a cancelled dialog leaves the remembered colour alone.
    lastChosenColour_ = dialog->selectedColor();
    return lastChosenColour_;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // FormClose() may prompt and save. When it returns false, ignoring the event keeps the window
    // open with its document.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}
