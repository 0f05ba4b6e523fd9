#include "rules/file_names.h"

namespace {

// Position of the separator before the last path component, or -1.
qsizetype lastSeparator(const QString& path)
{
    qsizetype at = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    at = qMax(at, path.lastIndexOf(QLatin1Char('\\')));
#endif
    return at;
}

} // namespace

QString withHtmlExtension(const QString& name)
{
    if (name.lastIndexOf(QLatin1Char('.')) > lastSeparator(name))
        return name;
    return name + QStringLiteral(".html");
}

QString templateFilePathFor(const QString& executablePath)
{
    const qsizetype slash = lastSeparator(executablePath);
    const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
    // Only a dot in the file name itself counts, never one in a folder name.
    const QString stem = dot > slash ? executablePath.left(dot) : executablePath;
    return stem + QStringLiteral(".ini");
}
