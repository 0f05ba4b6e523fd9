#include "check/html_check.h"

#include "check/tidy_check.h"
#include "rules/html_elements.h"

namespace {

// libtidy reads nested elements by recursion and compares a tag's
// attributes pairwise: beyond these its time grows with their square (13 s
// for 100000 nested DIV) and its stack with the depth, so such a page gets
// pelto's own checks and a note instead.
constexpr int MaxTidyDepth = 16384;
constexpr int MaxTidyAttributes = 2000;

} // namespace

QList<CheckFinding> checkHtml(const PageToCheck& page)
{
    QList<CheckFinding> findings;
    const HtmlExtent extent = htmlExtent(page.text);
    if (extent.depth > MaxTidyDepth || extent.attributes > MaxTidyAttributes) {
        const bool deep = extent.depth > MaxTidyDepth;
        const auto [line, column] = TextPositions(page.text).at(deep ? extent.depthAt : extent.attributesAt);
        findings.append({ line, column, FindingKind::Warning,
                          deep ? QStringLiteral("要素の入れ子が %1 段を超えるため、libtidy の検査を省きました")
                                     .arg(MaxTidyDepth)
                               : QStringLiteral("1 つのタグの属性が %1 個を超えるため、libtidy の検査を省きました")
                                     .arg(MaxTidyAttributes) });
    } else {
        findings = tidyFindings(page.text);
    }
    findings += ownFindings(page);
    sortFindings(&findings);
    return findings;
}
