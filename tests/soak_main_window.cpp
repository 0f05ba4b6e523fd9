// A long seeded run over the real main window: palette buttons on every tab,
// option and colour boxes, fields, lists, selections, typing (Japanese too),
// undo, paste, saving and every dialog answered as a user might; and every
// feature beside the editor, by its keys and buttons: the find bar, go to
// line, the folder search, the check pane, "</" completion, the tag jumps,
// the command palette and the text tools, the preview, reopen and convert,
// the change bar and the recovery bar. After each step the document must be
// within its limit, the clipboard untouched and no dialog left open; each
// palette insertion must replace just the selection and go away again with
// one undo, and so must a replace-all, a text tool or a conversion's
// references; a save reads back as the text; no pane shows what it found
// for an older text.
//
//   PELTO_SOAK_STEPS  steps to run (20000)
//   PELTO_SOAK_SEED   the seed; printed at the start, so a failing run repeats
//   PELTO_SOAK_LOG    a folder for a replay log that survives a crash: steps.log
//                     gets a line per step as it starts (caret, selection,
//                     wrap width, lines in view) and one per action before it
//                     runs (what it does, typed text with its code points),
//                     document.txt the text before the step
#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"
#include "app/forms.h"
#include "builders/Unit5.h"
#include "builders/Unit6.h"
#include "insert/Unit4.h"
#include "palettes/Unit3.h"
#include "support/check_box_input.h"
#include "common/files.h"
#include "support/modal.h"
#include "support/path_chooser.h"
#include "support/status_menu.h"
#include "check/check_pane.h"
#include "check/html_check.h"
#include "editor/document.h"
#include "find/goto_line.h"
#include "preview/preview_browser.h"
#include "preview/preview_pane.h"
#include "rules/preview_page.h"
#include "rules/recovery_copy.h"
#include "rules/text_search.h"
#include "safeguards/recovery.h"
#include "status/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <random>

namespace {

using Rng = std::mt19937;

int pick(Rng& rng, int count)
{
    return std::uniform_int_distribution<int>(0, count - 1)(rng);
}

bool chance(Rng& rng, double p)
{
    return std::bernoulli_distribution(p)(rng);
}

template <typename List>
auto oneOf(Rng& rng, const List& list)
{
    return list.at(pick(rng, int(list.size())));
}

// A dialog's control, found by its name as a user's tool would.
template <typename T>
T* part(const QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// Typed into the editor: markup, Japanese in both widths, characters
// outside the BMP, a joiner, a private-use character, some Shift_JIS lacks.
const QStringList EditorTexts = {
    QStringLiteral("a"), QStringLiteral("Hello, world"), QStringLiteral("<P>"),
    QStringLiteral("&amp;"), QStringLiteral(" "), QStringLiteral("日本語"),
    QStringLiteral("テキストを入力"), QStringLiteral("ｶﾀｶﾅ"), QStringLiteral("漢字かな交じり文。"),
    QStringLiteral("😀"), QStringLiteral("é"), QStringLiteral("①"), QStringLiteral("\"quoted\""),
    QStringLiteral("👩\u200D💻"), QStringLiteral("\uE000"),
    // A line long enough to be laid out unshaped and drawn only in view.
    QStringLiteral("<B>AV 日本語</B> ").repeated(300),
};

// Typed into palette and dialog fields: counts good and bad, sizes, names.
const QStringList FieldTexts = {
    QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("12"),
    QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("01"), QStringLiteral("abc"),
    QStringLiteral("１"), QStringLiteral("2147483648"), QStringLiteral("99999999999999999999"),
    QStringLiteral("100000"), QStringLiteral(" 3"), QStringLiteral("50%"), QStringLiteral("*"),
    QStringLiteral("1,2"), QStringLiteral("a.html"), QStringLiteral("画像"),
    QStringLiteral("<\"&'>"), QStringLiteral("😀"), QStringLiteral("名前 name"),
};

const QStringList TypedPaths = {
    QString(), QStringLiteral("a.html"), QStringLiteral("images/b.png"), QStringLiteral("../up.html"),
    QStringLiteral("日本語.html"), QStringLiteral("http://example.com/?a=1&b=2"),
    QStringLiteral("\"quoted\".gif"), QStringLiteral("C:\\win\\path.htm"),
};

const QStringList RatioLists = {
    QStringLiteral("1,1"), QStringLiteral("50%,*"), QStringLiteral("*,*,*"), QStringLiteral("100,200"),
    QString(), QStringLiteral("abc"), QStringLiteral(","), QStringLiteral("1,"), QStringLiteral("0,0"),
    QStringLiteral("99999999999,1"), QStringLiteral("１,２"), QStringLiteral("*"),
};

const QString ClipboardText = QStringLiteral("clipboard: その他のアプリ 0123");

// Searched for in the find bar and the folder search: plain text, markup,
// Japanese, a pair, patterns that match empty text, a broken pattern.
const QStringList FindPatterns = {
    QStringLiteral("a"), QStringLiteral("P"), QStringLiteral("<P>"), QStringLiteral("日本語"),
    QStringLiteral("長い"), QStringLiteral("&amp;"), QStringLiteral("😀"), QStringLiteral("line"),
    QStringLiteral("<[A-Z]+>"), QStringLiteral("\\s+"), QStringLiteral("^"), QStringLiteral("$"),
    QStringLiteral("\\b"), QStringLiteral("[ぁ-ん]+"), QStringLiteral("(long) (line)"), QStringLiteral("["),
    QStringLiteral("."), QString(),
};

const QStringList Replacements = {
    QString(), QStringLiteral("X"), QStringLiteral("置換"), QStringLiteral("<B>\\0</B>"),
    QStringLiteral("\\2 \\1"), QStringLiteral("$1"), QStringLiteral("&amp;"), QStringLiteral("😀"),
    QStringLiteral("\\n"),
};

// The text tools, as the command palette names them.
const QStringList TextToolNames = {
    QStringLiteral("全角英数字を半角に"), QStringLiteral("半角カナを全角に"), QStringLiteral("英数字を全角に"),
    QStringLiteral("& < > \" を文字参照に"), QStringLiteral("文字参照を文字に"),
    QStringLiteral("保存できない文字を文字参照に"),
};

// Commands the palette may run: none leaves the document, the file or the program.
const QStringList SafeCommands = TextToolNames + QStringList{
    QStringLiteral("行番号"), QStringLiteral("右端で折り返す"), QStringLiteral("拡大"), QStringLiteral("縮小"),
    QStringLiteral("標準の大きさ"), QStringLiteral("等幅フォント"), QStringLiteral("プレビュー"),
    QStringLiteral("HTML チェック"), QStringLiteral("対応するタグへ移動"), QStringLiteral("要素を選択"),
    QStringLiteral("検索"), QStringLiteral("置換"), QStringLiteral("次を検索"), QStringLiteral("前を検索"),
    QStringLiteral("行へ移動"), QStringLiteral("フォルダーから検索"), QStringLiteral("文字コードを UTF-8 に変換"),
    QStringLiteral("文字コードを Shift_JIS に変換"), QStringLiteral("改行を LF に変換"),
};

const QStringList EncodingEntries = {
    QStringLiteral("Shift_JIS"), QStringLiteral("EUC-JP"), QStringLiteral("ISO-2022-JP"), QStringLiteral("UTF-8"),
    QStringLiteral("UTF-8 (BOM)"),
};
const QStringList LineBreakEntries = {QStringLiteral("CR+LF"), QStringLiteral("LF"), QStringLiteral("CR")};

// The editor's text, one '\n' per line break, positions as the editor counts them.
QString documentText()
{
    QString text = Form1->editor()->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void replaceDocument(const QString& text)
{
    QTextCursor cursor(Form1->editor()->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.setPosition(0);
    Form1->editor()->setTextCursor(cursor);
}

// Typed into a line edit key by key, Japanese and pairs too.
void typeInto(QWidget* field, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, units);
        i += units - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(field, &release);
    }
}

// A field's text replaced as a user does it: all selected, then typed over.
void retype(QLineEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    typeInto(field, text);
}

// A row of a list clicked with the mouse, once scrolled into view; false
// when the list has no room to show it.
bool clickRow(QTreeWidget* list, QTreeWidgetItem* row)
{
    list->scrollToItem(row);
    const QRect place = list->visualItemRect(row);
    const QRect shown = list->viewport()->rect();
    if (!shown.contains(QPoint(shown.left() + 1, place.center().y())))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(qMin(place.left() + 8, shown.right()), place.center().y()));
    return true;
}

// A key for a window command, pressed where the user types. Shortcuts work
// in the active window; the offscreen platform has no window manager to give
// the main window back its activation once a dialog or a popup has closed,
// where the user would click on the window first.
void shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QApplication::activeWindow() != Form1) {
        Form1->activateWindow();
        if (!QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }))
            qWarning("the main window did not become active");
    }
    QTest::keyClick(Form1->editor(), key, modifiers);
}

