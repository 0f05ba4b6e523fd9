// Option check boxes, colour check boxes, colour text and the count rule.
#include <QtTest>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionButton>

#include "app/Unit1.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "insert/option_controls.h"
#include "support/check_box_input.h"
#include "support/modal.h"

namespace {

// The value an input shows: the chosen item of a list or the text of a field.
QString valueOf(QWidget* input)
{
    // A list with no chosen item has index -1. It gets a text of its own here, so that it can't be
    // mistaken for an empty field.
    if (auto* list = qobject_cast<QComboBox*>(input))
        return list->currentIndex() < 0 ? QStringLiteral("<none>") : list->currentText();
    // Whatever is not a list must be a line edit, as the result of the cast is used unchecked.
    return qobject_cast<QLineEdit*>(input)->text();
}

void setValue(QWidget* input, const QString& value)
{
    if (auto* list = qobject_cast<QComboBox*>(input))
        list->setCurrentIndex(list->findText(value));
    else
        qobject_cast<QLineEdit*>(input)->setText(value);
}

QColor windowColour(const QWidget* input)
{
    // This asks for the application's default palette for the widget's class, not for the widget's
    // own palette. The reference therefore stays the same when the form recolours the field. The
    // Active group is named so that enabled and disabled fields are measured against the same
    // colours.
    return QApplication::palette(input).color(QPalette::Active, QPalette::Base);
}

QColor faceColour(const QWidget* input)
{
    // The button colour is what a switched-off field is expected to have as its background, so
    // that it blends in with the form.
    return QApplication::palette(input).color(QPalette::Active, QPalette::Button);
}

// Checks a colour box with the mouse and answers the dialog it opens (an
// invalid colour cancels); returns the colour the dialog opened on.
QColor checkColourBox(ColourCheckBox* box, const QColor& colour, ModalRecord* record = nullptr)
{
    ModalRecord ownRecord;
    // Callers that don't need the record still need the colour from it, so a local one stands in.
    // It outlives the dialog, which opens and closes within the click below.
    ModalRecord* seen = record ? record : &ownRecord;
    // The answer has to be arranged before the click, because the click does not return until the
    // modal dialog has been closed.
    whenModal(chooseColour(colour), seen);
    QTest::mouseClick(box, Qt::LeftButton);
    return seen->colour;
}

} // namespace

// These tests work the controls of the main form as a user would and compare state, value and
// background with what the option should show. The forms are rebuilt for every data row, so no row
// sees a box or field changed by another. They are not shown at first; the tests that take
// pictures or use the keyboard show the main form themselves.
class OptionControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { createForms(QString()); }
    void cleanup() { destroyForms(); }

    void colorText_data();
    void colorText();

    void optionBoxStart_data();
    void optionBoxStart();
    void optionBoxDefaultAndKeep_data();
    void optionBoxDefaultAndKeep();
    void borderBoxKeepsEvenEmptyText();

    void colourDialogOpensOnLastChoice();
    void cancelUnchecksColourBox_data();
    void cancelUnchecksColourBox();
    void colourBoxShowsItsColour();
    void captionContrast_data();
    void captionContrast();
};

void OptionControlsTest::colorText_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    // Two hexadecimal digits for each of red, green and blue, in that order: 18 is 12, 171 is AB
    // and 5 is 05.
    QTest::newRow("example") << QColor(18, 171, 5) << "12AB05";
    QTest::newRow("red") << QColor(255, 0, 0) << "FF0000";
    QTest::newRow("green") << QColor(0, 255, 0) << "00FF00";
    QTest::newRow("blue") << QColor(0, 0, 255) << "0000FF";
    QTest::newRow("black") << QColor(0, 0, 0) << "000000";
    QTest::newRow("white") << QColor(255, 255, 255) << "FFFFFF";
    // Without padding these three would run together as 1AF.
    QTest::newRow("leading zeros") << QColor(1, 10, 15) << "010A0F";
    QTest::newRow("letters upper case") << QColor(0xab, 0xcd, 0xef) << "ABCDEF";
    // Hue 0 at full saturation and value is pure red. The text has to come from the red, green and
    // blue parts, not from the numbers the colour was made with.
    QTest::newRow("other colour model") << QColor::fromHsv(0, 255, 255) << "FF0000";
}

