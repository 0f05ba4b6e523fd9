// A long seeded run over the real main window: palette buttons on every tab,
// option and colour boxes, fields, lists, selections, typing (Japanese too),
// undo, paste, saving and every dialog answered as a user might. After each
// step the document must be within its limit, the clipboard untouched and no
// dialog left open; each palette insertion must replace just the selection
// and go away again with one undo.
//
//   PELTO_SOAK_STEPS  steps to run (20000)
//   PELTO_SOAK_SEED   the seed; printed at the start, so a failing run repeats
//   PELTO_SOAK_LOG    a folder for a replay log that survives a crash: steps.log
//                     gets a line per step as it starts (what it does, typed
//                     text with its code points, caret, selection, wrap width,
//                     lines in view), document.txt the text before the step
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

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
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

    void newStep() { answers_ = 0; }
    QMap<QString, int> answered;  // per dialog, printed at the end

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
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            return dialog->reject();
        modal->close();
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
    enum Kind { Palette, Option, Field, List, Select, Type, Keys, Undo, Paste, Save, About, Fill, KindCount };

    // Each returns an empty text when all is well, else what went wrong.
    QString runStep(Kind kind);
    QString clickPalette();
    QString checkInsertion(const QString& before, int start, int end);
    QString typeText();
    QString pressKeys();
    QString saveDocument();
    QString checkAfterStep() const;
    // `typed`: text typed in this step, logged with its code points too.
    void note(const QString& step, const QString& typed = QString());
    void logState(int step);

    QTemporaryDir scratch_;
    QString documentPath_;
    Rng rng_;
    QList<Tab> tabs_;
    QStringList history_;
    QString logFolder_;
    QFile log_;
    int insertionsChecked_ = 0;
    int savesChecked_ = 0;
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
    createForms(documentPath_);
    Form1->show();
    QCOMPARE(Form1->DocumentPath(), documentPath_);
    QGuiApplication::clipboard()->setText(ClipboardText);
    tabs_ = paletteTabs();
    QCOMPARE(tabs_.size(), 8);
}

void SoakTest::cleanupTestCase()
{
    cancelPendingModals();
    destroyForms();
}

void SoakTest::note(const QString& step, const QString& typed)
{
    history_ << step;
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

QString SoakTest::checkAfterStep() const
{
    if (Form1->editor()->length() > MaxDocumentLength)
        return QStringLiteral("document of %1 characters").arg(Form1->editor()->length());
    if (QGuiApplication::clipboard()->text() != ClipboardText)
        return QStringLiteral("clipboard changed to \"%1\"").arg(QGuiApplication::clipboard()->text().left(80));
    if (Form1->DocumentPath() != documentPath_)
        return QStringLiteral("the document's path became \"%1\"").arg(Form1->DocumentPath());
    if (QWidget* modal = QApplication::activeModalWidget())
        return QStringLiteral("%1 left open").arg(modal->objectName());
    return {};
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
    switch (pick(rng_, 3)) {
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
    const ReadResult read = readDocumentFile(documentPath_);
    if (!read.ok())
        return QStringLiteral("the saved file does not read back: %1").arg(read.error);
    if (read.text != documentText())
        return QStringLiteral("the saved file reads back different");
    ++savesChecked_;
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
    });
    const QString shortDocument = QStringLiteral("<HTML>\n<BODY>\n短い文書\n</BODY>\n</HTML>\n");
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; step <= steps; ++step) {
        autopilot.newStep();
        logState(step);
        // A document that grew large goes back to a short one now and then.
        if (Form1->editor()->length() > 40000 && chance(rng_, 0.05)) {
            note(QStringLiteral("shorten"));
            replaceDocument(shortDocument);
        }
        const Kind kind = Kind(kinds(rng_));
        QString fault = runStep(kind);
        QCoreApplication::processEvents();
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
    qInfo("%d steps in %lld ms; %d insertions undone and redone, %d saves read back; answered: %s",
          steps, clock.elapsed(), insertionsChecked_, savesChecked_, qPrintable(dialogs.join(QStringLiteral(", "))));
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
