#pragma once
#include "rules/check_finding.h"

#include <QStringView>

// What libtidy finds in `text` (lines ending at "\n"), without its noise and
// in Japanese where a message has a translation. libtidy keeps global
// state, so checks from any thread run one at a time.
QList<CheckFinding> tidyFindings(QStringView text);
