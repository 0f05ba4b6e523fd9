/*
 * Runs libtidy over one page and turns its messages into findings. tidyFindings hangs a Collected
 * on the libtidy document, and libtidy calls takeMessage while it parses, repairs and diagnoses.
 * takeMessage drops what is of no use, words the rest and appends it there. The Collected lives on
 * the stack of tidyFindings, so the document must be released before that returns.
 */
#include "check/tidy_check.h"

#include "rules/tidy_messages.h"

#include <QMutex>
#include <QMutexLocker>

#include <climits>

#include <tidy.h>
#include <tidybuffio.h>

namespace {

struct Collected {
    QList<CheckFinding> findings;
    QStringList unknownElements;  // "<bold>"
};

QString argumentText(TidyMessage message, TidyMessageArgument* argument)
{
    switch (tidyGetArgType(message, argument)) {
    case tidyFormatType_STRING: return QString::fromUtf8(tidyGetArgValueString(message, argument));
    case tidyFormatType_INT: return QString::number(tidyGetArgValueInt(message, argument));
    case tidyFormatType_UINT: return QString::number(tidyGetArgValueUInt(message, argument));
    case tidyFormatType_DOUBLE: return QString::number(tidyGetArgValueDouble(message, argument));
    default: return QString();
    }
}

Bool TIDY_CALL takeMessage(TidyMessage message)
{
    const TidyReportLevel level = tidyGetMessageLevel(message);
    // Summaries and notes about the configuration say nothing about a place.
    if (level == TidyConfig || level >= TidyDialogueSummary || tidyGetMessageLine(message) < 1)
        return no;
    const QByteArrayView key(tidyGetMessageKey(message));
    QStringList arguments;
    // Fetching an argument also moves the iterator on; it becomes null after the last one, which
    // ends the loop.
    for (TidyIterator it = tidyGetMessageArguments(message); it;) {
        TidyMessageArgument argument = tidyGetNextMessageArgument(message, &it);
        arguments.append(argumentText(message, &argument));
    }
    if (isTidyNoise(key, arguments))
        return no;
    auto* collected = static_cast<Collected*>(tidyGetAppData(tidyGetMessageDoc(message)));
    // An unknown element is one fault, not three: it, and its start and end tag dropped.
    if (key == "UNKNOWN_ELEMENT" && !arguments.isEmpty())
        collected->unknownElements.append(arguments.first());
    // With "<bold>" noted, a discarded "<bold>" and a discarded "</bold>" both match, as the slash
    // is taken out first. It is taken out of a copy, so the argument stays whole for the message
    // text.
    if (key == "DISCARDING_UNEXPECTED" && !arguments.isEmpty()
        && collected->unknownElements.contains(QString(arguments.first()).remove(QLatin1Char('/'))))
        return no;
    CheckFinding finding;
    finding.line = tidyGetMessageLine(message);
    finding.column = qMax(1, tidyGetMessageColumn(message));
    // libtidy's levels are ordered, so bad-document and fatal messages count as errors too.
    finding.kind = level >= TidyError ? FindingKind::Error : FindingKind::Warning;
    finding.message = tidyMessageText(key, arguments, QString::fromUtf8(tidyGetMessage(message)));
    collected->findings.append(finding);
    return no;  // nothing goes to tidy's own error output
}

} // namespace

QList<CheckFinding> tidyFindings(QStringView text)
{
    static QMutex oneAtATime;
    QByteArray utf8 = text.toUtf8();
    Collected collected;

    QMutexLocker locker(&oneAtATime);
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &collected);
    tidySetMessageCallback(doc, takeMessage);
    tidySetCharEncoding(doc, "utf8");
    tidyOptSetInt(doc, TidyShowErrors, INT_MAX);  // all of them, not the first six
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetInt(doc, TidyTabSize, 1);  // a tab is one column, as in the status bar
    tidyOptSetBool(doc, TidyQuiet, yes);
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors);
    TidyBuffer input;
    tidyBufInit(&input);
    // The buffer borrows the bytes of utf8, which must outlive the parse. It is detached
    // afterwards, not freed, because the memory belongs to the QByteArray.
    tidyBufAttach(&input, reinterpret_cast<byte*>(utf8.data()), uint(utf8.size()));
    // Only a negative result means that libtidy could not go on; pages with warnings or errors
    // give positive ones and still get the later steps.
    if (tidyParseBuffer(doc, &input) >= 0 && tidyCleanAndRepair(doc) >= 0)
        tidyRunDiagnostics(doc);
    tidyBufDetach(&input);
    tidyBufFree(&errors);
    tidyRelease(doc);
    return collected.findings;
}
