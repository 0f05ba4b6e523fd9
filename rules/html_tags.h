#pragma once
#include <QStringView>

#include <functional>

// What a walk over a page's tags reports, in the order of the text. Offsets
// count from the start of the text.
struct HtmlTagHandlers {
    // A start tag ended; `after` is just past its ">".
    std::function<void(QStringView element, qsizetype after)> startTagEnd;
    // An attribute of a start tag with a value, quotes included; a value
    // split by a line break or a character reference reports its first part.
    std::function<void(QStringView element, QStringView name, qsizetype valueStart, qsizetype valueLength)> attribute;
};

// Walks the tags of a whole page, lines separated by "\n", reading comments,
// declarations, quotes and SCRIPT and STYLE as the colouring does.
void walkHtmlTags(QStringView text, const HtmlTagHandlers& handlers);
