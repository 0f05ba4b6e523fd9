/*
 * Tests the toolbar controls that build a FONT tag: the check boxes for size, color and face, the
 * lists beside them, and the button that puts the tag around the selection. init() replaces the
 * installed fonts with `families` and counts the reads in `familyReads`, so results do not depend
 * on the machine. The fonts are read when face is first checked, not at start-up, so a test can
 * still change `families` before that click. Each test function and data row gets fresh forms.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"
#include "palettes/font_list.h"
#include "support/modal.h"

namespace {

QComboBox* faceList() { return control<QComboBox>("ComboBoxFont3"); }

} // namespace

class FontControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsStandInOrderAndStartOff();
    void sizeStartsOnFourAndKeepsChoice();
    void facePreset_data();
    void facePreset();
    void fontsReadOnceOnFirstCheckOfFace();
    void faceKeepsChoiceAcrossUnchecking();
    void fontButton_data();
    void fontButton();

private:
    // What the font source returns. The source reads it through `this` at call time, so later
    // changes reach it.
    QStringList families;
    int familyReads = 0;
};

void FontControlsTest::init()
{
    families = {QStringLiteral("Arial"), QStringLiteral("Times New Roman"),
                QStringLiteral("ＭＳ Ｐゴシック")};
    // One test object serves all functions and rows, so the count has to start again here.
    familyReads = 0;
    // Set before the forms are created, so a read during start-up would show up in `familyReads`.
    setFontFamilySource([this] {
        ++familyReads;
        return families;
    });
    createForms(QString());
}

void FontControlsTest::cleanup()
{
    // The forms go first, while the source they may call is still in place; the source is then
    // cleared because it captures this object.
    destroyForms();
    setFontFamilySource({});
}

void FontControlsTest::controlsStandInOrderAndStartOff()
{
    // Behind the divider, in this order.
    auto* bar = control<QToolBar>("ToolBarChar");
    QStringList names;
    bool behindDivider = false;
    // Actions up to and including the divider are skipped. Every later one adds its widget's name,
    // so a control added, removed or moved there fails the comparison.
    for (QAction* action : bar->actions()) {
        if (action->objectName() == QLatin1String("ToolButtonCharS2"))
            behindDivider = true;
        else if (behindDivider)
            names << bar->widgetForAction(action)->objectName();
    }
    QCOMPARE(names, QStringList({"ToolButtonChar11", "CheckBoxFont1", "ComboBoxFont1",
                                 "CheckBoxFont2", "CheckBoxFont3", "ComboBoxFont3", "ButtonFont3"}));

    // The check boxes' captions are the attribute names the tag is written with.
    QCOMPARE(control<QCheckBox>("CheckBoxFont1")->text(), QStringLiteral("size"));
    QCOMPARE(control<QCheckBox>("CheckBoxFont2")->text(), QStringLiteral("color"));
    QCOMPARE(control<QCheckBox>("CheckBoxFont3")->text(), QStringLiteral("face"));
    QCOMPARE(control<QToolButton>("ToolButtonChar11")->text(), QStringLiteral("FONT"));

    auto* sizes = control<QComboBox>("ComboBoxFont1");
    QCOMPARE(sizes->count(), 7);
    // The seven sizes are listed from the start, but none is chosen until the box is checked for
    // the first time.
    QCOMPARE(sizes->currentIndex(), -1);
    QVERIFY(!sizes->isEnabled());
    // Still empty, since the font families have not been read yet.
    QCOMPARE(faceList()->count(), 0);
    QVERIFY(!faceList()->isEnabled());
    QVERIFY(!control<QPushButton>("ButtonFont3")->isEnabled());
    for (const char* box : {"CheckBoxFont1", "CheckBoxFont2", "CheckBoxFont3"})
        QVERIFY2(!control<QCheckBox>(box)->isChecked(), box);
}

void FontControlsTest::sizeStartsOnFourAndKeepsChoice()
{
    auto* box = control<QCheckBox>("CheckBoxFont1");
    auto* sizes = control<QComboBox>("ComboBoxFont1");
    clickIndicator(box);
    QVERIFY(sizes->isEnabled());
    QCOMPARE(sizes->currentText(), QStringLiteral("4"));

    // Index 5 is the entry "6". It differs from the starting "4", so a second check that set the
    // size back would be noticed.
    sizes->setCurrentIndex(5);
    clickIndicator(box);
    QVERIFY(!sizes->isEnabled());
    QCOMPARE(sizes->currentText(), QStringLiteral("6"));
    clickIndicator(box);
    QCOMPARE(sizes->currentText(), QStringLiteral("6"));
}

void FontControlsTest::facePreset_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("preset");

    const QString gothic = QStringLiteral("ＭＳ Ｐゴシック");
    // The Japanese name stands first among the installed fonts here, yet Times New Roman is
    // expected: the order of the sorted list decides, not that of the source.
    QTest::newRow("both: the first in the sorted list")
        << QStringList{gothic, "Arial", "Times New Roman"} << "Times New Roman";
    QTest::newRow("only the Japanese one") << QStringList{"Arial", gothic, "Zapf"} << gothic;
    QTest::newRow("only Times New Roman") << QStringList{"Times New Roman", "Arial"}
                                         << "Times New Roman";
    // Near misses do not count: case, half-width letters, another weight.
    QTest::newRow("neither")
        << QStringList{"times new roman", QStringLiteral("MS Pゴシック"),
                       QStringLiteral("ＭＳ ゴシック"), "Times New Roman Bold"}
        << QString();
}

void FontControlsTest::facePreset()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, preset);
    // Replaces the families from init() in time, because the click below is what triggers the
    // read.
    families = installed;

    clickIndicator(control<QCheckBox>("CheckBoxFont3"));
    QVERIFY(faceList()->isEnabled());
    QVERIFY(control<QPushButton>("ButtonFont3")->isEnabled());
    QCOMPARE(faceList()->currentText(), preset);
    // An empty text alone could also come from a chosen blank entry, so without a preset the index
    // must be negative too.
    QCOMPARE(faceList()->currentIndex() < 0, preset.isEmpty());

    // FONT writes the preset, or empty quotes when there is none.
    setEditor(QString(), QStringLiteral("Note"), QString());
    QTest::mouseClick(control<QToolButton>("ToolButtonChar11"), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(),
             QStringLiteral("<FONT face=\"%1\">Note</FONT>").arg(preset));
}

void FontControlsTest::fontsReadOnceOnFirstCheckOfFace()
{
    QCOMPARE(familyReads, 0);  // not at start-up
    auto* box = control<QCheckBox>("CheckBoxFont3");
    clickIndicator(box);
    QCOMPARE(familyReads, 1);
    // Taken before Verdana is added below, so the last count is compared with the list as first
    // read.
    const QStringList expected = fontListOf(families);
    QCOMPARE(faceList()->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(faceList()->itemText(i), expected.at(i));

    // A font installed later does not appear: the list is kept.
    families << QStringLiteral("Verdana");
    // Off and on again: the second click checks the box once more, which must not read the fonts
    // anew.
    clickIndicator(box);
    clickIndicator(box);
    QCOMPARE(familyReads, 1);
    QCOMPARE(faceList()->count(), expected.size());
}

void FontControlsTest::faceKeepsChoiceAcrossUnchecking()
{
    auto* box = control<QCheckBox>("CheckBoxFont3");
    clickIndicator(box);
    // With the families from init() the preset is Times New Roman, so Arial shows that the user's
    // choice is kept rather than the preset applied again.
    faceList()->setCurrentIndex(faceList()->findText(QStringLiteral("Arial")));
    clickIndicator(box);
    QVERIFY(!faceList()->isEnabled());
    QVERIFY(!control<QPushButton>("ButtonFont3")->isEnabled());
    QCOMPARE(faceList()->currentText(), QStringLiteral("Arial"));
    clickIndicator(box);
    QCOMPARE(faceList()->currentText(), QStringLiteral("Arial"));
}

void FontControlsTest::fontButton_data()
{
    QTest::addColumn<bool>("size");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<bool>("face");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no box") << false << false << false << "Note" << "a<FONT>Note</FONT>b";
    // With nothing selected the tags are still written, as an empty pair at the caret.
    QTest::newRow("no box, nothing selected")
        << false << false << false << "" << "a<FONT></FONT>b";
    // Size 4 and Times New Roman are the values the controls take on when first checked; only the
    // face value is written in quotes.
    QTest::newRow("all three, in order")
        << true << true << true << "Note"
        << "a<FONT size=4 color=12AB05 face=\"Times New Roman\">Note</FONT>b";
    // The line break stays inside a single pair of tags.
    QTest::newRow("colour alone around two lines")
        << false << true << false << "x\ny" << "a<FONT color=12AB05>x\ny</FONT>b";
}

void FontControlsTest::fontButton()
{
    QFETCH(bool, size);
    QFETCH(bool, colour);
    QFETCH(bool, face);
    QFETCH(QString, selected);
    QFETCH(QString, expected);

    if (size)
        clickIndicator(control<QCheckBox>("CheckBoxFont1"));
    if (colour) {
        ModalRecord asked;
        // Scheduled before the click, since the colour dialog opens during it. The colour is
        // written as two hex digits per channel: 18, 171, 5 gives 12, AB, 05, with the leading
        // zero kept.
        whenModal(chooseColour(QColor(18, 171, 5)), &asked);
        clickIndicator(control<QCheckBox>("CheckBoxFont2"));
        // Proves that the dialog did appear and was answered, so the colour in the tag comes from
        // it.
        QVERIFY(asked.seen);
        QVERIFY(control<QCheckBox>("CheckBoxFont2")->isChecked());
    }
    if (face)
        clickIndicator(control<QCheckBox>("CheckBoxFont3"));

    // One character follows the selection, which puts the expected caret one before the end:
    // "a<FONT>Note</FONT>b" has 19 characters, so the caret is at 18.
    setEditor(QStringLiteral("a"), selected, QStringLiteral("b"));
    QTest::mouseClick(control<QToolButton>("ToolButtonChar11"), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), expected);
    // The caret stands behind the closing tag.
    QCOMPARE(Form1->editor()->textCursor().position(), int(expected.size()) - 1);
    QVERIFY(!Form1->editor()->textCursor().hasSelection());
}

QTEST_MAIN(FontControlsTest)
#include "tst_char_tab.moc"
