// Work held back until a window has been drawn once (the window icon).
#include "app/after_first_paint.h"

#include <QLabel>
#include <QPaintEvent>
#include <QTest>

namespace {

// A window that notes, at each paint, how often the held-back work has run.
class NotingWindow : public QLabel
{
public:
    int* ran = nullptr;
    QList<int> ranAtPaint;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ranAtPaint.append(*ran);
        QLabel::paintEvent(event);
    }
};

} // namespace

class AfterFirstPaintTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Nothing runs before the first paint; the work runs once after it,
    // however often the window is painted again.
    void runsOnceAfterTheFirstPaint()
    {
        int ran = 0;
        NotingWindow window;
        window.ran = &ran;
        window.setText(QStringLiteral("pelto"));
        afterFirstPaint(&window, [&ran] { ++ran; });
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(ran, 1);
        QVERIFY(!window.ranAtPaint.isEmpty());
        QCOMPARE(window.ranAtPaint.first(), 0);

        window.repaint();
        window.update();
        QTRY_VERIFY(window.ranAtPaint.size() >= 3);
        QCoreApplication::processEvents();
        QCOMPARE(ran, 1);
    }

    // A window closed before it was ever drawn takes the work with it.
    void droppedWithAWindowNeverShown()
    {
        int ran = 0;
        {
            QWidget window;
            afterFirstPaint(&window, [&ran] { ++ran; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(ran, 0);
    }
};

QTEST_MAIN(AfterFirstPaintTest)
#include "tst_after_first_paint.moc"
