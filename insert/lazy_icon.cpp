/*
 * Wraps an image path in an icon engine that puts off building the real icon until pixels or sizes
 * are asked for. Those requests go through one accessor, which builds the icon once and keeps it,
 * while cloning and the null test need only the path.
 */
#include "insert/lazy_icon.h"

#include <QIconEngine>

namespace {

class LazyIconEngine : public QIconEngine {
public:
    explicit LazyIconEngine(const QString& path)
        : path_(path)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }

    // The copy starts unloaded and builds its own icon when first used.
    QIconEngine* clone() const override { return new LazyIconEngine(path_); }
    QString key() const override { return QStringLiteral("LazyIconEngine"); }
    // A path is given, so there is a picture: no need to read it to say so.
    bool isNull() override { return path_.isEmpty(); }

private:
    const QIcon& icon()
    {
        // The flag, not a null icon, records the attempt, so a path that yields no icon is not
        // tried again.
        if (!loaded_) {
            loaded_ = true;
            icon_ = QIcon(path_);
        }
        return icon_;
    }

    QString path_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon lazyIcon(const QString& path)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new LazyIconEngine(path));
}
