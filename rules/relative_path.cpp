#include "rules/relative_path.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace {

QStringList components(const QString& path)
{
#ifdef Q_OS_WIN
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators);
#else
    return path.split(QLatin1Char('/'));
#endif
}

} // namespace

// Hand-written, not QDir::relativeFilePath(): that one compares without
// regard to case on Windows and tidies the paths first, where every
// component must count exactly as it is written.
QString RelativePath(const QString& documentPath, const QString& filePath)
{
    if (filePath.isEmpty())
        return {};
    const QStringList document = components(documentPath);
    const QStringList file = components(filePath);
    // Everything before the last component is a folder; the first is the
    // root or drive.
    const qsizetype documentFolders = document.size() - 1;
    const qsizetype fileFolders = file.size() - 1;
    qsizetype shared = 0;
    while (shared < documentFolders && shared < fileFolders && document[shared] == file[shared])
        ++shared;
    // Not even the drive in common: only the full path leads there.
    if (shared == 0)
        return file.join(QLatin1Char('/'));
    return QStringLiteral("../").repeated(documentFolders - shared)
        + file.mid(shared).join(QLatin1Char('/'));
}

QString completedDocumentPath(const QString& documentPath)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(documentPath));
}
