#include "preview/preview_browser.h"

PreviewBrowser::PreviewBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // Links are handed to the browser by the pane; the view never follows one.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant PreviewBrowser::loadResource(int type, const QUrl& name)
{
    // The document's base URL has already made relative names absolute. A
    // file URL with a host names a share on another machine: network too.
    const bool local = name.isLocalFile() && name.host().isEmpty();
    QVariant data;
    if (local)
        data = QTextBrowser::loadResource(type, name);
    // Bounded: a page asks for each resource once per refresh.
    if (requests_.size() < 1000)
        requests_.append({name, local && data.isValid()});
    return data;
}
