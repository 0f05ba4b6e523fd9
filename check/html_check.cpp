/*
 * Joins two lists of findings, then sorts, since appending keeps them grouped by source.
 */
#include "check/html_check.h"

#include "check/tidy_check.h"

QList<CheckFinding> checkHtml(const PageToCheck& page)
{
    QList<CheckFinding> findings = tidyFindings(page.text);
    findings += ownFindings(page);
    sortFindings(&findings);
    return findings;
}
