#pragma once
#include "rules/check_finding.h"

#include <QString>

// A page as the check sees it.
struct PageToCheck {
    QString text;         // lines end at "\n"
    QString folder;       // the document's folder; empty: it has no file yet
    QString declaration;  // the charset the page declares, when the save writes another
    QString declarationNote;  // what the status bar says about that
};

// pelto's own checks, for the faults Japanese typing makes that tidy misses:
// a full-width space inside a tag, full-width brackets used as a tag,
// typographic quotes around an attribute value, local link and image
// targets that are missing or differ in letter case, a charset declaration
// other than the encoding saved, and a comment that is never closed.
QList<CheckFinding> ownFindings(const PageToCheck& page);