void OptionControlsTest::colorText()
{
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    QCOMPARE(ColorText(colour), text);
}

void OptionControlsTest::optionBoxStart_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("boxEnabled");
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<QString>("value");
    // The only box here that starts disabled and half ticked. Half ticked counts as off, so its
    // list is expected to be disabled too.
    QTest::newRow("heading align") << QByteArray("CheckBoxSent1") << QByteArray("ComboBoxSent1_1")
                                   << false << Qt::PartiallyChecked << "<none>";
    QTest::newRow("paragraph align") << QByteArray("CheckBoxSent5") << QByteArray("ComboBoxSent5")
                                     << true << Qt::Unchecked << "<none>";
    QTest::newRow("rule align") << QByteArray("CheckBoxSent7") << QByteArray("ComboBoxSent7") << true
                                << Qt::Unchecked << "<none>";
    QTest::newRow("rule size") << QByteArray("CheckBoxSent7_1") << QByteArray("EditSent7_1") << true
                               << Qt::Unchecked << "";
    QTest::newRow("rule width") << QByteArray("CheckBoxSent7_2") << QByteArray("EditSent7_2") << true
                                << Qt::Unchecked << "";
    // The only option that starts ticked, so its field is enabled and already holds a value.
    QTest::newRow("table border") << QByteArray("CheckBoxTable1_2") << QByteArray("EditTable1_2")
                                  << true << Qt::Checked << "1";
}

void OptionControlsTest::optionBoxStart()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, input);
    QFETCH(bool, boxEnabled);
    QFETCH(Qt::CheckState, state);
    QFETCH(QString, value);
    auto* check = control<QCheckBox>(box);
    auto* field = control<QWidget>(input);
    QCOMPARE(check->isEnabled(), boxEnabled);
    QCOMPARE(check->checkState(), state);
    const bool on = state == Qt::Checked;
    QCOMPARE(field->isEnabled(), on);
    QCOMPARE(baseOf(field), on ? windowColour(field) : faceColour(field));
    QCOMPARE(valueOf(field), value);
}

void OptionControlsTest::optionBoxDefaultAndKeep_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("preset");   // what checking puts into an empty input
    QTest::addColumn<QString>("typed");
    QTest::newRow("paragraph align") << QByteArray("CheckBoxSent5") << QByteArray("ComboBoxSent5")
                                     << "left" << "right";
    QTest::newRow("rule align") << QByteArray("CheckBoxSent7") << QByteArray("ComboBoxSent7") << "left"
                                << "center";
    QTest::newRow("rule size") << QByteArray("CheckBoxSent7_1") << QByteArray("EditSent7_1") << "1"
                               << "5";
    // The field's text is not checked for being a number: "abc" has to survive unticking and
    // ticking like any other text.
    QTest::newRow("rule size not a number") << QByteArray("CheckBoxSent7_1")
                                            << QByteArray("EditSent7_1") << "1" << "abc";
    QTest::newRow("rule width") << QByteArray("CheckBoxSent7_2") << QByteArray("EditSent7_2")
                                << "100%" << "50%";
}

void OptionControlsTest::optionBoxDefaultAndKeep()
{
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, input);
    QFETCH(QString, preset);
    QFETCH(QString, typed);
    auto* check = control<QCheckBox>(box);
    auto* field = control<QWidget>(input);

    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(check->isChecked());
    QVERIFY(field->isEnabled());
    QCOMPARE(baseOf(field), windowColour(field));
    // The input was empty until now, so ticking the box has filled in the preset.
    QCOMPARE(valueOf(field), preset);

    setValue(field, typed);
    check->setChecked(false);  // a change by the program counts as well
    QVERIFY(!field->isEnabled());
    QCOMPARE(baseOf(field), faceColour(field));
    // Unticking only switches the input off; the value stays in it, out of use.
    QCOMPARE(valueOf(field), typed);

    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(field->isEnabled());
    // The preset goes into an empty input only. For the paragraph, "right" stays and is not
    // replaced by "left".
    QCOMPARE(valueOf(field), typed);

    // An emptied field gets the preset again on the next check.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->clear();
        // The box is ticked at this point, so the first click unticks it and the second ticks it
        // again. Only that second click brings the preset back.
        QTest::mouseClick(check, Qt::LeftButton);
        QTest::mouseClick(check, Qt::LeftButton);
        QCOMPARE(edit->text(), preset);
    }
}

