// Every test process runs with a home and XDG folders of its own, empty at
// the start and removed at the end: nothing of the machine's (a recovery
// copy left by a crashed pelto, settings) reaches a test, and no test leaves
// anything behind. Set before main(), so before Qt looks at any of them.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class PrivateHome
{
public:
    PrivateHome()
    {
        if (!home_.isValid())
            qFatal("no temporary home: %s", qPrintable(home_.errorString()));
        const struct {
            const char* variable;
            const char* folder;
        } places[] = {
            {"HOME", ""},
            {"XDG_CONFIG_HOME", ".config"},
            {"XDG_DATA_HOME", ".local/share"},
            {"XDG_STATE_HOME", ".local/state"},
            {"XDG_CACHE_HOME", ".cache"},
            {"XDG_RUNTIME_DIR", "runtime"},
        };
        for (const auto& place : places) {
            const QString path = QDir(home_.path()).filePath(QLatin1String(place.folder));
            QDir().mkpath(path);
            qputenv(place.variable, QFile::encodeName(QDir::cleanPath(path)));
        }
        // Qt insists that the runtime folder is its owner's alone.
        QFile::setPermissions(QDir(home_.path()).filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QTemporaryDir home_;
};

const PrivateHome privateHome;

} // namespace