// A position the mouse could put the caret at: never inside a surrogate pair.
int caretPosition(Rng& rng)
{
    const QTextDocument* document = Form1->editor()->document();
    int position = pick(rng, Form1->editor()->length() + 1);
    if (document->characterAt(position).isLowSurrogate())
        --position;
    return position;
}

// Answers whatever modal widget comes up, at once, with a random but
// sensible answer. One answer per turn of the event loop, so that dialogs
// that stay open (the form builder) get several clicks. After too many
// answers in one step it only closes things, so every step ends.
class Autopilot : public QObject
{
public:
    Autopilot(Rng& rng, const QString& scratchFolder)
        : rng_(rng), scratch_(scratchFolder)
    {
        connect(&timer_, &QTimer::timeout, this, &Autopilot::tick);
        timer_.start(0);
    }

    void newStep() { answers_ = 0; gotoLine = 0; }
    QMap<QString, int> answered;  // per dialog, printed at the end
    int gotoLine = 0;  // the line the go-to-line dialog was sent to in this step, 0 for none

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (queued_ || !modal || !modal->isVisible())
            return;
        // Answered from a posted call, not from inside the timer: a nested
        // dialog opened by the answer must still see this timer fire.
        queued_ = true;
        QPointer<QWidget> target = modal;
        QMetaObject::invokeMethod(this, [this, target] {
            queued_ = false;
            if (target && target->isVisible() && target == QApplication::activeModalWidget())
                answer(target);
        }, Qt::QueuedConnection);
    }

    void answer(QWidget* modal)
    {
        ++answers_;
        const bool closeOnly = answers_ > 40;
        answered[QString::fromLatin1(modal->metaObject()->className())]++;

        if (auto* box = qobject_cast<QMessageBox*>(modal))
            return answerMessage(box, closeOnly);
        if (auto* colours = qobject_cast<QColorDialog*>(modal)) {
            if (closeOnly || chance(rng_, 0.3))
                return colours->reject();
            colours->setCurrentColor(QColor::fromRgb(rng_() & 0xFFFFFF));
            return colours->accept();
        }
        if (qobject_cast<QFileDialog*>(modal)) {
            // Only ever into the scratch folder; the names repeat, so the
            // overwrite question comes up too.
            if (closeOnly || chance(rng_, 0.6))
                return rejectDialog()(modal);
            return acceptFileDialog(scratch_ + QStringLiteral("/frame%1.html").arg(pick(rng_, 3)))(modal);
        }
        if (auto* frames = qobject_cast<TFormFram*>(modal))
            return answerFrameset(frames, closeOnly);
        if (auto* form = qobject_cast<TFormForm*>(modal))
            return answerForm(form, closeOnly || answers_ > 12);
        if (qobject_cast<TFormLink*>(modal)) {
            if (closeOnly || chance(rng_, 0.2))
                return clickButton(modal->findChild<QPushButton*>(QStringLiteral("Cancel")));
            if (chance(rng_, 0.1))
                return okOnceSelected()(modal);  // the document's own file
            return typePath(oneOf(rng_, TypedPaths))(modal);
        }
        if (auto* fonts = qobject_cast<TFormkerno*>(modal)) {
            auto* list = part<QListWidget>(fonts, "ListBox1");
            if (list->count() > 0 && chance(rng_, 0.5))
                list->setCurrentRow(pick(rng_, list->count()));
            return clickButton(part<QPushButton>(fonts, closeOnly || chance(rng_, 0.4) ? "Cancel" : "OK"));
        }
        if (auto* lines = qobject_cast<GotoLineDialog*>(modal))
            return answerGotoLine(lines, closeOnly);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            return dialog->reject();
        modal->close();
    }

    // Types a number, some out of range, then Enter (OK) or Escape.
    void answerGotoLine(GotoLineDialog* dialog, bool closeOnly)
    {
        auto* number = part<QSpinBox>(dialog, "GotoLineNumber");
        if (closeOnly || chance(rng_, 0.2)) {
            QTest::keyClick(number, Qt::Key_Escape);
            return;
        }
        const int line = pick(rng_, number->maximum() + 3) - 1;
        QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(number, QString::number(line));
        QTest::keyClick(number, Qt::Key_Return);
        if (dialog->result() == QDialog::Accepted)
            gotoLine = dialog->line();
    }

    void answerMessage(QMessageBox* box, bool closeOnly)
    {
        const QList<QAbstractButton*> buttons = box->buttons();
        if (closeOnly || buttons.isEmpty()) {
            // OK ends the frameset's "really cancel?" loop.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                return clickButton(ok);
            return box->reject();
        }
        clickButton(oneOf(rng_, buttons));
    }

    void answerFrameset(TFormFram* frames, bool closeOnly)
    {
        if (closeOnly || chance(rng_, 0.3))
            return clickButton(part<QPushButton>(frames, "ButtonCancel"));
        clickIndicator(part<QRadioButton>(frames, chance(rng_, 0.5) ? "RadioButton1" : "RadioButton2"));
        part<QLineEdit>(frames, "Edit1")->setText(oneOf(rng_, RatioLists));
        for (const char* edit : {"Edit4", "Edit5", "Edit6", "Edit7"}) {
            if (chance(rng_, 0.3))
                part<QLineEdit>(frames, edit)->setText(oneOf(rng_, FieldTexts));
        }
        for (const char* box : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"}) {
            if (chance(rng_, 0.2))
                clickIndicator(part<QCheckBox>(frames, box));
        }
        for (const char* name : {"ComboBox1", "ComboBox2"}) {
            auto* list = part<QComboBox>(frames, name);
            if (chance(rng_, 0.2))
                list->setCurrentIndex(pick(rng_, list->count() + 1) - 1);
        }
        clickButton(part<QPushButton>(frames, "ButtonOK"));  // a bad ratio list keeps it open, with a message
    }

    // One click per answer; the dialog stays open until it is finished.
    void answerForm(TFormForm* form, bool finish)
    {
        if (finish || chance(rng_, 0.2)) {
            if (chance(rng_, 0.6))
                clickButton(part<QPushButton>(form, "Button1"));  // 本文に追加
            else
                form->close();
            return;
        }
        switch (pick(rng_, 4)) {
        case 0: {
            const QList<QToolButton*> buttons = form->findChildren<QToolButton*>();
            if (!buttons.isEmpty()) {
                QToolButton* button = oneOf(rng_, buttons);
                if (button->objectName().startsWith(QLatin1String("ToolButton")))
                    clickButton(button);
            }
            break;
        }
        case 1:
            clickButton(part<QPushButton>(form, "Buttonl1"));  // SELECT around the option lines
            break;
        case 2: {
            const QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
            if (!edits.isEmpty())
                oneOf(rng_, edits)->setText(oneOf(rng_, FieldTexts));
            break;
        }
        default: {
            const QList<QCheckBox*> boxes = form->findChildren<QCheckBox*>();
            if (!boxes.isEmpty())
                clickIndicator(oneOf(rng_, boxes));
            break;
        }
        }
    }

    Rng& rng_;
    QString scratch_;
    QTimer timer_;
    bool queued_ = false;
    int answers_ = 0;
    ModalsAnsweredElsewhere answeringAll_;
};

// The controls of one palette tab.
struct Tab {
    int index = 0;
    QList<QAbstractButton*> buttons;  // the tag buttons and the font viewer's "..."
    QList<QCheckBox*> boxes;
    QList<QLineEdit*> fields;
    QList<QComboBox*> lists;
};

QList<Tab> paletteTabs()
{
    auto* pages = Form1->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QList<Tab> tabs;
    for (int i = 0; pages && i < pages->count(); ++i) {
        QWidget* sheet = pages->widget(i);
        Tab tab;
        tab.index = i;
        for (QToolButton* button : sheet->findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QLatin1String("ToolButton")))
                tab.buttons << button;
        }
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            tab.buttons << button;
        tab.boxes = sheet->findChildren<QCheckBox*>();
        for (QLineEdit* field : sheet->findChildren<QLineEdit*>()) {
            if (!field->objectName().isEmpty())  // not the line edit inside an editable list
                tab.fields << field;
        }
        tab.lists = sheet->findChildren<QComboBox*>();
        tabs << tab;
    }
    return tabs;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void soak();