void OptionControlsTest::borderBoxKeepsEvenEmptyText()
{
    auto* check = control<QCheckBox>("CheckBoxTable1_2");
    auto* edit = control<QLineEdit>("EditTable1_2");
    // This box starts ticked, so the first click below switches the field off and the second
    // switches it on. Unlike the other options it puts no preset into an empty field, and the text
    // is still empty at the end.
    edit->clear();
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(!edit->isEnabled());
    QCOMPARE(baseOf(edit), faceColour(edit));
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(edit->isEnabled());
    QCOMPARE(baseOf(edit), windowColour(edit));
    QCOMPARE(edit->text(), QString());
}

void OptionControlsTest::colourDialogOpensOnLastChoice()
{
    auto* background = control<ColourCheckBox>("CheckBoxTable1_3");
    auto* frame = control<ColourCheckBox>("CheckBoxTable1_4");
    const QColor chosen(18, 171, 5);

    ModalRecord record;
    // Nothing has been chosen yet in this test, and the dialog is expected to open on black.
    QCOMPARE(checkColourBox(background, chosen, &record), QColor(Qt::black));
    QCOMPARE(record.className, QStringLiteral("QColorDialog"));
    QVERIFY(background->isChecked());
    QCOMPARE(background->colour(), chosen);

    // Another box opens the one dialog on the colour chosen last, and a
    // cancelled dialog does not change what it remembers.
    QCOMPARE(checkColourBox(frame, QColor(), nullptr), chosen);
    // The cancelled dialog before this one left the remembered colour alone, so this one opens on
    // it again. White then becomes the colour chosen last.
    QCOMPARE(checkColourBox(frame, QColor(Qt::white), nullptr), chosen);
    QCOMPARE(frame->colour(), QColor(Qt::white));
    QCOMPARE(background->colour(), chosen);  // each box holds its own

    // Unchecking forgets the colour without asking.
    QTest::mouseClick(background, Qt::LeftButton);
    QVERIFY(!background->isChecked());
    QVERIFY(!background->colour().isValid());
    // The box has forgotten its own colour, but the dialog still remembers the white chosen for
    // the other box and opens on that.
    QCOMPARE(checkColourBox(background, QColor(Qt::blue)), QColor(Qt::white));
}

void OptionControlsTest::cancelUnchecksColourBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("mouse");  // else the space bar
    // Eight boxes, each ticked once by mouse and once by key, make sixteen rows.
    for (const char* box : {"CheckBoxBody2", "CheckBoxBody3", "CheckBoxBody4", "CheckBoxBody5",
                            "CheckBoxBody6", "CheckBoxFont2", "CheckBoxTable1_3", "CheckBoxTable1_4"}) {
        QTest::addRow("%s, mouse", box) << QString::fromLatin1(box) << true;
        QTest::addRow("%s, space bar", box) << QString::fromLatin1(box) << false;
    }
}

// The handler unchecks its own box inside the box's click: the box must
// end up clear with no colour, and the next tick must ask again.
void OptionControlsTest::cancelUnchecksColourBox()
{
    QFETCH(QString, box);
    QFETCH(bool, mouse);
    Form1->show();
    auto* colourBox = control<ColourCheckBox>(box);
    const auto tick = [colourBox, mouse] {
        if (mouse)
            clickIndicator(colourBox);
        else
            pressSpace(colourBox);
    };
    // The spy is set up before the first tick, so that it counts both the change made by the user
    // and the one made by the handler.
    QSignalSpy changes(colourBox, &QCheckBox::stateChanged);
    ModalRecord cancelled;
    whenModal(chooseColour(QColor()), &cancelled);
    tick();
    QVERIFY(cancelled.seen);
    QCOMPARE(colourBox->checkState(), Qt::Unchecked);
    QVERIFY(!colourBox->colour().isValid());
    QCOMPARE(changes.count(), 2);  // checked, then unchecked again; no second dialog

    // A record of its own, so that a "seen" left over from the cancelled dialog can't pass for a
    // second one.
    ModalRecord asked;
    whenModal(chooseColour(QColor(Qt::red)), &asked);
    tick();
    QVERIFY(asked.seen);
    QCOMPARE(colourBox->checkState(), Qt::Checked);
    QCOMPARE(colourBox->colour(), QColor(Qt::red));
}

