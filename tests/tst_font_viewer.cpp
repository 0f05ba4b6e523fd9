/*
 * Checks the font viewer dialog Formkerno as it is opened from ButtonFont3 on Form1. The forms are
 * globals, so init() installs a fixed font list and builds them anew, and cleanup() takes them
 * down, around each test function and data row. Tests that open the viewer first tick
 * CheckBoxFont3, then call openViewer(), which registers what to do in the modal window before it
 * clicks the button. Their lambdas mostly copy what they see into locals, which are compared once
 * the viewer has ended.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/Unit1.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "palettes/Unit3.h"
#include "palettes/font_list.h"
#include "support/modal.h"

#include <functional>

namespace {

QComboBox* faceList() { return child<QComboBox>(Form1, "ComboBoxFont3"); }
QListWidget* viewerList() { return child<QListWidget>(Formkerno, "ListBox1"); }
QPlainTextEdit* sample() { return child<QPlainTextEdit>(Formkerno, "Memo1"); }

// Clicks the middle of the row, so the choice goes through the list's real mouse handling. A text
// that is not in the list fails the test, but QVERIFY2 returns from this helper alone: the calling
// lambda goes on.
void clickItem(const QString& text)
{
    QListWidget* list = viewerList();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // visualItemRect() is in viewport coordinates, so a row scrolled out of sight would give a
    // point outside the viewport and the click would miss it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

QStringList selectedTexts(const QListWidget* list)
{
    QStringList texts;
    for (const QListWidgetItem* item : list->selectedItems())
        texts << item->text();
    return texts;
}

// Opens the viewer with "...", lets `inside` act on it while it is shown,
// then ends it with `end`. Returns whether the viewer was shown at all.
bool openViewer(const std::function<void()>& inside, const std::function<void(QDialog*)>& end)
{
    ModalRecord record;
    // Registered before the click because the viewer is modal: it has to be used and ended inside
    // that click, as `record` is read right after it. The lambda holds locals and parameters by
    // reference, so it must not run later than that.
    whenModal(
        [&](QWidget* modal) {
            inside();
            end(qobject_cast<QDialog*>(modal));
        },
        &record);
    QTest::mouseClick(child<QPushButton>(Form1, "ButtonFont3"), Qt::LeftButton);
    // The class name is compared too, so that another modal window, such as a message, does not
    // count as the viewer.
    return record.seen && record.className == QLatin1String("TFormkerno");
}

void pressOk(QDialog* viewer) { QTest::mouseClick(child<QPushButton>(viewer, "OK"), Qt::LeftButton); }
void pressCancel(QDialog* viewer) { QTest::mouseClick(child<QPushButton>(viewer, "Cancel"), Qt::LeftButton); }
void closeBox(QDialog* viewer) { viewer->close(); }

} // namespace

class FontViewerTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void opensOnCurrentFont();
    void choice_data();
    void choice();
    void enterAndEscDoNotClose_data();
    void enterAndEscDoNotClose();
    void callerSelectionDoesNotPreview();
    void noPresetFontOpensWithNothingSelected();
    void viewerChoiceSurvivesUnchecking();
    void typedSampleSurvivesReopening();

private:
    // Read through `this` whenever the source set in init() is called, so a test can assign
    // another list after the forms exist.
    QStringList families;
};

void FontViewerTest::init()
{
    // Sorted: Arial, Courier, Default, Times New Roman, Verdana.
    families = {QStringLiteral("Verdana"), QStringLiteral("Arial"),
                QStringLiteral("Times New Roman"), QStringLiteral("Courier")};
    // Set before the forms are created, so that anything they read while being built comes from
    // this list and not from the fonts of the machine.
    setFontFamilySource([this] { return families; });
    createForms(QString());
}

void FontViewerTest::cleanup()
{
    // The forms go first, so none is left that could ask for fonts once the source is reset.
    destroyForms();
    setFontFamilySource({});
}

void FontViewerTest::window()
{
    QCOMPARE(Formkerno->objectName(), QStringLiteral("Formkerno"));
    QCOMPARE(Formkerno->windowTitle(), QStringLiteral("kerno 簡易 Viewer"));
    QCOMPARE(Formkerno->minimumSize(), QSize(192, 423));
    QCOMPARE(Formkerno->maximumSize(), QSize(192, 423));
    QCOMPARE(sample()->toPlainText(), QStringLiteral("abcxyzABCXYZ\nｧｱぁあァア亜字"));
    QCOMPARE(sample()->font().pixelSize(), 21);
    QCOMPARE(sample()->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    QVERIFY(!sample()->isReadOnly());
    QCOMPARE(viewerList()->selectionMode(), QAbstractItemView::SingleSelection);

    // Tab goes round in the order sample, OK, list, Cancel.
    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    QStringList order;
    QVERIFY(openViewer(
        [&] {
            sample()->setFocus(Qt::TabFocusReason);
            // The name is noted before each Tab, so the first entry is the sample itself. The
            // sample has to pass the focus on: a Tab typed into its text would leave the focus
            // there and list Memo1 twice.
            for (int i = 0; i < 4; ++i) {
                order << Formkerno->focusWidget()->objectName();
                QTest::keyClick(Formkerno->focusWidget(), Qt::Key_Tab);
            }
        },
        pressCancel));
    QCOMPARE(order, QStringList({"Memo1", "OK", "ListBox1", "Cancel"}));
}

void FontViewerTest::opensOnCurrentFont()
{
    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    // Moves away from the preset Times New Roman, so the viewer is seen to follow the list's
    // present entry and not the preset.
    faceList()->setCurrentIndex(faceList()->findText(QStringLiteral("Courier")));

    QStringList items;
    QStringList selected;
    QString sampleFamily;
    QVERIFY(openViewer(
        [&] {
            for (int i = 0; i < viewerList()->count(); ++i)
                items << viewerList()->item(i)->text();
            selected = selectedTexts(viewerList());
            sampleFamily = sample()->font().family();
        },
        pressCancel));
    QCOMPARE(items, fontListOf(families));
    QCOMPARE(selected, QStringList{"Courier"});
    QCOMPARE(sampleFamily, QStringLiteral("Courier"));
    QCOMPARE(sample()->font().pixelSize(), 21);
}

using Step = std::function<void()>;
using End = std::function<void(QDialog*)>;
// Lets these function types be stored in test data, which addColumn() and QFETCH need. It has to
// stand at global scope, outside the class and the functions.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(End)

void FontViewerTest::choice_data()
{
    QTest::addColumn<Step>("inside");
    QTest::addColumn<End>("end");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");  // the sample's font afterwards

    const Step nothing = [] {};
    const Step clickVerdana = [] { clickItem(QStringLiteral("Verdana")); };
    const Step clickThrough = [] {
        clickItem(QStringLiteral("Arial"));
        QCOMPARE(sample()->font().family(), QStringLiteral("Arial"));
        clickItem(QStringLiteral("Verdana"));
    };
    // The list is Arial, Courier, Default, Times New Roman, Verdana. From Times New Roman in row
    // 3, the first Up gives Default in row 2 and the second gives Courier in row 1, with no mouse
    // click involved.
    const Step arrowUpTwice = [] {
        viewerList()->setFocus();
        QTest::keyClick(viewerList(), Qt::Key_Up);
        QCOMPARE(sample()->font().family(), QStringLiteral("Default"));
        QTest::keyClick(viewerList(), Qt::Key_Up);
    };

    // The preset is Times New Roman.
    QTest::newRow("OK untouched keeps the caller's font")
        << nothing << End(pressOk) << "Times New Roman" << "Times New Roman";
    // End(...) turns the plain function into the column's type, since a value must have exactly
    // the type its column was declared with.
    QTest::newRow("click, OK") << clickVerdana << End(pressOk) << "Verdana" << "Verdana";
    // Cancel leaves the caller's font alone but does not reset the sample, which keeps the last
    // font clicked. The close box in the next row does the same.
    QTest::newRow("click through, Cancel")
        << clickThrough << End(pressCancel) << "Times New Roman" << "Verdana";
    QTest::newRow("click, close box")
        << clickVerdana << End(closeBox) << "Times New Roman" << "Verdana";
    QTest::newRow("arrow keys, OK") << arrowUpTwice << End(pressOk) << "Courier" << "Courier";
}

void FontViewerTest::choice()
{
    QFETCH(Step, inside);
    QFETCH(End, end);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);

    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    QVERIFY(openViewer(inside, end));
    // The viewer is hidden when it ends, not destroyed, so its sample can still be read below.
    QVERIFY(!Formkerno->isVisible());
    QCOMPARE(faceList()->currentText(), chosen);
    QCOMPARE(sample()->font().family(), shown);
    QCOMPARE(sample()->font().pixelSize(), 21);
}

// A plain QDialog closes on Esc and lets Return press a button, so the viewer has to hold both
// back. Key and modifiers travel as int and are cast back when the key is sent.
void FontViewerTest::enterAndEscDoNotClose_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    for (const char* focus : {"OK", "Cancel", "ListBox1"}) {
        QTest::addRow("Return on %s", focus) << focus << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::addRow("Esc on %s", focus) << focus << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }
    QTest::newRow("keypad Enter on OK") << "OK" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Esc in the sample") << "Memo1" << int(Qt::Key_Escape) << int(Qt::NoModifier);
}

void FontViewerTest::enterAndEscDoNotClose()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    const int before = faceList()->currentIndex();
    bool stillOpen = false;
    QVERIFY(openViewer(
        [&] {
            QWidget* target = Formkerno->findChild<QWidget*>(focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Taken before pressCancel ends the viewer. Visibility is what shows a reject, because
            // result() is 0 after one as well; an accept would make it 1.
            stillOpen = Formkerno->isVisible() && Formkerno->result() == 0;
        },
        pressCancel));
    QVERIFY(stillOpen);
    QCOMPARE(faceList()->currentIndex(), before);
}

// The viewer is not opened here. Courier is neither of the two added items, so a preview set off
// by setCurrentRow() would change the family and show up.
void FontViewerTest::callerSelectionDoesNotPreview()
{
    QFont font = sample()->font();
    font.setFamily(QStringLiteral("Courier"));
    sample()->setFont(font);
    viewerList()->addItems({QStringLiteral("Arial"), QStringLiteral("Verdana")});
    viewerList()->setCurrentRow(1);
    QCOMPARE(sample()->font().family(), QStringLiteral("Courier"));
}

void FontViewerTest::noPresetFontOpensWithNothingSelected()
{
    // Replaces the list from init() after the forms were built. The preset Times New Roman is no
    // longer in it, so ticking the box finds no entry and leaves the index at -1.
    families = {QStringLiteral("Arial"), QStringLiteral("Verdana")};
    // The sample keeps the font it had: set one that is not in the list.
    QFont font = sample()->font();
    font.setFamily(QStringLiteral("Courier"));
    sample()->setFont(font);

    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    QCOMPARE(faceList()->currentIndex(), -1);

    // Filled beforehand, so that a lambda that did not run cannot pass for an empty selection.
    QStringList selected{QStringLiteral("<not read>")};
    QString sampleFamily;
    int items = 0;
    QVERIFY(openViewer(
        [&] {
            items = viewerList()->count();
            selected = selectedTexts(viewerList());
            sampleFamily = sample()->font().family();
            // Tabbing into the list makes a row current, not chosen.
            viewerList()->setFocus(Qt::TabFocusReason);
        },
        pressOk));
    // Two families plus the "Default" entry.
    QCOMPARE(items, 3);
    QCOMPARE(selected, QStringList());
    QCOMPARE(sampleFamily, QStringLiteral("Courier"));
    // The focus made a row current before OK, so a viewer that took the current row instead of the
    // selected one would have set a font here.
    QCOMPARE(faceList()->currentIndex(), -1);

    // A font clicked in the viewer is then taken as usual.
    QVERIFY(openViewer([] { clickItem(QStringLiteral("Verdana")); }, pressOk));
    QCOMPARE(faceList()->currentText(), QStringLiteral("Verdana"));
}

void FontViewerTest::viewerChoiceSurvivesUnchecking()
{
    auto* box = child<QCheckBox>(Form1, "CheckBoxFont3");
    clickIndicator(box);
    QVERIFY(openViewer([] { clickItem(QStringLiteral("Arial")); }, pressOk));
    // Unticks the box and ticks it again. On fresh forms ticking gives Times New Roman, so finding
    // Arial shows that the viewer's choice is not replaced by the preset.
    clickIndicator(box);
    clickIndicator(box);
    QCOMPARE(faceList()->currentText(), QStringLiteral("Arial"));
}

void FontViewerTest::typedSampleSurvivesReopening()
{
    clickIndicator(child<QCheckBox>(Form1, "CheckBoxFont3"));
    QVERIFY(openViewer(
        [] {
            sample()->setFocus();
            sample()->moveCursor(QTextCursor::End);
            QTest::keyClicks(sample(), QStringLiteral(" test"));
        },
        pressCancel));
    QString seen;
    // The first run ended with Cancel, which does not take back text typed into the sample.
    QVERIFY(openViewer([&] { seen = sample()->toPlainText(); }, pressOk));
    QCOMPARE(seen, QStringLiteral("abcxyzABCXYZ\nｧｱぁあァア亜字 test"));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(FontViewerTest)
#include "tst_font_viewer.moc"
