/*
 * Drives the link, image and BODY controls of the palette with clicks and key presses and compares
 * the tags they leave in the editor. init makes a scratch site with two pages and creates the
 * forms on one of them; cleanup takes both down, so a test starts from the controls' initial
 * state. Each answer to a dialog is armed with whenModal before the click that opens it, because
 * that click does not return until the dialog is closed. The test then reads the editor text and
 * the state of the boxes and fields. Functions ending in _data supply the rows for the test of the
 * same name.
 */
#include <QtTest>

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/app_fixture.h"
#include "insert/Unit4.h"
#include "support/check_box_input.h"
#include "support/modal.h"
#include "support/path_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// The names of a tool bar's controls and dividers, in order.
QStringList barContents(const char* bar)
{
    QStringList names;
    auto* toolBar = control<QToolBar>(bar);
    for (QAction* action : toolBar->actions()) {
        // A divider carries its name on the action, while a button, box or field carries it on the
        // widget the action stands for.
        names << (action->isSeparator() ? action->objectName()
                                        : toolBar->widgetForAction(action)->objectName());
    }
    return names;
}

} // namespace

// One object serves all tests and rows, so whatever a test needs fresh is set up in init and not
// in a constructor.
class LinkBodyTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsAtStart();
    void linkAndImageButtons_data();
    void linkAndImageButtons();
    void cancelledChooserInsertsNothing_data();
    void cancelledChooserInsertsNothing();
    void bodyAttributesComeInFixedOrder();
    void backgroundNotChosen_data();
    void backgroundNotChosen();
    void backgroundOnAndOff();

private:
    // Owned here: made in init, deleted and set to null in cleanup.
    ScratchSite* site_ = nullptr;
    QString document_;
};

// Runs before each test and again before each data row. A failed check here keeps the test itself
// from running.
void LinkBodyTest::init()
{
    site_ = new ScratchSite;
    QVERIFY(site_->isValid());
    // The files are put in place before the forms are created on index.html. news.html lies in the
    // same folder, so picking it later gives the bare relative path "news.html".
    document_ = site_->put(QStringLiteral("site/index.html"));
    site_->put(QStringLiteral("site/news.html"));
    createForms(document_);
}

void LinkBodyTest::cleanup()
{
    // The forms go before the site, since they were created on a document inside it.
    destroyForms();
    delete site_;
    site_ = nullptr;
}

// Checks names, order and state before any input, which the other tests take as their starting
// point.
void LinkBodyTest::tabsAtStart()
{
    QCOMPARE(barContents("ToolBarLink"),
             QStringList({"ToolButtonLink1", "CheckBoxLink1", "ComboBoxLink1", "ToolButtonLinkS1",
                          "ToolButtonLink2", "CheckBoxLink2", "EditLink2", "ToolButtonLinkS2"}));
    QCOMPARE(barContents("ToolBarBody"),
             QStringList({"ToolButtonBody1", "CheckBoxBody1", "EditBody1", "CheckBoxBody2", "CheckBoxBody3",
                          "CheckBoxBody4", "CheckBoxBody5", "CheckBoxBody6", "CheckBoxBody7",
                          "ToolButtonBodyS1"}));

    auto* target = control<QComboBox>("ComboBoxLink1");
    QVERIFY(!control<QCheckBox>("CheckBoxLink1")->isChecked());
    QVERIFY(!target->isEnabled());
    // The four names in the list are only suggestions: any other target can be typed.
    QVERIFY(target->isEditable());
    QVERIFY(target->currentText().isEmpty());
    QStringList targets;
    for (int i = 0; i < target->count(); ++i)
        targets << target->itemText(i);
    QCOMPARE(targets, QStringList({"_blank", "_self", "_top", "_parent"}));
    QVERIFY(!control<QCheckBox>("CheckBoxLink2")->isChecked());
    QVERIFY(!control<QLineEdit>("EditLink2")->isEnabled());

    QVERIFY(!control<QCheckBox>("CheckBoxBody1")->isChecked());
    QVERIFY(!control<QLineEdit>("EditBody1")->isEnabled());
    QVERIFY(control<QLineEdit>("EditBody1")->text().isEmpty());
    for (const char* name : {"CheckBoxBody2", "CheckBoxBody3", "CheckBoxBody4", "CheckBoxBody5", "CheckBoxBody6"})
        QVERIFY2(!control<QCheckBox>(name)->isChecked(), name);
    // Partly checked is the box's resting state while there is no background; it differs from
    // clear, which means that a background is set but not fixed.
    QCOMPARE(control<QCheckBox>("CheckBoxBody7")->checkState(), Qt::PartiallyChecked);
    QVERIFY(!control<QCheckBox>("CheckBoxBody7")->isEnabled());
}