private:
    enum Kind {
        Palette, Option, Field, List, Select, Type, Keys, Undo, Paste, Save, About, Fill,
        Find, GotoLine, SearchFolder, Check, EndTag, TagJump, Commands, Preview, Reopen, Convert,
        DiskChange, Restart, Settle, KindCount
    };

    // Each returns an empty text when all is well, else what went wrong.
    QString runStep(Kind kind);
    QString clickPalette();
    QString checkInsertion(const QString& before, int start, int end);
    // A change by one command: one undo brings back `before`, redo the change.
    QString checkOneUndo(const QString& before, const QString& what);
    QString typeText();
    QString pressKeys();
    QString saveDocument();
    QString useFindBar();
    QString gotoLine();
    QString searchFolder();
    QString useCheckPane();
    QString completeEndTag();
    QString jumpTag();
    QString runCommand();
    QString togglePreview();
    QString reopen();
    QString convert();
    QString changeOnDisk();
    QString restart();
    QString settle();
    // What another program leaves in the document's file: the text it wrote.
    QString writeAsOtherProgram();
    void makeSite();
    void startWindow();
    // The check pane's rows against a check of the text as it is now.
    QString checkFindings() const;
    // The preview against the page made from the text as it is now, once it
    // has caught up.
    QString checkPreview();
    // The find bar's count, once it has caught up, against a count in the
    // text as it is now.
    QString checkFindCount();
    QString checkAfterStep();
    // `typed`: text typed in this step, logged with its code points too.
    void note(const QString& step, const QString& typed = QString());
    void logState(int step);

    QTemporaryDir scratch_;
    QString documentPath_;
    Rng rng_;
    QList<Tab> tabs_;
    QStringList history_;
    QStringList stepNotes_;  // of the step running
    QString logFolder_;
    QFile log_;
    int insertionsChecked_ = 0;
    int savesChecked_ = 0;
    QString site_;            // the folder searched, inside the scratch folder
    int diskChanges_ = 0;     // numbers what the other program writes
    QString paneFault_;       // found while a pane's result came in
    QMap<QString, int> counts_;  // of what the feature steps checked, printed at the end
    quint64 previewChecked_ = 0;  // the revisions of text and page last compared
    size_t findCountChecked_ = 0;  // the text, pattern and count last compared
    Autopilot* autopilot_ = nullptr;
};

void SoakTest::initTestCase()
{
    QVERIFY(scratch_.isValid());
    // The path chooser needs a document on disk; UTF-8 or Shift_JIS by the
    // seed, so that both encodings meet the typed text when saving.
    documentPath_ = scratch_.filePath(QStringLiteral("doc.html"));
    const quint32 seed = qEnvironmentVariableIsSet("PELTO_SOAK_SEED")
        ? quint32(qEnvironmentVariable("PELTO_SOAK_SEED").toULong())
        : std::random_device{}();
    qInfo("PELTO_SOAK_SEED=%u", seed);
    rng_.seed(seed);
    FileFormat format;
    if (seed % 2)
        format.encoding = TextEncoding::Utf8;
    QVERIFY(writeDocumentFile(documentPath_,
                              QStringLiteral("<HTML>\n<BODY>\n日本語の文書\n</BODY>\n</HTML>\n"), format)
                .ok());
    site_ = scratch_.filePath(QStringLiteral("site"));
    makeSite();
    startWindow();
    QCOMPARE(Form1->DocumentPath(), documentPath_);
    QGuiApplication::clipboard()->setText(ClipboardText);
}

void SoakTest::cleanupTestCase()
{
    cancelPendingModals();
    destroyForms();
}

void SoakTest::note(const QString& step, const QString& typed)
{
    history_ << step;
    stepNotes_ << step;
    if (history_.size() > 30)
        history_.removeFirst();
    if (log_.isOpen()) {
        QString line = QStringLiteral("    ") + step;
        // The code points of what is typed, which the log's own encoding may blur.
        if (!typed.isEmpty()) {
            line += QStringLiteral(" [");
            for (const char32_t c : typed.toUcs4())
                line += QStringLiteral(" U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
            line += QStringLiteral(" ]");
        }
        log_.write(line.toUtf8() + '\n');
        log_.flush();
    }
}

// Where the run stands as a step starts, written before the step runs so
// that a crash inside it leaves the state behind.
void SoakTest::logState(int step)
{
    if (!log_.isOpen())
        return;
    DocumentEditor* editor = Form1->editor();
    const QTextCursor caret = editor->textCursor();
    const QRect view = editor->viewport()->rect();
    const int firstShown = editor->cursorForPosition(view.topLeft()).blockNumber();
    const int lastShown = editor->cursorForPosition(view.bottomLeft()).blockNumber();
    const QString line = QStringLiteral("step %1: length %2, caret %3, anchor %4 (line %5, column %6), "
                                        "wrap width %7, lines %8-%9 in view of %10, tab %11")
        .arg(step).arg(editor->length()).arg(caret.position()).arg(caret.anchor())
        .arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1).arg(view.width())
        .arg(firstShown + 1).arg(lastShown + 1).arg(editor->document()->blockCount())
        .arg(Form1->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex());
    log_.write(line.toUtf8() + '\n');
    log_.flush();
    QFile text(logFolder_ + QStringLiteral("/document.txt"));
    if (text.open(QIODevice::WriteOnly | QIODevice::Truncate))
        text.write(documentText().toUtf8());
}

QString SoakTest::checkAfterStep()
{
    if (!paneFault_.isEmpty())
        return paneFault_;
    if (Form1->editor()->length() > MaxDocumentLength)
        return QStringLiteral("document of %1 characters").arg(Form1->editor()->length());
    if (QGuiApplication::clipboard()->text() != ClipboardText)
        return QStringLiteral("clipboard changed to \"%1\"").arg(QGuiApplication::clipboard()->text().left(80));
    if (Form1->DocumentPath() != documentPath_)
        return QStringLiteral("the document's path became \"%1\"").arg(Form1->DocumentPath());
    if (QWidget* modal = QApplication::activeModalWidget())
        return QStringLiteral("%1 left open").arg(modal->objectName());
    if (QWidget* popup = QApplication::activePopupWidget())
        return QStringLiteral("%1 left open").arg(popup->objectName());
    if (Form1->editor()->isReadOnly())
        return QStringLiteral("the document was left read-only");
    if (QString fault = checkFindCount(); !fault.isEmpty())
        return fault;
    return checkPreview();
}

// The insertion replaced the selection [start, end) and nothing else, left
// the caret behind it, and one undo takes it back.
QString SoakTest::checkInsertion(const QString& before, int start, int end)
{
    const QString after = documentText();
    const QString head = before.left(start);
    const QString tail = before.mid(end);
    if (!after.startsWith(head) || !after.endsWith(tail) || after.size() < head.size() + tail.size())
    {
        int same = 0;
        while (same < after.size() && same < before.size() && after.at(same) == before.at(same))
            ++same;
        return QStringLiteral("the insertion changed text outside the selection [%1, %2) of %3: "
                              "now %4 characters, first difference at %5: \"%6\" was \"%7\"")
            .arg(start).arg(end).arg(before.size()).arg(after.size()).arg(same)
            .arg(after.mid(same, 40), before.mid(same, 40));
    }
    const QTextCursor caret = Form1->editor()->textCursor();
    if (caret.hasSelection() || caret.position() != after.size() - tail.size())
        return QStringLiteral("caret at %1, not behind the insertion (%2)")
            .arg(caret.position())
            .arg(after.size() - tail.size());
    if (!Form1->Modified())
        return QStringLiteral("document not marked modified after an insertion");
    Form1->editor()->undo();
    if (documentText() != before)
        return QStringLiteral("one undo did not bring back the text before the insertion");
    Form1->editor()->redo();
    if (documentText() != after)
        return QStringLiteral("redo did not bring the insertion back");
    ++insertionsChecked_;
    return {};
}

