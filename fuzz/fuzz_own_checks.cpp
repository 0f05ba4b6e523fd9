// pelto's own checks over any page without a file: every finding stands on
// a line of the page, at a column of that line, and they come in order.
#include "fuzz_support.h"
#include "rules/own_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PageToCheck page;
    page.text = inputText(data, size);
    page.declaration = QStringLiteral("EUC-JP");
    page.declarationNote = QStringLiteral("note");
    const QStringList lines = page.text.split(QLatin1Char('\n'));
    const QList<CheckFinding> findings = ownFindings(page);
    for (qsizetype i = 0; i < findings.size(); ++i) {
        const CheckFinding& f = findings[i];
        check(f.line >= 1 && f.line <= lines.size(), "on a line of the page", {QString::number(f.line)});
        const QString& line = lines[f.line - 1];
        check(f.column >= 1 && f.column <= line.size() + 1, "at a column of its line", {QString::number(f.column), line});
        check(!f.message.isEmpty(), "says something");
        if (i > 0) {
            const CheckFinding& before = findings[i - 1];
            check(before.line < f.line || (before.line == f.line && before.column <= f.column), "in order");
        }
    }
    return 0;
}
