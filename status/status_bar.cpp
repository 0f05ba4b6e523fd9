/*
 * Shows a document's encoding, declared charset, line-break style and caret place in the status
 * bar, and lets the user change the first three. Control runs in a circle: a menu entry or window
 * command changes the document, the document signals formatChanged or textReplaced, and refresh()
 * brings labels and check marks into line with it. The handlers therefore leave the widgets alone,
 * except where convert() stops short and has to put a check mark back. Caret moves and edits near
 * the start of the text update only the item they concern.
 */
#include "status/status_bar.h"

#include "editor/document.h"
#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "insert/message_box.h"
#include "rules/charset_declaration.h"
#include "rules/unencodable_characters.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <iterator>

namespace {

// The prescan reads 1024 bytes, and no character is shorter than a byte.
constexpr int DeclarationReach = 1024;

struct EncodingChoice {
    TextEncoding encoding;
    bool byteOrderMark;
    const char* command;  // the window commands' names end in this
};

// Each row becomes an entry in both submenus and a ConvertTo command, in this order. refresh()
// finds the entry to check by its text, so no two rows may read alike.
const EncodingChoice encodingChoices[] = {
    {TextEncoding::ShiftJis, false, "ShiftJis"}, {TextEncoding::EucJp, false, "EucJp"},
    {TextEncoding::Iso2022Jp, false, "Iso2022Jp"}, {TextEncoding::Utf8, false, "Utf8"},
    {TextEncoding::Utf8, true, "Utf8Bom"},
};

// The two arrays go together by index, and the loop in buildLineBreakMenu() takes its bound from
// the first. LineBreak::Mixed can be shown but not chosen.
const LineBreak lineBreakChoices[] = {LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr};
const char* const lineBreakCommands[] = {"LineBreakCrLf", "LineBreakLf", "LineBreakCr"};

QToolButton* menuButton(const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

// A surrogate pair is one character.
int columnOf(const QTextCursor& cursor)
{
    // Counted in UTF-16 units. In a line of "a", an emoji stored as a surrogate pair and "b", a
    // caret before "b" stands at 3; one pair is found at i = 2, which gives column 3 - 1 + 1 = 3.
    const int inBlock = cursor.positionInBlock();
    const QString line = cursor.block().text();
    int pairs = 0;
    for (int i = 1; i < inBlock && i < line.size(); ++i)
        pairs += line[i].isLowSurrogate() && line[i - 1].isHighSurrogate();
    return inBlock - pairs + 1;
}

} // namespace

// Builds only the start of the saved file. characterCount() includes the closing separator, so an
// empty document gives length 0. Each break is written out as the format saves it, since CR+LF
// takes two bytes and pushes a later declaration further from the start.
CharsetDeclaration declarationAsSaved(const QTextDocument* document, const FileFormat& format)
{
    const QString lineBreak = lineBreakCharacters(format.lineBreak);
    // Character by character: the first line may be the whole document.
    const int length = qMin(document->characterCount() - 1, DeclarationReach);
    QString head;
    head.reserve(length * 2);
    for (int i = 0; i < length; ++i) {
        const QChar c = document->characterAt(i);
        if (c == QChar::ParagraphSeparator)
            head += lineBreak;
        else
            head += c;
    }
    QStringEncoder encoder = strictEncoder(format.encoding);
    return prescanCharset(QByteArray(encoder(head)));
}

QString encodingText(TextEncoding encoding, bool byteOrderMark)
{
    if (encoding == TextEncoding::Utf8 && byteOrderMark)
        return QStringLiteral("UTF-8 (BOM)");
    return encodingName(encoding);
}

QString lineBreakText(LineBreak lineBreak)
{
    // CrLf leaves the switch for the return below. There is no default, so a compiler can warn
    // about a new style without a case.
    switch (lineBreak) {
    case LineBreak::Lf: return QStringLiteral("LF");
    case LineBreak::Cr: return QStringLiteral("CR");
    case LineBreak::Mixed: return QStringLiteral("混在");
    case LineBreak::CrLf: break;
    }
    return QStringLiteral("CR+LF");
}

QString positionText(int line, int column)
{
    return QStringLiteral("行 %1, 列 %2").arg(line).arg(column);
}

QString declarationNote(const QString& declared, const QString& saved)
{
    return QStringLiteral("文書の charset 宣言 (%1) が、保存する文字コード (%2) と違います。").arg(declared, saved);
}

// The order matters: the buttons must exist before menus are built on them, and the action groups
// and the fix action before the first refresh(), which writes to them. Items with higher numbers
// stand further right.
DocumentStatus::DocumentStatus(EditorArea* area)
    : QObject(area)
    , area_(area)
    , document_(area->document())
{
    setObjectName(QStringLiteral("DocumentStatus"));
    position_ = new QLabel(area);
    position_->setObjectName(QStringLiteral("StatusPosition"));
    lineBreak_ = menuButton("StatusLineBreak", area);
    declaration_ = menuButton("StatusDeclaration", area);
    encoding_ = menuButton("StatusEncoding", area);
    area->addStatusItem(position_, 100);
    area->addStatusItem(lineBreak_, 110);
    area->addStatusItem(declaration_, 120);
    area->addStatusItem(encoding_, 130);
    buildEncodingMenu();
    buildLineBreakMenu();
    // Has no text yet; refresh() fills in the encoding. The window command and the menu entry are
    // one QAction, so both change together.
    fixDeclaration_ = area->addCommand(QStringLiteral("FixDeclaration"), QString(), QKeySequence());
    connect(fixDeclaration_, &QAction::triggered, this, &DocumentStatus::fixDeclaration);
    auto* declarationMenu = new QMenu(declaration_);
    declarationMenu->setObjectName(QStringLiteral("StatusDeclarationMenu"));
    declarationMenu->addAction(fixDeclaration_);
    declaration_->setMenu(declarationMenu);

    connect(area->editor(), &QPlainTextEdit::cursorPositionChanged, this, &DocumentStatus::showPosition);
    // `position` is where the change begins. One that begins at 5000 cannot alter what the prescan
    // sees and is skipped; a deletion from 10 to 3000 begins within reach and is looked at.
    connect(document_->textDocument(), &QTextDocument::contentsChange, this, [this](int position, int, int) {
        if (position < DeclarationReach)
            showDeclaration();
    });
    connect(document_, &Document::formatChanged, this, &DocumentStatus::refresh);
    connect(document_, &Document::textReplaced, this, &DocumentStatus::refresh);
    refresh();
}

void DocumentStatus::buildEncodingMenu()
{
    auto* menu = new QMenu(encoding_);
    menu->setObjectName(QStringLiteral("StatusEncodingMenu"));
    reopenMenu_ = menu->addMenu(QStringLiteral("開き直す"));
    reopenMenu_->setObjectName(QStringLiteral("StatusReopenMenu"));
    QMenu* convertMenu = menu->addMenu(QStringLiteral("変換"));
    convertMenu->setObjectName(QStringLiteral("StatusConvertMenu"));
    convertGroup_ = new QActionGroup(this);
    for (const EncodingChoice& choice : encodingChoices) {
        const QString text = encodingText(choice.encoding, choice.byteOrderMark);
        // A mark is read as the file has it, so both UTF-8 entries read alike.
        connect(reopenMenu_->addAction(text), &QAction::triggered, this, [this, choice] { reopen(choice.encoding); });
        QAction* conversion = convertMenu->addAction(text);
        conversion->setCheckable(true);
        convertGroup_->addAction(conversion);
        connect(conversion, &QAction::triggered, this, [this, choice] { convert(choice.encoding, choice.byteOrderMark); });
        // The same as window commands, for the command palette.
        const QString command = QLatin1String(choice.command);
        // reopen() takes no mark, so ReopenAsUtf8 serves both UTF-8 rows: four ReopenAs commands
        // stand beside five ConvertTo ones.
        if (!choice.byteOrderMark) {
            QAction* reopening = area_->addCommand(QStringLiteral("ReopenAs") + command,
                                                   QStringLiteral("%1 で開き直す").arg(text), {});
            reopening->setEnabled(!document_->path().isEmpty());
            connect(document_, &Document::pathChanged, reopening,
                    [reopening](const QString& path) { reopening->setEnabled(!path.isEmpty()); });
            connect(reopening, &QAction::triggered, this, [this, choice] { reopen(choice.encoding); });
        }
        connect(area_->addCommand(QStringLiteral("ConvertTo") + command,
                                  QStringLiteral("文字コードを %1 に変換").arg(text), {}),
                &QAction::triggered, this, [this, choice] { convert(choice.encoding, choice.byteOrderMark); });
    }
    // Only a document with a file can be read again.
    connect(menu, &QMenu::aboutToShow, this, [this] { reopenMenu_->setEnabled(!document_->path().isEmpty()); });
    encoding_->setMenu(menu);
}

void DocumentStatus::buildLineBreakMenu()
{
    auto* menu = new QMenu(lineBreak_);
    menu->setObjectName(QStringLiteral("StatusLineBreakMenu"));
    lineBreakGroup_ = new QActionGroup(this);
    for (int i = 0; i < int(std::size(lineBreakChoices)); ++i) {
        const LineBreak choice = lineBreakChoices[i];
        QAction* action = menu->addAction(lineBreakText(choice));
        action->setCheckable(true);
        lineBreakGroup_->addAction(action);
        connect(action, &QAction::triggered, this, [this, choice] { changeLineBreak(choice); });
        connect(area_->addCommand(QLatin1String(lineBreakCommands[i]),
                                  QStringLiteral("改行を %1 に変換").arg(lineBreakText(choice)), {}),
                &QAction::triggered, this, [this, choice] { changeLineBreak(choice); });
    }
    lineBreak_->setMenu(menu);
}

void DocumentStatus::refresh()
{
    const FileFormat format = document_->format();
    const QString encoding = encodingText(format.encoding, format.byteOrderMark);
    encoding_->setText(encoding);
    // setChecked() does not emit triggered, so marking the entry starts no conversion.
    for (QAction* action : convertGroup_->actions())
        action->setChecked(action->text() == encoding);
    // Uses encodingName(), not encodingText(): a charset declaration cannot name a byte order
    // mark.
    fixDeclaration_->setText(QStringLiteral("宣言を %1 に直す").arg(encodingName(format.encoding)));
    lineBreak_->setText(lineBreakText(format.lineBreak));
    // Mixed breaks match no entry, so none stays checked.
    for (QAction* action : lineBreakGroup_->actions())
        action->setChecked(action->text() == lineBreak_->text());
    showDeclaration();
    showPosition();
}

void DocumentStatus::showPosition()
{
    const QTextCursor cursor = area_->editor()->textCursor();
    position_->setText(positionText(cursor.blockNumber() + 1, columnOf(cursor)));
}

void DocumentStatus::showDeclaration()
{
    const FileFormat format = document_->format();
    const CharsetDeclaration declared = declarationAsSaved(document_->textDocument(), format);
    const QString saved = encodingName(format.encoding);
    // Hidden both when nothing is declared and when the names agree. A byte order mark plays no
    // part, because `saved` is the bare encoding name.
    const bool differs = declared.found() && declared.name != saved;
    declaration_->setVisible(differs);
    if (!differs)
        return;
    declaration_->setText(QStringLiteral("宣言は %1").arg(declared.name));
    declaration_->setToolTip(declarationNote(declared.name, saved));
}

void DocumentStatus::reopen(TextEncoding encoding)
{
    const QString path = document_->path();
    if (path.isEmpty())
        return;
    if (document_->isModified()
        && !showMessage(area_->window(), QStringLiteral("ファイルが変更されています。\n変更を破棄して開き直しますか？"),
                        Caption::Confirm, MessageButtons::OkCancel)) {
        return;
    }
    const ReadResult read = document_->load(path, encoding);
    if (!read.ok())
        showMessage(area_->window(), read.error, Caption::ReadError);
}

// The text stays; what changes is the file the next save writes, so the
// document counts as changed.
void DocumentStatus::convert(TextEncoding encoding, bool byteOrderMark)
{
    FileFormat format = document_->format();
    // Taken before `format` is overwritten. Only another encoding can lose characters, so adding
    // or dropping the mark in UTF-8 skips the check.
    const bool newEncoding = format.encoding != encoding;
    format.encoding = encoding;
    format.byteOrderMark = byteOrderMark;
    if (newEncoding && referencesAnswer_) {
        // Said before the conversion, not at the next save.
        const QString text = document_->plainText();
        EncodingCheck check(encoding);
        const qsizetype index = firstUnencodable(text, &check);
        if (index >= 0) {
            const QString warning = unencodableCharacterText(text, index, encoding)
                + QStringLiteral("\n変換すると保存できません。");
            // Here `format` is only a wish: the answer function gets it and does the rest, and
            // whichever button is chosen this path does not reach setFormat() below.
            if (askWithAnswer(area_->window(), warning, Caption::Confirm, QStringLiteral("文字参照にして保存")))
                referencesAnswer_(format);
            refresh();  // the checked entry stays that of the format in force
            return;
        }
    }
    document_->setFormat(format);
}

// Needs no check like that in convert(), because CR and LF exist in each encoding offered.
void DocumentStatus::changeLineBreak(LineBreak lineBreak)
{
    FileFormat format = document_->format();
    format.lineBreak = lineBreak;
    document_->setFormat(format);
}

// The value of each declaration is replaced in place; the rest of the tag
// stays as it was written.
void DocumentStatus::fixDeclaration()
{
    // The ranges found in this string are used below as cursor positions, which holds only while
    // plainText() and the document both count a line break as one character.
    const QString text = document_->plainText();
    const QList<TextRange> found = charsetDeclarationValues(text);
    if (found.isEmpty()) {
        showMessage(area_->window(), QStringLiteral("文字コードの宣言がありません。"), Caption::Confirm);
        return;
    }
    const QString name = encodingName(document_->format().encoding);
    QList<TextRange> values;
    for (const TextRange& value : found) {
        // The comparison is exact, so a declaration of "shift_jis" is still rewritten to
        // "Shift_JIS". Names already right are left out, and when all are, no undo step is made.
        if (QStringView(text).sliced(value.start, value.length) != name)
            values.append(value);
    }
    if (values.isEmpty())
        return;
    // May be negative: two values of "Shift_JIS" changed to "UTF-8" give 2 × (5 - 9) = -8.
    qint64 grows = 0;
    for (const TextRange& value : values)
        grows += name.size() - value.length;
    // Tested on the sum before the first edit, so the declarations are changed all together or not
    // at all.
    if (area_->editor()->length() + grows > MaxDocumentLength) {
        showTooLongMessage(area_->window());
        return;
    }
    QTextCursor edit(document_->textDocument());
    edit.beginEditBlock();
    // From the last, so the earlier places stay where they were.
    for (auto value = values.crbegin(); value != values.crend(); ++value) {
        edit.setPosition(int(value->start));
        edit.setPosition(int(value->start + value->length), QTextCursor::KeepAnchor);
        edit.insertText(name);
    }
    area_->editor()->closeUndoStep();
    edit.endEditBlock();
}