QString SoakTest::clickPalette()
{
    const Tab& tab = oneOf(rng_, tabs_);
    if (tab.buttons.isEmpty())
        return {};
    auto* pages = Form1->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(tab.index);
    QAbstractButton* button = oneOf(rng_, tab.buttons);
    note(QStringLiteral("click %1").arg(button->objectName()));
    const QString before = documentText();
    // Numbers, not a cursor: a cursor would follow the edit.
    const int start = Form1->editor()->textCursor().selectionStart();
    const int end = Form1->editor()->textCursor().selectionEnd();
    clickButton(button);
    if (documentText() == before)
        return {};  // refused, cancelled or nothing to do
    return checkInsertion(before, start, end);
}

// Typed text replaces the selection while the document has room for it;
// without room the text stays as it was (an input method has already
// taken the selection away when composing started).
QString SoakTest::typeText()
{
    DocumentEditor* editor = Form1->editor();
    const QString text = oneOf(rng_, EditorTexts);
    const QString before = documentText();
    const int start = editor->textCursor().selectionStart();
    const int end = editor->textCursor().selectionEnd();
    const bool room = before.size() - (end - start) + text.size() <= MaxDocumentLength;
    QString expected;
    // A long text comes in one event: key by key it would take minutes.
    switch (text.size() > 100 ? 1 + pick(rng_, 2) : pick(rng_, 3)) {
    case 0: {  // key by key, as a keyboard without an input method types
        note(QStringLiteral("keys \"%1\"").arg(text), text);
        expected = before;
        int from = start;
        int to = end;
        for (int i = 0; i < text.size(); ++i) {
            const int units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString key = text.mid(i, units);
            i += units - 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(editor, &release);
            if (expected.size() - (to - from) + units <= MaxDocumentLength) {
                expected = expected.left(from) + key + expected.mid(to);
                from = to = from + units;
            }
        }
        break;
    }
    case 1: {  // one key event carrying the whole text
        note(QStringLiteral("key text \"%1\"").arg(text), text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &press);
        expected = room ? before.left(start) + text + before.mid(end) : before;
        break;
    }
    default: {  // an input method: composing, then committing
        note(QStringLiteral("input method \"%1\"").arg(text), text);
        QInputMethodEvent compose(QStringLiteral("にほんご"), {});
        QApplication::sendEvent(editor, &compose);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(editor, &commit);
        expected = before.left(start) + (room ? text : QString()) + before.mid(end);
        break;
    }
    }
    if (!expected.isNull() && documentText() != expected)
        return QStringLiteral("typing \"%1\" with%2 room gave %3 characters, not %4")
            .arg(text, room ? QString() : QStringLiteral("out"))
            .arg(documentText().size())
            .arg(expected.size());
    return {};
}

QString SoakTest::pressKeys()
{
    struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* text; };
    // No cut or copy keys: the clipboard belongs to other programs.
    static const Key keys[] = {
        {Qt::Key_Backspace, Qt::NoModifier, "\b"}, {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
        {Qt::Key_Return, Qt::NoModifier, "\r"}, {Qt::Key_Return, Qt::ShiftModifier, "\r"},
        {Qt::Key_Tab, Qt::NoModifier, "\t"}, {Qt::Key_Left, Qt::NoModifier, ""},
        {Qt::Key_Right, Qt::ShiftModifier, ""}, {Qt::Key_End, Qt::NoModifier, ""},
        {Qt::Key_Home, Qt::ShiftModifier, ""}, {Qt::Key_Down, Qt::ShiftModifier, ""},
        {Qt::Key_Z, Qt::ControlModifier, ""}, {Qt::Key_Y, Qt::ControlModifier, ""},
        {Qt::Key_V, Qt::ControlModifier, ""}, {Qt::Key_A, Qt::ControlModifier, ""},
    };
    const Key& key = keys[pick(rng_, int(std::size(keys)))];
    note(QStringLiteral("key %1 modifiers %2").arg(int(key.key), 0, 16).arg(int(key.modifiers), 0, 16));
    QTest::keyClick(Form1->editor(), key.key, key.modifiers);
    return {};
}

// Saving writes the document to its file, to be read back the same; a
// refused save leaves the file as it was.
QString SoakTest::saveDocument()
{
    note(QStringLiteral("save"));
    const QByteArray onDisk = readBytes(documentPath_);
    Form1->findChild<QAction*>(QStringLiteral("Save2"))->trigger();
    if (Form1->Modified()) {
        if (readBytes(documentPath_) != onDisk)
            return QStringLiteral("a refused save changed the file");
        return {};
    }
    // In the encoding it was saved in, as the next start reads it.
    const ReadResult read = readDocumentFile(documentPath_, Form1->document()->format().encoding);
    if (!read.ok())
        return QStringLiteral("the saved file does not read back: %1").arg(read.error);
    if (read.text != documentText())
        return QStringLiteral("the saved file reads back different");
    ++savesChecked_;
    return {};
}

QString SoakTest::checkOneUndo(const QString& before, const QString& what)
{
    const QString after = documentText();
    if (after == before)
        return {};
    shortcut(Qt::Key_Z, Qt::ControlModifier);
    if (documentText() != before)
        return QStringLiteral("one undo did not take back %1").arg(what);
    shortcut(Qt::Key_Y, Qt::ControlModifier);
    if (documentText() != after)
        return QStringLiteral("redo did not bring back %1").arg(what);
    ++counts_[what + QStringLiteral(" undone")];
    return {};
}

QString SoakTest::useFindBar()
{
    const bool replacing = chance(rng_, 0.6);
    note(replacing ? QStringLiteral("find bar: Ctrl+H") : QStringLiteral("find bar: Ctrl+F"));
    shortcut(replacing ? Qt::Key_H : Qt::Key_F, Qt::ControlModifier);
    auto* bar = Form1->findChild<QWidget*>(QStringLiteral("FindBar"));
    if (!bar->isVisible())
        return QStringLiteral("the find bar did not open");
    for (const char* name : {"FindCase", "FindWord", "FindRegex", "FindInSelection"}) {
        if (chance(rng_, 0.15)) {
            note(QStringLiteral("find bar: toggle %1").arg(QLatin1String(name)));
            clickIndicator(part<QCheckBox>(bar, name));
        }
    }
    if (chance(rng_, 0.7)) {
        const QString pattern = oneOf(rng_, FindPatterns);
        note(QStringLiteral("find bar: find \"%1\"").arg(pattern), pattern);
        retype(part<QLineEdit>(bar, "FindText"), pattern);
    }
    auto* replacement = part<QLineEdit>(bar, "ReplaceText");
    if (replacement->isVisible() && chance(rng_, 0.5)) {
        const QString text = oneOf(rng_, Replacements);
        note(QStringLiteral("find bar: replace with \"%1\"").arg(text), text);
        retype(replacement, text);
    }
    for (int actions = 1 + pick(rng_, 3); actions > 0; --actions) {
        const QString before = documentText();
        switch (pick(rng_, 6)) {
        case 0:
            note(QStringLiteral("find bar: F3"));
            shortcut(Qt::Key_F3);
            break;
        case 1:
            note(QStringLiteral("find bar: Shift+F3"));
            shortcut(Qt::Key_F3, Qt::ShiftModifier);
            break;
        case 2:
            note(QStringLiteral("find bar: next"));
            clickButton(part<QToolButton>(bar, "FindNext"));
            break;
        case 3:
            if (!replacement->isVisible())
                break;
            note(QStringLiteral("find bar: replace"));
            clickButton(part<QToolButton>(bar, "ReplaceOne"));
            if (QString fault = checkOneUndo(before, QStringLiteral("a replace")); !fault.isEmpty())
                return fault;
            break;
        case 4:
            if (!replacement->isVisible())
                break;
            note(QStringLiteral("find bar: replace all"));
            clickButton(part<QToolButton>(bar, "ReplaceAll"));
            if (QString fault = checkOneUndo(before, QStringLiteral("a replace-all")); !fault.isEmpty())
                return fault;
            break;
        default:
            note(QStringLiteral("find bar: Escape"));
            QTest::keyClick(part<QLineEdit>(bar, "FindText"), Qt::Key_Escape);
            if (bar->isVisible())
                return QStringLiteral("Escape did not close the find bar");
            return {};
        }
    }
    return {};
}

