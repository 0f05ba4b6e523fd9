#pragma once
#include "rules/own_checks.h"

// Everything the check pane shows for a page: libtidy's findings and
// pelto's own, sorted by position.
QList<CheckFinding> checkHtml(const PageToCheck& page);