// Each row sets the option box, the selection and the chooser's answer. A row fills either typed
// or picked; if both are empty, an empty path is typed.
void LinkBodyTest::linkAndImageButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("option");       // "target" or "alt" ticked
    QTest::addColumn<QString>("optionText"); // typed or picked into its input
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");      // typed into the chooser, unless a file is picked
    QTest::addColumn<QString>("picked");     // a file of the document's folder
    QTest::addColumn<QString>("expected");   // what replaces the selection

    // With nothing selected the link still needs visible text, so the path is used for it as well:
    // news.html appears in href and between the tags.
    QTest::newRow("A, picked file, target from the list, nothing selected")
        << "ToolButtonLink1" << true << "_blank" << "" << "" << "news.html"
        << "<A href=\"news.html\" target=\"_blank\">news.html</A>";
    QTest::newRow("A wraps the selection") << "ToolButtonLink1" << false << "" << "here" << "a.html" << ""
                                           << "<A href=\"a.html\">here</A>";
    // The tick alone decides whether the attribute is written. An empty field gives target="",
    // while a clear box leaves target out.
    QTest::newRow("A, target ticked and left empty") << "ToolButtonLink1" << true << "" << "x" << "a.html" << ""
                                                     << "<A href=\"a.html\" target=\"\">x</A>";
    QTest::newRow("A, typed path with a quote, nothing selected")
        << "ToolButtonLink1" << false << "" << "" << "x\"y.html" << "" << "<A href=\"x\"y.html\">x</A>";
    QTest::newRow("A, empty typed path") << "ToolButtonLink1" << false << "" << "" << "" << ""
                                         << "<A href=\"\"></A>";
    // IMG has no closing tag to wrap with, so the selected "old" disappears.
    QTest::newRow("IMG replaces the selection") << "ToolButtonLink2" << false << "" << "old" << "img/a.gif" << ""
                                                << "<IMG src=\"img/a.gif\">";
    QTest::newRow("IMG, alt ticked and empty") << "ToolButtonLink2" << true << "" << "" << "a.gif" << ""
                                               << "<IMG src=\"a.gif\" alt=\"\">";
    // The scratch site holds no picture, so the HTML page is picked; only its path matters here.
    QTest::newRow("IMG, picked file and alt text") << "ToolButtonLink2" << true << "表紙" << "" << "" << "news.html"
                                                   << "<IMG src=\"news.html\" alt=\"表紙\">";
}

void LinkBodyTest::linkAndImageButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, option);
    QFETCH(QString, optionText);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QFETCH(QString, expected);

    // Both buttons share this body. The button's name decides which option box and which input
    // belong to it, and so also which cast below is right.
    const bool link = button == QLatin1String("ToolButtonLink1");
    if (option) {
        // The tick comes first because the input is disabled until its box is on.
        clickIndicator(control<QCheckBox>(link ? "CheckBoxLink1" : "CheckBoxLink2"));
        QWidget* input = control(link ? "ComboBoxLink1" : "EditLink2");
        QVERIFY(input->isEnabled());
        if (link)
            static_cast<QComboBox*>(input)->setCurrentText(optionText);
        else
            static_cast<QLineEdit*>(input)->setText(optionText);
    }
    // The middle part is left selected, so the button acts on it alone and the P tags around it
    // must come through unchanged.
    setEditor(QStringLiteral("<P>"), selected, QStringLiteral("</P>"));

    whenModal(picked.isEmpty() ? typePath(typed) : pickFile({}, picked));
    QTest::mouseClick(control<QToolButton>(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<P>") + expected + QStringLiteral("</P>"));
}

void LinkBodyTest::cancelledChooserInsertsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("A") << "ToolButtonLink1";
    QTest::newRow("IMG") << "ToolButtonLink2";
}