QString SoakTest::gotoLine()
{
    note(QStringLiteral("go to line: Ctrl+G"));
    shortcut(Qt::Key_G, Qt::ControlModifier);
    if (autopilot_->gotoLine == 0)
        return {};  // cancelled
    const QTextCursor caret = Form1->editor()->textCursor();
    if (caret.hasSelection() || caret.blockNumber() + 1 != autopilot_->gotoLine || caret.positionInBlock() != 0)
        return QStringLiteral("go to line %1 left the caret at line %2, column %3")
            .arg(autopilot_->gotoLine).arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1);
    ++counts_[QStringLiteral("lines gone to")];
    return {};
}

void SoakTest::makeSite()
{
    // A few pages in the encodings a site has, one in a folder, and a file
    // the name patterns leave out.
    const struct { const char* name; TextEncoding encoding; const char* text; } pages[] = {
        {"index.html", TextEncoding::ShiftJis, "<HTML>\n<BODY>\n<P>日本語の文書</P>\n<A HREF=\"sub/page.htm\">a</A>\n</BODY>\n</HTML>\n"},
        {"sub/page.htm", TextEncoding::EucJp, "<HTML><BODY>\n<H1>見出し</H1>\n<P>long line of the document</P>\n</BODY></HTML>\n"},
        {"utf8.html", TextEncoding::Utf8, "<P>漢字かな交じり文。</P>\n<P>😀 &amp; a</P>\n"},
        {"notes.txt", TextEncoding::Utf8, "<P>not searched</P>\n"},
    };
    QDir().mkpath(site_ + QStringLiteral("/sub"));
    for (const auto& page : pages) {
        FileFormat format;
        format.encoding = page.encoding;
        writeDocumentFile(site_ + QLatin1Char('/') + QLatin1String(page.name), QString::fromUtf8(page.text), format);
    }
}

