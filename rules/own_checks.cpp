#include "rules/own_checks.h"

QList<CheckFinding> ownFindings(const PageToCheck&)
{
    return {};
}
