/*
 * Describes a small set of HTML pages as data, turns each description into bytes and writes them
 * to disk. The page list and pageBytes are usable on their own, so a test can work out the bytes
 * it expects after a change by passing another word.
 */
#include "common/search_folder.h"

#include "common/encoded_text.h"
#include "common/files.h"
#include "rules/document_file.h"

#include <QDir>
#include <QFile>
#include <QTest>

QList<SearchPage> searchPages()
{
    return {
        { QStringLiteral("euc.htm"), TextEncoding::EucJp, false, false },
        { QStringLiteral("jis.html"), TextEncoding::Iso2022Jp, false, true },
        { QStringLiteral("sjis.html"), TextEncoding::ShiftJis, false, true },
        { QStringLiteral("sub/utf8.html"), TextEncoding::Utf8, false, true },
        { QStringLiteral("sub/utf8_mark.html"), TextEncoding::Utf8, true, false },
    };
}

QByteArray pageBytes(const SearchPage& page, const QString& word)
{
    QString text = QStringLiteral("<html>\n<head>\n<meta charset=\"%1\">\n<title>%2のページ</title>\n</head>\n"
                                  "<body>\n<p>本文に%2があります。</p>\n</body>\n</html>\n")
                       .arg(encodingName(page.encoding), word);
    // Breaks are changed while the page is still text, so the encoder writes them in the page's
    // own encoding.
    if (page.crLf)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // The mark is joined on as raw bytes, outside what the encoder produces.
    return (page.mark ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + encoded(page.encoding, text);
}

void makeSearchFolder(const QString& folder)
{
    QVERIFY(QDir(folder).mkpath(QStringLiteral("sub")));
    // The subfolder has to exist by now, because writeBytes opens files but creates no folders.
    for (const SearchPage& page : searchPages())
        writeBytes(QDir(folder).filePath(page.name), pageBytes(page, SearchWord));
    // The zero byte is appended with an explicit length, as a plain C string would end at it.
    writeBytes(QDir(folder).filePath(BinaryPage), QByteArray("<p>", 3) + QByteArray(1, '\0') + "</p>");
    writeBytes(QDir(folder).filePath(QStringLiteral("notes.txt")), SearchWord.toUtf8());
    // The link in "sub" points back up to the folder, so a search that followed it would go round
    // in a loop.
    QVERIFY(QFile::link(folder, QDir(folder).filePath(QStringLiteral("sub/back"))));
}