QString SoakTest::searchFolder()
{
    note(QStringLiteral("folder search: Ctrl+Shift+F"));
    shortcut(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* pane = Form1->findChild<QWidget*>(QStringLiteral("SearchFiles"));
    if (!pane->isVisible())
        return QStringLiteral("the folder search did not open");
    if (chance(rng_, 0.2)) {
        note(QStringLiteral("folder search: the site made again"));
        makeSite();
    }
    // The site, or the scratch folder with the document and the site in it.
    const QString folder = chance(rng_, 0.7) ? site_ : scratch_.path();
    note(QStringLiteral("folder search: in %1").arg(folder == site_ ? QStringLiteral("the site") : QStringLiteral("the scratch folder")));
    retype(part<QLineEdit>(pane, "SearchFilesFolder"), QDir::toNativeSeparators(folder));
    if (chance(rng_, 0.8)) {
        const QString pattern = oneOf(rng_, FindPatterns);
        note(QStringLiteral("folder search: find \"%1\"").arg(pattern), pattern);
        retype(part<QLineEdit>(pane, "SearchFilesText"), pattern);
    }
    if (chance(rng_, 0.4)) {
        const QString text = oneOf(rng_, Replacements);
        note(QStringLiteral("folder search: replace with \"%1\"").arg(text), text);
        retype(part<QLineEdit>(pane, "SearchFilesReplaceText"), text);
    }
    for (const char* name : {"SearchFilesCase", "SearchFilesWord", "SearchFilesRegex"}) {
        if (chance(rng_, 0.15)) {
            note(QStringLiteral("folder search: toggle %1").arg(QLatin1String(name)));
            clickIndicator(part<QCheckBox>(pane, name));
        }
    }
    auto* stop = part<QPushButton>(pane, "SearchFilesStop");
    const auto finished = [stop] { return !stop->isEnabled(); };
    note(QStringLiteral("folder search: start"));
    clickButton(part<QPushButton>(pane, "SearchFilesStart"));
    if (chance(rng_, 0.1)) {
        note(QStringLiteral("folder search: stop"));
        clickButton(stop);
    }
    // Half a million hits (a "." in a page at the limit) take a while to
    // list; the user stops such a search, and it must stop at once.
    if (!QTest::qWaitFor(finished, 5000)) {
        note(QStringLiteral("folder search: stop, as it goes on"));
        clickButton(stop);
        if (!finished())
            return QStringLiteral("the folder search did not stop");
        ++counts_[QStringLiteral("long folder searches stopped")];
    }
    auto* results = part<QTreeWidget>(pane, "SearchFilesResults");
    const QString documentFile = QFileInfo(documentPath_).canonicalFilePath();
    if (chance(rng_, 0.5)) {
        // A hit in the open document, activated from the keyboard.
        QList<QTreeWidgetItem*> hits;
        for (int i = 0; i < results->topLevelItemCount(); ++i) {
            QTreeWidgetItem* file = results->topLevelItem(i);
            if (QFileInfo(QDir::fromNativeSeparators(file->toolTip(0))).canonicalFilePath() != documentFile)
                continue;
            for (int j = 0; j < file->childCount(); ++j)
                hits << file->child(j);
        }
        if (!hits.isEmpty()) {
            QTreeWidgetItem* hit = oneOf(rng_, hits);
            note(QStringLiteral("folder search: activate \"%1\"").arg(hit->text(0).left(60)));
            if (clickRow(results, hit))
                QTest::keyClick(results, Qt::Key_Return);
            ++counts_[QStringLiteral("folder hits activated")];
        }
    }
    auto* replaceAll = part<QPushButton>(pane, "SearchFilesReplaceAll");
    if (replaceAll->isEnabled() && chance(rng_, 0.4)) {
        const QString before = documentText();
        note(QStringLiteral("folder search: replace all"));
        clickButton(replaceAll);
        if (!QTest::qWaitFor(finished, 10000))
            return QStringLiteral("the replace in files did not end");
        ++counts_[QStringLiteral("replaces in files")];
        if (QString fault = checkOneUndo(before, QStringLiteral("a replace in files")); !fault.isEmpty())
            return fault;
    }
    return {};
}

QString SoakTest::checkFindings() const
{
    const Document* document = Form1->document();
    PageToCheck page;
    page.text = document->plainText();
    if (!document->path().isEmpty())
        page.folder = QFileInfo(document->path()).absolutePath();
    const FileFormat format = document->format();
    const CharsetDeclaration declared = declarationAsSaved(document->textDocument(), format);
    const QString saved = encodingName(format.encoding);
    if (declared.found() && declared.name != saved) {
        page.declaration = declared.name;
        page.declarationNote = declarationNote(declared.name, saved);
    }
    const QList<CheckFinding> expected = checkHtml(page);
    const auto* rows = Form1->findChild<QTreeWidget*>(QStringLiteral("Problems"));
    if (rows->topLevelItemCount() != expected.size())
        return QStringLiteral("the check pane shows %1 findings, the text as it is has %2")
            .arg(rows->topLevelItemCount()).arg(expected.size());
    for (int i = 0; i < rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = rows->topLevelItem(i);
        const CheckFinding& finding = expected.at(i);
        if (row->text(0) != positionText(finding.line, finding.column) || row->text(2) != finding.message)
            return QStringLiteral("the check pane's finding %1 is \"%2 %3\", for the text as it is \"%4 %5\"")
                .arg(i).arg(row->text(0), row->text(2), positionText(finding.line, finding.column), finding.message);
    }
    return {};
}

QString SoakTest::useCheckPane()
{
    auto* pane = Form1->findChild<QWidget*>(QStringLiteral("CheckPane"));
    auto* button = Form1->findChild<QToolButton*>(QStringLiteral("StatusProblems"));
    if (button->isVisible() && chance(rng_, 0.3)) {
        note(QStringLiteral("check pane: status button"));
        clickButton(button);
    } else {
        note(QStringLiteral("check pane: F9"));
        shortcut(Qt::Key_F9);
    }
    if (!pane->isVisible() || chance(rng_, 0.3))
        return {};
    // Waits for the findings of the text as it is, then goes to one.
    auto* rows = part<QTreeWidget>(pane, "Problems");
    auto* timer = Form1->findChild<QTimer*>(QStringLiteral("CheckTimer"));
    if (!QTest::qWaitFor([&] { return rows->isEnabled() && !timer->isActive(); }, 20000))
        return QStringLiteral("the check pane's findings did not come");
    if (rows->topLevelItemCount() == 0)
        return {};
    QTreeWidgetItem* row = rows->topLevelItem(pick(rng_, rows->topLevelItemCount()));
    note(QStringLiteral("check pane: activate \"%1 %2\"").arg(row->text(0), row->text(2).left(60)));
    if (!clickRow(rows, row))
        return {};  // no room to show it
    if (rows->currentItem() != row)
        return QStringLiteral("a click on a finding did not make it current");
    QTest::keyClick(rows, Qt::Key_Return);
    const int line = row->data(0, Qt::UserRole).toInt();
    const QTextCursor caret = Form1->editor()->textCursor();
    if (line >= 1 && line <= Form1->editor()->document()->blockCount() && caret.blockNumber() + 1 != line)
        return QStringLiteral("the finding at line %1 put the caret at line %2").arg(line).arg(caret.blockNumber() + 1);
    ++counts_[QStringLiteral("findings activated")];
    return {};
}

// "</" typed: the editor takes both keys, and the completion adds the open
// element's name and ">" as an undo step of its own.
QString SoakTest::completeEndTag()
{
    DocumentEditor* editor = Form1->editor();
    const QString before = documentText();
    const int start = editor->textCursor().selectionStart();
    const int end = editor->textCursor().selectionEnd();
    note(QStringLiteral("type </"));
    QTest::keyClick(editor, Qt::Key_Less, Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Slash, Qt::NoModifier);
    const QString after = documentText();
    if (before.size() - (end - start) + 2 > MaxDocumentLength || editor->isReadOnly())
        return {};  // a refusal is the typing steps' to check
    const QString head = before.left(start);
    const QString tail = before.mid(end);
    const QString typed = head + QStringLiteral("</") + tail;
    if (after == typed)
        return {};
    // A tag name as HTML reads one: up to a space, "/" or ">" ("<B<" opens "b<").
    static const QRegularExpression endTag(QStringLiteral("^[^\\s/>]+>$"));
    const QString added = after.mid(typed.size() - tail.size(), after.size() - typed.size());
    if (!after.startsWith(head + QStringLiteral("</")) || !after.endsWith(tail) || !endTag.match(added).hasMatch())
        return QStringLiteral("\"</\" typed at %1 gave \"%2\" there").arg(start).arg(after.mid(start, 40));
    if (editor->textCursor().position() != int(after.size() - tail.size()))
        return QStringLiteral("the caret is not behind the completed end tag");
    shortcut(Qt::Key_Z, Qt::ControlModifier);
    if (documentText() != typed)
        return QStringLiteral("one undo did not leave \"</\" as typed");
    shortcut(Qt::Key_Y, Qt::ControlModifier);
    if (documentText() != after)
        return QStringLiteral("redo did not bring back the completion");
    ++counts_[QStringLiteral("end tags completed")];
    return {};
}

QString SoakTest::jumpTag()
{
    const bool select = chance(rng_, 0.4);
    if (chance(rng_, 0.7)) {
        // Into a tag first, as the user clicks on one.
        const QString text = documentText();
        const qsizetype tag = text.indexOf(QLatin1Char('<'), caretPosition(rng_));
        if (tag >= 0) {
            const int into = int(tag) + 1 + pick(rng_, 3);
            note(QStringLiteral("caret to %1, in a tag").arg(into));
            QTextCursor cursor = Form1->editor()->textCursor();
            cursor.setPosition(qMin(into, int(text.size())));
            if (Form1->editor()->document()->characterAt(cursor.position()).isLowSurrogate())
                cursor.movePosition(QTextCursor::Left);
            Form1->editor()->setTextCursor(cursor);
        }
    }
    note(select ? QStringLiteral("select element: Ctrl+Shift+M") : QStringLiteral("matching tag: Ctrl+M"));
    const QTextCursor was = Form1->editor()->textCursor();
    shortcut(Qt::Key_M, select ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    const QTextCursor now = Form1->editor()->textCursor();
    if (select && now.hasSelection() && now != was) {
        const QString element = now.selectedText();
        if (!element.startsWith(QLatin1Char('<')) || !element.endsWith(QLatin1Char('>')))
            return QStringLiteral("the element selected is \"%1\"").arg(element.left(60));
        ++counts_[QStringLiteral("elements selected")];
    } else if (!select && now.position() != was.position()) {
        ++counts_[QStringLiteral("matching tag jumps")];
    }
    return {};
}

QString SoakTest::runCommand()
{
    if (chance(rng_, 0.3)) {
        note(QStringLiteral("command palette: F1"));
        shortcut(Qt::Key_F1);
    } else {
        note(QStringLiteral("command palette: Ctrl+Shift+P"));
        shortcut(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    }
    auto* palette = Form1->findChild<QWidget*>(QStringLiteral("CommandPalette"));
    if (!palette->isVisible())
        return QStringLiteral("the command palette did not open");
    // A text tool, a view command or a palette button, by its name or a
    // part of it; never one that leaves the document or the program.
    QStringList buttons;
    for (const Tab& tab : std::as_const(tabs_)) {
        for (QAbstractButton* button : tab.buttons) {
            if (!button->toolTip().isEmpty())
                buttons << button->toolTip();
        }
    }
    QString wanted = chance(rng_, 0.5) ? oneOf(rng_, SafeCommands) : oneOf(rng_, buttons);
    if (chance(rng_, 0.3))
        wanted = wanted.left(1 + pick(rng_, int(wanted.size())));
    note(QStringLiteral("command palette: filter \"%1\"").arg(wanted), wanted);
    auto* filter = part<QLineEdit>(palette, "CommandFilter");
    typeInto(filter, wanted);
    for (int down = pick(rng_, 3); down > 0; --down)
        QTest::keyClick(filter, Qt::Key_Down);
    auto* list = part<QTreeWidget>(palette, "CommandList");
    const QString chosen = list->currentItem() ? list->currentItem()->text(0) : QString();
    const bool isButton = buttons.contains(chosen);
    if (!isButton && !SafeCommands.contains(chosen)) {
        note(QStringLiteral("command palette: Escape (\"%1\" is not run here)").arg(chosen));
        QTest::keyClick(filter, Qt::Key_Escape);
        return palette->isVisible() ? QStringLiteral("Escape did not close the command palette") : QString();
    }
    note(QStringLiteral("command palette: run \"%1\"").arg(chosen));
    const QString before = documentText();
    const int start = Form1->editor()->textCursor().selectionStart();
    const int end = Form1->editor()->textCursor().selectionEnd();
    QTest::keyClick(filter, Qt::Key_Return);
    if (palette->isVisible())
        return QStringLiteral("the command palette stayed open after running \"%1\"").arg(chosen);
    ++counts_[QStringLiteral("commands run from the palette")];
    if (isButton)
        return documentText() == before ? QString() : checkInsertion(before, start, end);
    if (TextToolNames.contains(chosen))
        return checkOneUndo(before, QStringLiteral("a text tool"));
    if (documentText() != before && !chosen.startsWith(QStringLiteral("文字コードを")))
        return QStringLiteral("\"%1\" changed the text").arg(chosen);
    return checkOneUndo(before, QStringLiteral("a conversion's references"));
}

QString SoakTest::togglePreview()
{
    auto* button = Form1->findChild<QToolButton*>(QStringLiteral("StatusPreview"));
    if (chance(rng_, 0.3)) {
        note(QStringLiteral("preview: status button"));
        // The button's own part, not its menu arrow on the right.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    } else {
        note(QStringLiteral("preview: F12"));
        shortcut(Qt::Key_F12);
    }
    return {};
}

QString SoakTest::checkPreview()
{
    auto* pane = Form1->findChild<PreviewPane*>();
    // Pages are made and laid out behind the keys: only a page the pane
    // calls current must be the text's; settle() waits for one.
    if (!pane->isShown() || !pane->isCurrent())
        return {};
    const QString text = Form1->document()->plainText();
    const quint64 state = (quint64(qHash(text)) << 32) ^ quint64(pane->view()->document()->revision());
    if (state == previewChecked_)
        return {};
    previewChecked_ = state;
    QTextDocument expected;
    expected.setHtml(previewPage(text).html);
    if (expected.toPlainText() != pane->view()->toPlainText())
        return QStringLiteral("the preview shows a page of %1 characters, the text as it is makes %2")
            .arg(pane->view()->toPlainText().size()).arg(expected.toPlainText().size());
    ++counts_[QStringLiteral("previews compared")];
    return {};
}

QString SoakTest::checkFindCount()
{
    auto* bar = Form1->findChild<QWidget*>(QStringLiteral("FindBar"));
    if (!bar->isVisible() || part<QCheckBox>(bar, "FindInSelection")->isChecked()
        || bar->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly)->isActive())
        return {};
    const QString shown = part<QLabel>(bar, "FindCount")->text();
    if (shown.isEmpty() || part<QLabel>(bar, "FindStatus")->text() == searchTooSlowText())
        return {};
    const QString text = documentText();
    const QString pattern = part<QLineEdit>(bar, "FindText")->text();
    const SearchOptions options{part<QCheckBox>(bar, "FindCase")->isChecked(), part<QCheckBox>(bar, "FindWord")->isChecked(),
                                part<QCheckBox>(bar, "FindRegex")->isChecked()};
    const size_t state = qHashMulti(0, text, pattern, options.caseSensitive, options.wholeWord, options.regex, shown);
    if (state == findCountChecked_)
        return {};
    findCountChecked_ = state;
    SearchOutcome outcome = SearchOutcome::Done;
    const qsizetype count = SearchPattern(pattern, options).all(text, 0, text.size(), &outcome, 1000).size();
    if (outcome == SearchOutcome::TooSlow)
        return {};
    if (shown != QStringLiteral("%1 件").arg(count))
        return QStringLiteral("the find bar says \"%1\" of \"%2\", the text as it is has %3").arg(shown, pattern).arg(count);
    ++counts_[QStringLiteral("find counts compared")];
    return {};
}

QString SoakTest::reopen()
{
    const QString entry = oneOf(rng_, EncodingEntries.mid(0, 4));
    note(QStringLiteral("reopen as %1").arg(entry));
    QSignalSpy replaced(Form1->document(), &Document::textReplaced);
    chooseStatusEntry("StatusEncoding", QStringLiteral("開き直す"), entry);
    if (replaced.isEmpty())
        return {};  // kept the edits
    const TextEncoding encoding = Form1->document()->format().encoding;
    const ReadResult read = readDocumentFile(documentPath_, encoding);
    if (read.text != documentText())
        return QStringLiteral("reopened as %1, the text is not the file's").arg(entry);
    ++counts_[QStringLiteral("reopened")];
    // Bytes the encoding cannot read open read-only: edit anyway, as the bar offers.
    auto* bar = Form1->findChild<QWidget*>(QStringLiteral("ReadNoticeBar"));
    if (Form1->editor()->isReadOnly()) {
        note(QStringLiteral("read notice: 編集する"));
        clickButton(part<QPushButton>(bar, "EditButton"));
        if (Form1->editor()->isReadOnly())
            return QStringLiteral("編集する left the document read-only");
    }
    return {};
}

QString SoakTest::convert()
{
    const bool lineBreak = chance(rng_, 0.3);
    const QString entry = lineBreak ? oneOf(rng_, LineBreakEntries) : oneOf(rng_, EncodingEntries);
    note(QStringLiteral("convert to %1").arg(entry));
    const QString before = documentText();
    if (lineBreak)
        chooseStatusEntry("StatusLineBreak", QString(), entry);
    else
        chooseStatusEntry("StatusEncoding", QStringLiteral("変換"), entry);
    // Characters the new encoding lacks may have become references.
    return checkOneUndo(before, QStringLiteral("a conversion's references"));
}

QString SoakTest::writeAsOtherProgram()
{
    ++diskChanges_;
    QString text = QStringLiteral("<HTML>\n<BODY>\n<P>他のプログラムが書いた %1</P>\n").arg(diskChanges_);
    text += QString(QStringLiteral("line of another program\n")).repeated(pick(rng_, 50));
    text += QStringLiteral("</BODY>\n</HTML>\n");
    FileFormat format;
    format.encoding = oneOf(rng_, QList<TextEncoding>{TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp});
    format.lineBreak = chance(rng_, 0.5) ? LineBreak::CrLf : LineBreak::Lf;
    const QByteArray bytes = encodeDocument(text, format).bytes;
    if (chance(rng_, 0.5)) {
        QSaveFile file(documentPath_);  // a new file renamed over the old
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    } else {
        QFile file(documentPath_);  // the same file written over
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
    return text;
}

QString SoakTest::changeOnDisk()
{
    note(QStringLiteral("another program writes the file"));
    const QString written = writeAsOtherProgram();
    auto* bar = Form1->findChild<QWidget*>(QStringLiteral("FileChangeBar"));
    if (!QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000))
        return QStringLiteral("no bar told of the file changed on disk");
    ++counts_[QStringLiteral("change bars")];
    auto* reload = bar->findChild<QPushButton*>(QStringLiteral("ReloadButton"));
    auto* ignore = bar->findChild<QPushButton*>(QStringLiteral("IgnoreButton"));
    if (reload && reload->isVisible() && chance(rng_, 0.5)) {
        note(QStringLiteral("change bar: 再読み込み"));
        clickButton(reload);
        if (documentText() != written)
            return QStringLiteral("再読み込み did not read what the other program wrote");
        if (bar->isVisible())
            return QStringLiteral("the change bar stayed after 再読み込み");
        ++counts_[QStringLiteral("reloaded")];
    } else if (ignore && ignore->isVisible() && chance(rng_, 0.7)) {
        note(QStringLiteral("change bar: 無視"));
        clickButton(ignore);
        if (bar->isVisible())
            return QStringLiteral("the change bar stayed after 無視");
    }
    return {};
}

void SoakTest::startWindow()
{
    createForms(documentPath_);
    Form1->resize(1000, 700);
    Form1->show();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    tabs_ = paletteTabs();
    QCOMPARE(tabs_.size(), 8);
    // Findings are compared with the text the moment they are shown.
    connect(Form1->findChild<CheckPane*>(), &CheckPane::findingsShown, this, [this] {
        if (paneFault_.isEmpty())
            paneFault_ = checkFindings();
        ++counts_[QStringLiteral("findings compared")];
    });
    previewChecked_ = 0;
}

// A crash left a copy of unsaved text: the next start offers it on a bar.
QString SoakTest::restart()
{
    RecoveryCopy copy;
    copy.documentPath = QFileInfo(documentPath_).absoluteFilePath();
    copy.format = Form1->document()->format();
    QString kept = documentText().left(2000);
    if (!kept.isEmpty() && kept.back().isHighSurrogate())
        kept.chop(1);
    copy.text = QStringLiteral("<HTML>\n<BODY>\n<P>復元された文書</P>\n") + kept;
    copy.time = QDateTime::currentDateTimeUtc();
    copy.process = currentProcess();
    copy.process.startTicks += 1;  // an ended process that had this number
    copy.process.bootId = QStringLiteral("an earlier boot");
    QDir().mkpath(Recovery::folder());
    QFile file(Recovery::folder() + QStringLiteral("/soak-%1.recovery").arg(++diskChanges_));
    file.open(QIODevice::WriteOnly);
    file.write(formatRecoveryCopy(copy));
    file.close();
    note(QStringLiteral("restart after a crash"));
    destroyForms();
    startWindow();
    auto* bar = Form1->findChild<QWidget*>(QStringLiteral("RecoveryBar"));
    if (!QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000))
        return QStringLiteral("the recovery bar did not come up");
    if (chance(rng_, 0.6)) {
        note(QStringLiteral("recovery bar: 復元"));
        clickButton(part<QPushButton>(bar, "RestoreButton"));
        if (documentText() != copy.text)
            return QStringLiteral("復元 did not bring back the copy's text");
        if (!Form1->Modified())
            return QStringLiteral("the restored text is not marked modified");
        ++counts_[QStringLiteral("copies restored")];
    } else {
        note(QStringLiteral("recovery bar: 破棄"));
        clickButton(part<QPushButton>(bar, "DiscardButton"));
        if (file.exists())
            return QStringLiteral("破棄 left the copy");
        ++counts_[QStringLiteral("copies discarded")];
    }
    if (bar->isVisible())
        return QStringLiteral("the recovery bar stayed after its answer");
    return {};
}

// A pause in the typing: whatever waits for quiet time catches up.
QString SoakTest::settle()
{
    note(QStringLiteral("pause"));
    auto* preview = Form1->findChild<QTimer*>(QStringLiteral("PreviewTimer"));
    auto* check = Form1->findChild<QTimer*>(QStringLiteral("CheckTimer"));
    auto* rows = Form1->findChild<QTreeWidget*>(QStringLiteral("Problems"));
    auto* pane = Form1->findChild<QWidget*>(QStringLiteral("CheckPane"));
    auto* page = Form1->findChild<PreviewPane*>();
    if (!QTest::qWaitFor([&] {
            return !preview->isActive() && !check->isActive() && (!pane->isVisible() || rows->isEnabled())
                && (!page->isShown() || page->isCurrent());
        }, 20000))
        return QStringLiteral("the panes did not catch up");
    return {};
}

QString SoakTest::runStep(Kind kind)
{
    const QString before = documentText();
    QString fault;
    bool mayChangeText = false;
    switch (kind) {
    case Palette:
        return clickPalette();
    case Option: {
        const Tab& tab = oneOf(rng_, tabs_);
        if (tab.boxes.isEmpty())
            return {};
        QCheckBox* box = oneOf(rng_, tab.boxes);
        note(QStringLiteral("toggle %1").arg(box->objectName()));
        // A disabled box ignores both, as it does for a user.
        if (chance(rng_, 0.5))
            clickIndicator(box);
        else
            pressSpace(box);
        break;
    }
    case Field: {
        const Tab& tab = oneOf(rng_, tabs_);
        if (tab.fields.isEmpty())
            return {};
        QLineEdit* field = oneOf(rng_, tab.fields);
        const QString text = oneOf(rng_, FieldTexts);
        note(QStringLiteral("type \"%1\" into %2").arg(text, field->objectName()));
        if (field->isEnabled()) {
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            field->insert(text);
        }
        break;
    }
    case List: {
        const Tab& tab = oneOf(rng_, tabs_);
        if (tab.lists.isEmpty())
            return {};
        QComboBox* list = oneOf(rng_, tab.lists);
        const int index = pick(rng_, list->count() + 1) - 1;
        note(QStringLiteral("choose %1 in %2").arg(index).arg(list->objectName()));
        if (list->isEnabled() && list->count() > 0)
            list->setCurrentIndex(qMax(0, index));
        break;
    }
    case Select: {
        const int anchor = caretPosition(rng_);
        const int position = chance(rng_, 0.3) ? anchor : caretPosition(rng_);
        note(QStringLiteral("select %1..%2").arg(anchor).arg(position));
        QTextCursor cursor = Form1->editor()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        Form1->editor()->setTextCursor(cursor);
        break;
    }
    case Type:
        fault = typeText();
        mayChangeText = true;
        break;
    case Keys:
        fault = pressKeys();
        mayChangeText = true;
        break;
    case Undo:
        note(QStringLiteral("undo"));
        Form1->findChild<QAction*>(chance(rng_, 0.5) ? QStringLiteral("Undo2") : QStringLiteral("Undo1"))
            ->trigger();
        mayChangeText = true;
        break;
    case Paste:
        note(QStringLiteral("paste"));
        Form1->findChild<QAction*>(QStringLiteral("Paste1"))->trigger();
        mayChangeText = true;
        break;
    case Save:
        fault = saveDocument();
        // The refusal's answer 「文字参照にして保存」 puts references in.
        mayChangeText = true;
        break;
    case About:
        note(QStringLiteral("about"));
        Form1->findChild<QAction*>(QStringLiteral("About1"))->trigger();
        break;
    case Fill: {
        // Right up to the limit, so that insertions, typing and pasting
        // meet the refusal.
        const int length = MaxDocumentLength - pick(rng_, chance(rng_, 0.5) ? 4 : 400);
        note(QStringLiteral("fill to %1").arg(length));
        QString text;
        text.reserve(length);
        while (text.size() < length)
            text += QStringLiteral("<P>長い文書の一行 long line of the document</P>\n");
        text.truncate(length);
        replaceDocument(text);
        mayChangeText = true;
        break;
    }
    case Find:
        fault = useFindBar();
        mayChangeText = true;
        break;
    case GotoLine:
        fault = gotoLine();
        break;
    case SearchFolder:
        fault = searchFolder();
        mayChangeText = true;  // a replace in files reaches the open document too
        break;
    case Check:
        fault = useCheckPane();
        break;
    case EndTag:
        fault = completeEndTag();
        mayChangeText = true;
        break;
    case TagJump:
        fault = jumpTag();
        break;
    case Commands:
        fault = runCommand();
        mayChangeText = true;
        break;
    case Preview:
        fault = togglePreview();
        break;
    case Reopen:
        fault = reopen();
        mayChangeText = true;
        break;
    case Convert:
        fault = convert();
        mayChangeText = true;
        break;
    case DiskChange:
        fault = changeOnDisk();
        mayChangeText = true;
        break;
    case Restart:
        fault = restart();
        mayChangeText = true;
        break;
    case Settle:
        fault = settle();
        break;
    case KindCount:
        break;
    }
    if (fault.isEmpty() && !mayChangeText && documentText() != before)
        fault = QStringLiteral("the text changed, and not through the palette");
    return fault;
}

void SoakTest::soak()
{
    const int steps = qEnvironmentVariableIsSet("PELTO_SOAK_STEPS")
        ? qEnvironmentVariableIntValue("PELTO_SOAK_STEPS")
        : 20000;
    qInfo("PELTO_SOAK_STEPS=%d", steps);
    logFolder_ = qEnvironmentVariable("PELTO_SOAK_LOG");
    if (!logFolder_.isEmpty()) {
        log_.setFileName(logFolder_ + QStringLiteral("/steps.log"));
        QVERIFY2(log_.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(log_.errorString()));
    }
    Autopilot autopilot(rng_, scratch_.path());
    autopilot_ = &autopilot;
    // Palette clicks most, then what a user does between them.
    std::discrete_distribution<int> kinds({
        30,   // Palette
        10,   // Option
        10,   // Field
        5,    // List
        12,   // Select
        12,   // Type
        8,    // Keys
        6,    // Undo
        2,    // Paste
        0.5,  // Save
        0.2,  // About
        0.3,  // Fill
        4,    // Find
        0.5,  // GotoLine
        0.5,  // SearchFolder
        1,    // Check
        2,    // EndTag
        1.5,  // TagJump
        2,    // Commands
        0.7,  // Preview
        0.3,  // Reopen
        0.5,  // Convert
        0.2,  // DiskChange
        0.05, // Restart
        1,    // Settle
    });
    const QString shortDocument = QStringLiteral("<HTML>\n<BODY>\n短い文書\n</BODY>\n</HTML>\n");
    QElapsedTimer clock;
    clock.start();
    qint64 slowest = -1;
    QString slowestStep;
    for (int step = 1; step <= steps; ++step) {
        autopilot.newStep();
        logState(step);
        // A document that grew large goes back to a short one now and then.
        if (Form1->editor()->length() > 40000 && chance(rng_, 0.05)) {
            note(QStringLiteral("shorten"));
            replaceDocument(shortDocument);
        }
        const Kind kind = Kind(kinds(rng_));
        const qint64 started = clock.elapsed();
        stepNotes_.clear();
        QString fault = runStep(kind);
        QCoreApplication::processEvents();
        // The slowest step is named at the end: a step that held the window
        // for seconds is a freeze, though no check fails.
        if (clock.elapsed() - started > slowest) {
            slowest = clock.elapsed() - started;
            slowestStep = QStringLiteral("step %1 (%2)").arg(step).arg(stepNotes_.join(QStringLiteral("; ")).left(200));
        }
        if (fault.isEmpty())
            fault = checkAfterStep();
        if (!fault.isEmpty()) {
            qWarning("last steps:\n  %s", qPrintable(history_.join(QStringLiteral("\n  "))));
            QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));
        }
        if (step % 1000 == 0)
            qInfo("%d steps, %lld ms, document %d characters", step, clock.elapsed(),
                  Form1->editor()->length());
    }
    QStringList dialogs;
    for (auto it = autopilot.answered.cbegin(); it != autopilot.answered.cend(); ++it)
        dialogs << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    QStringList checked;
    for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
        checked << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    qInfo("%d steps in %lld ms; %d insertions undone and redone, %d saves read back; %s; answered: %s",
          steps, clock.elapsed(), insertionsChecked_, savesChecked_, qPrintable(checked.join(QStringLiteral(", "))),
          qPrintable(dialogs.join(QStringLiteral(", "))));
    qInfo("slowest: %lld ms, %s", slowest, qPrintable(slowestStep));
}

int main(int argc, char** argv)
{
    // The run takes minutes; QtTest would stop a test function after five.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "86400000");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform warns at every dialog shown; past QtTest's
    // usual cap of 2000 warnings the closing figures would not be printed.
    QStringList arguments = app.arguments();
    if (!arguments.contains(QLatin1String("-maxwarnings")))
        arguments << QStringLiteral("-maxwarnings") << QStringLiteral("0");
    SoakTest test;
    return QTest::qExec(&test, arguments);
}

#include "soak_main_window.moc"
