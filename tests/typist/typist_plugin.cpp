// A keyboard for a real pelto process started by a test. Loaded with
//   QT_PLUGIN_PATH=<dir> QT_QPA_GENERIC_PLUGINS=peltotypist:<text>
// it waits until a text editor has the focus and types <text> into it, key
// by key, the way a keyboard plugin delivers keys.
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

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
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(target, &release);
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
