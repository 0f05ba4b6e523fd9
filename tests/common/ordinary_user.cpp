/*
 * Switches a root process to an unprivileged effective user and group for an object's lifetime,
 * with helpers that make files reachable for that user or owned by it.
 */
#include "common/ordinary_user.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t Nobody = 65534;
}

OrdinaryUser::OrdinaryUser()
{
    // Without root there is nothing to switch, so active_ keeps its initial true.
    if (::geteuid() != 0)
        return;
    // The group first: once the user is nobody it may no longer change it.
    switched_ = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    active_ = switched_;
}

OrdinaryUser::~OrdinaryUser()
{
    // The user comes back first, since the group may be set to 0 only with root's rights again.
    if (switched_) {
        [[maybe_unused]] const int user = ::seteuid(0);
        [[maybe_unused]] const int group = ::setegid(0);
    }
}

bool OrdinaryUser::openWayTo(const QString& folder)
{
    const QString top = QDir::cleanPath(QDir::tempPath());
    QString at = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The slash keeps the temporary folder itself out: for /tmp/a/b the loop changes b, then a,
    // and stops at /tmp. A folder outside it is left alone and gives true.
    while (at.startsWith(top + QLatin1Char('/'))) {
        struct stat info {};
        const QByteArray name = QFile::encodeName(at);
        if (::stat(name.constData(), &info) != 0 || ::chmod(name.constData(), info.st_mode | 0555) != 0)
            return false;
        at = QFileInfo(at).absolutePath();
    }
    return true;
}

bool OrdinaryUser::giveTo(const QString& path)
{
    return ::geteuid() != 0 || ::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}
