// RelativePath on a document path and a file path, one line each.
#include "fuzz_support.h"
#include "rules/relative_path.h"

#include <QDir>

namespace {

// A full path with a file name and nothing to tidy: no "//", "." or "..",
// no "/" at the end. Only such paths reach RelativePath from the path chooser.
bool isTidyFilePath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.size() < 2 || QDir::cleanPath(path) != path)
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".")) && !parts.contains(QStringLiteral(".."));
}

void checkTidyPaths(const QString& document, const QString& file)
{
    const QString relative = RelativePath(document, file);
    check(!relative.isEmpty() && !relative.startsWith(QLatin1Char('/')),
          "a relative path for two full paths", {document, file, relative});

    // It leads from the document's folder to the file.
    const QString folder = document.left(document.lastIndexOf(QLatin1Char('/')));
    check(QDir::cleanPath(folder + QLatin1Char('/') + relative) == file,
          "the relative path leads to the file", {document, file, relative});

    // It never climbs out of a folder only to step back into it.
    const QStringList documentParts = document.split(QLatin1Char('/'));
    QStringList steps = relative.split(QLatin1Char('/'));
    qsizetype climbs = 0;
    while (climbs < steps.size() && steps[climbs] == QLatin1String(".."))
        ++climbs;
    steps = steps.mid(climbs);
    check(!steps.isEmpty(), "the relative path ends in a name", {document, file, relative});
    // documentParts: "", the folders, the file name.
    const qsizetype documentFolders = documentParts.size() - 2;
    check(climbs <= documentFolders, "climbs no higher than the root", {document, file, relative});
    if (climbs > 0 && steps.size() > 1) {
        const QString leftFolder = documentParts[documentFolders - climbs + 1];
        check(steps.first() != leftFolder, "the shortest way", {document, file, relative});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList paths = inputFields(inputText(data, size), 2);
    const QString& document = paths[0];
    const QString& file = paths[1];

    // Any text at all: no crash, and no file gives no path.
    const QString relative = RelativePath(document, file);
    if (file.isEmpty())
        check(relative.isEmpty(), "an empty file path gives an empty text", {document, relative});

    // The same names made into full, tidy paths.
    const QString tidyDocument = QDir::cleanPath(QLatin1Char('/') + document);
    const QString tidyFile = QDir::cleanPath(QLatin1Char('/') + file);
    if (isTidyFilePath(tidyDocument) && isTidyFilePath(tidyFile))
        checkTidyPaths(tidyDocument, tidyFile);
    return 0;
}
