// A keyboard for a real pelto process started by a test. Loaded with
//   QT_PLUGIN_PATH=<dir> QT_QPA_GENERIC_PLUGINS=peltotypist:<text>
// it waits until a text editor has the focus and types <text> into it, key
// by key, the way a keyboard plugin delivers keys. A control character in
// <text> is its Ctrl key, as a terminal sends them (U+0013 is Ctrl+S), and
// goes to the shortcuts first.
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

// What the window system's key delivery asks before a key press (QtTest
// uses it the same way).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

void typeKey(QObject* target, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (modifiers != Qt::NoModifier && qt_sendShortcutOverrideEvent(target, 0, key, modifiers))
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

class Typist : public QObject
{
public:
    explicit Typist(const QString& text)
        : text_(text)
    {
        auto* poll = new QTimer(this);
        poll->setInterval(50);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            QObject* target = QGuiApplication::focusObject();
            if (!target || !target->inherits("QPlainTextEdit"))
                return;
            poll->stop();
            for (const QChar c : text_) {
                if (c.unicode() >= 1 && c.unicode() <= 26)
                    typeKey(target, Qt::Key_A + c.unicode() - 1, Qt::ControlModifier, QString());
                else
                    typeKey(target, 0, Qt::NoModifier, QString(c));
            }
        });
        poll->start();
    }

private:
    QString text_;
};

} // namespace

class TypistPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "typist.json")
public:
    QObject* create(const QString&, const QString& text) override
    {
        return new Typist(text);
    }
};

#include "typist_plugin.moc"
