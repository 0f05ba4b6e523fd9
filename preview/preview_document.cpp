#include "preview/preview_document.h"

namespace {

// Bounded: a page asks for each resource once per layout.
constexpr qsizetype RequestLimit = 1000;

} // namespace

bool isLocalResource(const QUrl& url)
{
    return url.isLocalFile() && url.host().isEmpty();
}

QVariant PreviewDocument::loadResource(int type, const QUrl& name)
{
    const bool local = isLocalResource(name);
    QVariant data;
    // Qt's own reading: through the view when the page has one, and kept.
    if (local)
        data = QTextDocument::loadResource(type, name);
    if (requests_.size() < RequestLimit)
        requests_.append({name, local && data.isValid()});
    return data;
}
