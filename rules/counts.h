#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

// A count typed into a field: not empty, ASCII digits only, no leading "0".
bool NaturalNumberText(const QString& text);
// The accepted count as a number; nothing for a refused text or one beyond
// the 32-bit range.
std::optional<int> naturalNumber(const QString& text);

// Whether `fixed` characters plus `count` times `each` characters fit into
// the editor; safe for any count, nothing is multiplied out.
bool fitsEditor(qint64 fixed, qint64 each, qint64 count);

// What the user is told when a text would take the document past its limit.
QString tooLongForDocumentText();
