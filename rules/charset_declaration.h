#pragma once
// Where a document names its own encoding, for rewriting that name in place.
#include <QList>
#include <QString>
#include <QStringView>

struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextRange& other) const { return start == other.start && length == other.length; }
};

// The encoding names a document declares, in order: the `encoding` of an
// XML declaration at its start, and the first <meta> that declares one, as
// the HTML prescan finds it (comments skipped): its `charset` value, or the
// part after "charset=" in the `content` of http-equiv="Content-Type".
// Each range holds the name alone, without quotes.
QList<TextRange> charsetDeclarationValues(QStringView text);
