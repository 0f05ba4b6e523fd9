#include "app/no_settings.h"

#include <QSettings>
#include <QString>

void keepNoSettings()
{
#ifdef Q_OS_UNIX
    // A "folder" below a device file: no file there can be opened or made,
    // so Qt's dialogs find no stored values and store none.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
#endif
}