// A cancelled chooser must leave the text, the selection and the modified flag as they were.
void LinkBodyTest::cancelledChooserInsertsNothing()
{
    QFETCH(QString, button);
    setEditor(QStringLiteral("<P>"), QStringLiteral("kept"), QStringLiteral("</P>"));
    // Reset after filling the editor, so that the check at the end sees only what the button did.
    Form1->setModified(false);
    whenModal(rejectDialog());
    QTest::mouseClick(control<QToolButton>(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<P>kept</P>"));
    // An insertion would have replaced the selection, so finding it still there shows that none
    // took place.
    QCOMPARE(Form1->SelText(), QStringLiteral("kept"));
    QVERIFY(!Form1->Modified());
}

// The order of ticking must not show in the tag. Boxes 2 to 6 stand for bgcolor, text, link, vlink
// and alink, and are ticked here from 6 down to 2.
void LinkBodyTest::bodyAttributesComeInFixedOrder()
{
    // Ticked from the last colour to the first, the background last.
    const struct {
        const char* box;
        QColor colour;
    } ticks[] = {
        {"CheckBoxBody6", QColor(0xA0, 0xB0, 0xC0)}, {"CheckBoxBody5", QColor(0, 0, 0xFF)},
        {"CheckBoxBody4", Qt::red}, {"CheckBoxBody3", QColor(1, 2, 3)}, {"CheckBoxBody2", Qt::white},
    };
    for (const auto& tick : ticks) {
        // Each tick opens a colour dialog of its own, so an answer is armed anew on every pass.
        whenModal(chooseColour(tick.colour));
        clickIndicator(control<QCheckBox>(tick.box));
        QVERIFY2(control<QCheckBox>(tick.box)->isChecked(), tick.box);
    }
    whenModal(typePath(QStringLiteral("img/back.gif")));
    clickIndicator(control<QCheckBox>("CheckBoxBody1"));
    // This box can be clicked only now, as it stays disabled until the background box is on.
    clickIndicator(control<QCheckBox>("CheckBoxBody7"));
    setEditor(QString(), QStringLiteral("<BODY>"), QString());

    QTest::mouseClick(control<QToolButton>("ToolButtonBody1"), Qt::LeftButton);
    // Colours are six upper-case hex digits without a number sign. QColor(1, 2, 3) becomes 010203,
    // so leading zeros are kept.
    QCOMPARE(Form1->editor()->toPlainText(),
             QStringLiteral("<BODY background=\"img/back.gif\" bgcolor=FFFFFF text=010203 link=FF0000 "
                            "vlink=0000FF alink=A0B0C0 bgproperties=fixed>"));
}

void LinkBodyTest::backgroundNotChosen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("mouse");  // else the space bar
    // Two inputs times three ways of giving up make six rows.
    for (const bool mouse : {true, false}) {
        const char* input = mouse ? "mouse" : "space bar";
        QTest::addRow("Cancel, %s", input) << "cancel" << mouse;
        QTest::addRow("close box, %s", input) << "close" << mouse;
        QTest::addRow("document without a path, save cancelled, %s", input) << "unsaved" << mouse;
    }
}

// The handler clears its own box inside the box's click, so this runs on
// real input: the option must end up off, and the next tick must ask again.
void LinkBodyTest::backgroundNotChosen()
{
    QFETCH(QString, how);
    QFETCH(bool, mouse);
    const bool unsaved = how == QLatin1String("unsaved");
    if (unsaved)
        createForms(QString());
    Form1->show();
    // Made after the forms may have been created anew, as are the lookups below, so that they all
    // refer to the forms in use.
    ShowCounter chooserShown(FormLink);
    auto* background = control<QCheckBox>("CheckBoxBody1");
    auto* path = control<QLineEdit>("EditBody1");
    auto* fixed = control<QCheckBox>("CheckBoxBody7");
    // A mark to recognise: giving up must leave this old path in the field.
    path->setText(QStringLiteral("img/old.gif"));
    const auto tick = [background, mouse] {
        if (mouse)
            clickIndicator(background);
        else
            pressSpace(background);
    };
    // Without a document path two dialogs come in turn: a message answered with OK, then the save
    // dialog. The second answer is armed from within the first, and the record belongs to the
    // message.
    const auto giveUp = [&how, unsaved](ModalRecord* record) {
        if (unsaved)
            whenModal(then(pressButton(QMessageBox::Ok), [] { whenModal(rejectDialog()); }), record);
        else
            whenModal(how == QLatin1String("close") ? closeWindow() : rejectDialog(), record);
    };

    ModalRecord first;
    giveUp(&first);
    tick();
    QVERIFY(first.seen);

    // With the save cancelled the path chooser is never reached, hence 0 shows.
    QCOMPARE(chooserShown.shows, unsaved ? 0 : 1);
    QVERIFY(!background->isChecked());
    QVERIFY(!path->isEnabled());
    QCOMPARE(path->text(), QStringLiteral("img/old.gif"));
    QCOMPARE(fixed->checkState(), Qt::PartiallyChecked);
    QVERIFY(!fixed->isEnabled());
    setEditor(QString(), QString(), QString());
    QTest::mouseClick(control<QToolButton>("ToolButtonBody1"), Qt::LeftButton);
    // The field still holds img/old.gif, yet no background is written: the box decides, not the
    // text.
    QCOMPARE(Form1->editor()->toPlainText(), QStringLiteral("<BODY>"));

    // The next tick asks again.
    ModalRecord second;
    if (unsaved)
        giveUp(&second);
    else
        whenModal(typePath(QStringLiteral("img/new.gif")), &second);
    tick();
    QVERIFY(second.seen);
    if (unsaved) {
        QVERIFY(!background->isChecked());
        QVERIFY(!path->isEnabled());
    } else {
        // Two shows in all, one given up and one answered.
        QCOMPARE(chooserShown.shows, 2);
        QVERIFY(background->isChecked());
        QCOMPARE(path->text(), QStringLiteral("img/new.gif"));
        QCOMPARE(fixed->checkState(), Qt::Unchecked);
        QVERIFY(fixed->isEnabled());
    }
}

void LinkBodyTest::backgroundOnAndOff()
{
    auto* background = control<QCheckBox>("CheckBoxBody1");
    auto* path = control<QLineEdit>("EditBody1");
    auto* fixed = control<QCheckBox>("CheckBoxBody7");
    auto* body = control<QToolButton>("ToolButtonBody1");
    // Selects the whole text before pressing the button, so each call replaces the previous tag
    // and returns just the new one.
    const auto bodyTagNow = [body] {
        setEditor(QString(), Form1->editor()->toPlainText(), QString());
        QTest::mouseClick(body, Qt::LeftButton);
        return Form1->editor()->toPlainText();
    };

    whenModal(pickFile({}, QStringLiteral("news.html")));
    clickIndicator(background);
    QVERIFY(background->isChecked());
    QVERIFY(path->isEnabled());
    QCOMPARE(path->text(), QStringLiteral("news.html"));
    QCOMPARE(fixed->checkState(), Qt::Unchecked);
    QVERIFY(fixed->isEnabled());

    // The user's clicks move the fixed box between clear and ticked only.
    clickIndicator(fixed);
    QCOMPARE(fixed->checkState(), Qt::Checked);
    QCOMPARE(bodyTagNow(), QStringLiteral("<BODY background=\"news.html\" bgproperties=fixed>"));
    pressSpace(fixed);
    QCOMPARE(fixed->checkState(), Qt::Unchecked);
    // Ticked once more, so that clearing the background below has a ticked state to replace.
    clickIndicator(fixed);

    // Clearing the background greys the fixed box and keeps the path.
    clickIndicator(background);
    QVERIFY(!path->isEnabled());
    QCOMPARE(path->text(), QStringLiteral("news.html"));
    QCOMPARE(fixed->checkState(), Qt::PartiallyChecked);
    QVERIFY(!fixed->isEnabled());
    QCOMPARE(bodyTagNow(), QStringLiteral("<BODY>"));

    // Ticking again replaces the path and starts with the fixed box clear.
    whenModal(typePath(QStringLiteral("img/new.gif")));
    clickIndicator(background);
    QCOMPARE(path->text(), QStringLiteral("img/new.gif"));
    // The earlier tick is not brought back; only the grey state and a new background lead here.
    QCOMPARE(fixed->checkState(), Qt::Unchecked);
    path->clear();
    // An emptied field under a ticked box still writes the attribute, with an empty value.
    QCOMPARE(bodyTagNow(), QStringLiteral("<BODY background=\"\">"));
}

QTEST_MAIN(LinkBodyTest)
#include "tst_link_body.moc"
