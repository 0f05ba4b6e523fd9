/*
 * Builds one fixed text by repeating a tagged Japanese phrase, cut to equal lines and padded to
 * the exact maximum length.
 */
#include "common/large_document.h"

#include "rules/document_file.h"

QString largeDocument()
{
    const int lines = 10000;
    // 524288 / 10000 gives 52, so a line holds 51 characters and its break; the division's
    // remainder is filled with "x" after the last break.
    const int perLine = MaxDocumentLength / lines - 1;  // one character for the break
    const QString kana = QStringLiteral("日本語のテキストとタグ<P>あいうえお漢字カタカナ");
    QString text;
    for (int i = 0; i < lines; ++i) {
        QString line;
        while (line.size() < perLine)
            line += kana;
        line.truncate(perLine);
        text += line + QLatin1Char('\n');
    }
    text += QString(MaxDocumentLength - documentLength(text), QLatin1Char('x'));
    return text;
}