void OptionControlsTest::colourBoxShowsItsColour()
{
    Form1->show();
    auto* box = control<ColourCheckBox>("CheckBoxTable1_3");
    // The picture of the unticked box is the reference: after each unticking the box must match it
    // pixel for pixel, with no trace of the colour left.
    const QImage atStart = box->grab().toImage();

    checkColourBox(box, QColor(Qt::red));
    const QImage red = box->grab().toImage();
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->grab().toImage(), atStart);

    checkColourBox(box, QColor(Qt::blue));
    const QImage blue = box->grab().toImage();
    // All three pairs are compared. If red and blue only differed from the start, a box that
    // showed one fixed colour for any choice would pass.
    QVERIFY(red != atStart);
    QVERIFY(blue != atStart);
    QVERIFY(red != blue);

    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->grab().toImage(), atStart);
}

void OptionControlsTest::captionContrast_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QColor>("colour");
    const char* const boxes[] = {"CheckBoxBody2", "CheckBoxBody3", "CheckBoxBody4", "CheckBoxBody5",
                                 "CheckBoxBody6", "CheckBoxFont2", "CheckBoxTable1_3", "CheckBoxTable1_4"};
    // Red, where black reads better though it looks dark; the mid greys
    // on either side of the turn; and the ends.
    const QColor colours[] = {QColor(0xFF, 0, 0), QColor(0x80, 0, 0), QColor(0x76, 0x76, 0x76),
                              QColor(0x77, 0x77, 0x77), QColor(0, 0, 0xFF), QColor(0xFF, 0xFF, 0),
                              QColor(Qt::black), QColor(Qt::white)};
    // Eight boxes by eight colours give 64 rows, each with its own freshly made forms.
    for (const char* box : boxes) {
        for (const QColor& colour : colours)
            QTest::addRow("%s %s", box, qPrintable(colour.name())) << QByteArray(box) << colour;
    }
}

// A ticked colour box draws its caption in black or white, whichever
// contrasts more with its colour, and at least 4.5:1.
void OptionControlsTest::captionContrast()
{
    QFETCH(QByteArray, box);
    QFETCH(QColor, colour);
    Form1->show();
    auto* colourBox = control<ColourCheckBox>(QString::fromLatin1(box));
    checkColourBox(colourBox, colour);
    QCOMPARE(colourBox->colour(), colour);

    const QColor caption = colourBox->palette().color(QPalette::WindowText);
    const double black = contrastRatio(Qt::black, colour);
    const double white = contrastRatio(Qt::white, colour);
    // On a tie black is expected.
    QCOMPARE(caption, black >= white ? QColor(Qt::black) : QColor(Qt::white));
    // By the usual contrast formula the ratios against black and against white multiply to 21; for
    // pure red they are about 5.25 and 4. The larger one is therefore never below about 4.58, and
    // 4.5 can be reached for any colour.
    QVERIFY(contrastRatio(caption, colour) >= 4.5);

    // And that is the colour the caption is drawn in.
    QStyleOptionButton option;
    // This copies the widget's size, state and palette into the option but not its caption, which
    // is set separately.
    option.initFrom(colourBox);
    option.text = colourBox->text();
    // The contents area leaves out the tick mark's own square. Its frame or tick could contrast
    // strongly with the colour and hide a caption that does not.
    const QRect text = colourBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, colourBox);
    const QImage drawn = colourBox->grab(text).toImage();
    // 1 is the ratio of a colour to itself, the lowest there is. A caption that is missing or
    // drawn in the box's colour leaves it there and fails the test.
    double strongest = 1;
    for (int y = 0; y < drawn.height(); ++y) {
        // The strongest pixel counts, not the average: most of the area is background, and the
        // smoothed edges of the letters are mixtures of both colours.
        for (int x = 0; x < drawn.width(); ++x)
            strongest = qMax(strongest, contrastRatio(drawn.pixelColor(x, y), colour));
    }
    // The ratio is printed on failure, to show how far the drawn caption falls short.
    QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
}

QTEST_MAIN(OptionControlsTest)
#include "tst_option_controls.moc"
