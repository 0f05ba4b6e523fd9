#include <QtTest>

#include <QCheckBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "app/Unit1.h"
#include "app/forms.h"
#include "app/page_scroller.h"
#include "app/palette_style.h"
#include "support/app_fixture.h"
#include "support/check_box_input.h"

namespace {

QTabWidget* pages() { return control<QTabWidget>(QStringLiteral("PageControl1")); }

PageScroller* scrollerOf(int tab)
{
    return pages()->widget(tab)->findChild<PageScroller*>();
}

// What a user can click on a tool bar: its buttons, boxes, lists and fields.
QList<QWidget*> controlsOf(const QToolBar* bar)
{
    QList<QWidget*> found;
    for (QWidget* widget : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (widget->isVisibleTo(bar) && !widget->inherits("QToolBarSeparator")
            && !widget->inherits("QToolBarExtension"))
            found.append(widget);
    }
    return found;
}

// Whether `widget` lies whole in the part of the scroller that shows the bar.
bool inView(const PageScroller* scroller, const QWidget* widget)
{
    const QRect shown = scroller->viewport()->rect();
    const QRect at(widget->mapTo(scroller->viewport(), QPoint(0, 0)), widget->size());
    return shown.contains(at);
}

// The widget a mouse click in the middle of `widget` lands on is it or its own part.
bool takesClickInMiddle(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    const QWidget* hit = window->childAt(middle);
    return hit && (hit == widget || widget->isAncestorOf(hit));
}

void pressArrow(QToolButton* arrow)
{
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
}

// Presses the arrows until `widget` is in view: back to the start, then on.
bool bringIntoView(PageScroller* scroller, QWidget* widget)
{
    for (int i = 0; i < 500 && scroller->backButton()->isEnabled(); ++i)
        pressArrow(scroller->backButton());
    for (int i = 0; i < 500 && !inView(scroller, widget); ++i) {
        if (!scroller->forwardButton()->isEnabled())
            return false;
        pressArrow(scroller->forwardButton());
    }
    return inView(scroller, widget);
}

} // namespace

class PageScrollerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        createForms(QString());
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }
    void cleanup() { destroyForms(); }

    // Every control of every tab is reached with the arrows alone, and the
    // arrows show only where the bar is wider than the page.
    void everyControlReachedWithArrows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("arrows");
        const char* const names[] = {"BODY", "文字系", "リンク", "文章構成系",
                                     "テーブル", "リスト", "フォーム", "フレーム"};
        // At 450 pixels the bars of リンク (408), フォーム and フレーム fit.
        const bool narrowArrows[] = {true, true, false, true, true, true, false, false};
        for (int tab = 0; tab < 8; ++tab) {
            QTest::addRow("450 %s", names[tab]) << 450 << tab << narrowArrows[tab];
            QTest::addRow("700 %s", names[tab]) << 700 << tab << (tab == 3);
        }
    }
    void everyControlReachedWithArrows()
    {
        QFETCH(int, width);
        QFETCH(int, tab);
        QFETCH(bool, arrows);
        Form1->resize(width, 500);
        pages()->setCurrentIndex(tab);
        PageScroller* scroller = scrollerOf(tab);
        QTRY_COMPARE(Form1->width(), width);
        QTRY_VERIFY(scroller->isVisible());
        QTRY_COMPARE(scroller->width(), pages()->currentWidget()->width());

        QCOMPARE(scroller->backButton()->isVisible(), arrows);
        QCOMPARE(scroller->forwardButton()->isVisible(), arrows);
        // The arrows stand in the bar's own row: the palette keeps its height.
        QCOMPARE(scroller->height(), PaletteToolBarHeight);
        const int expectedButton = tab < 3 ? 16 : PageScroller::DefaultButtonSize;
        if (arrows) {
            QCOMPARE(scroller->backButton()->width(), expectedButton);
            QCOMPARE(scroller->backButton()->height(), PaletteToolBarHeight);
            QCOMPARE(scroller->forwardButton()->geometry().right(), scroller->width() - 1);
        }

        auto* bar = qobject_cast<QToolBar*>(scroller->widget());
        QVERIFY(bar);
        const QList<QWidget*> controls = controlsOf(bar);
        QVERIFY(!controls.isEmpty());
        for (QWidget* widget : controls) {
            const QString name = widget->objectName();
            QVERIFY2(bringIntoView(scroller, widget), qPrintable(name));
            QVERIFY2(takesClickInMiddle(widget), qPrintable(name));
        }
    }

    // The case that was found: at 450 pixels `face` is out of reach.
    void faceTickedAfterScrolling()
    {
        Form1->resize(450, 500);
        PageScroller* scroller = scrollerOf(1);
        QTRY_COMPARE(Form1->width(), 450);
        auto* face = control<QCheckBox>(QStringLiteral("CheckBoxFont3"));
        QVERIFY(!inView(scroller, face));
        QVERIFY(bringIntoView(scroller, face));
        clickIndicator(face);
        QVERIFY(face->isChecked());
    }

    // Holding an arrow keeps the bar moving; letting go stops it.
    void holdingAnArrowKeepsMoving()
    {
        Form1->resize(450, 500);
        PageScroller* scroller = scrollerOf(1);
        QTRY_COMPARE(Form1->width(), 450);
        QScrollBar* position = scroller->horizontalScrollBar();
        QCOMPARE(position->value(), 0);
        QVERIFY(!scroller->backButton()->isEnabled());
        QToolButton* forward = scroller->forwardButton();
        QTest::mousePress(forward, Qt::LeftButton, Qt::NoModifier, forward->rect().center());
        QTRY_VERIFY(position->value() >= 3 * PageScroller::Step);
        QTest::mouseRelease(forward, Qt::LeftButton, Qt::NoModifier, forward->rect().center());
        const int stopped = position->value();
        QCoreApplication::processEvents();
        QCOMPARE(position->value(), stopped);
        QVERIFY(scroller->backButton()->isEnabled());

        // Widened past the bar: the arrows go and the bar is back at its start.
        Form1->resize(1000, 500);
        QTRY_VERIFY(!forward->isVisible());
        QCOMPARE(position->value(), 0);
    }
};

QTEST_MAIN(PageScrollerTest)
#include "tst_page_scroller.moc"
