#pragma once
#include <QStringView>

#include <functional>

// What a walk over a page's tags reports, in the order of the text. Offsets
// count from the start of the text.
struct HtmlTagHandlers {
    // A start tag ended; `after` is just past its ">".
    std::function<void(QStringView element, qsizetype after)> startTagEnd;
    // An attribute of a start tag with a value, quotes included.
    std::function<void(QStringView element, QStringView name, qsizetype valueStart, qsizetype valueLength)> attribute;
};

// Walks the start tags of a whole page as the document's tokenizer reads them.
void walkHtmlTags(QStringView text, const HtmlTagHandlers& handlers);
