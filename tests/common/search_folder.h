#pragma once
#include "rules/encoding_detection.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A folder of pages to search across: each encoding, with and without a
// UTF-8 mark, CR LF and LF, a subfolder, a binary file, a file the name
// patterns leave out, and a link back to the folder that must not be followed.
struct SearchPage {
    QString name;  // relative to the folder, '/'-separated
    TextEncoding encoding;
    bool mark;
    bool crLf;
};
QList<SearchPage> searchPages();

// The word each page holds twice, on lines 4 and 7.
inline const QString SearchWord = QStringLiteral("検索語");
// A page's bytes with `word` where SearchWord stands.
QByteArray pageBytes(const SearchPage& page, const QString& word);

// Writes the folder into `folder` (which exists); fails the running test
// when it cannot.
void makeSearchFolder(const QString& folder);
// Not searched: "binary.html" holds a zero byte.
inline const QString BinaryPage = QStringLiteral("binary.html");
