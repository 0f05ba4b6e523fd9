#include <QtTest>
#include <QTemporaryDir>

#include "common/files.h"
#include "common/ordinary_user.h"
#include "common/search_folder.h"
#include "rules/folder_search.h"

#include <sys/stat.h>

// Searching a folder's pages, each in its own encoding, and writing the
// replacements back byte for byte.
class FolderSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void searchesEachPageAsOpenReadsIt();
    void replacesInEachPagesOwnFormat();
    void skipsWithReasons();
    void namesWhatItCannotSearch();
    void writeInPlaceFailingSaysTheFileIsWhole();
    void lineHitsOfLongLines();

private:
    QString path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    // Owns the folder of the current test; replacing it in init() deletes the previous folder with
    // its contents.
    std::unique_ptr<QTemporaryDir> dir_;
};

void FolderSearchTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    makeSearchFolder(dir_->path());
}

// The name patterns pick the pages, subfolders included; the link back to
// the folder is not followed; the binary page is refused with Open's reason.
void FolderSearchTest::searchesEachPageAsOpenReadsIt()
{
    QStringList names;
    // The patterns are separated by two blanks and differ in case from the files: "*.HTML" must
    // still find jis.html, and the gap must not count as a pattern of its own.
    for (const QString& file : listFiles(dir_->path(), QStringLiteral("*.htm  *.HTML")))
        names << QDir(dir_->path()).relativeFilePath(file);
    QCOMPARE(names, (QStringList { "binary.html", "euc.htm", "jis.html", "sjis.html", "sub/utf8.html",
                                   "sub/utf8_mark.html" }));
    // An empty pattern means all files, which adds one to the six pages above.
    QCOMPARE(listFiles(dir_->path(), QString()).size(), 7);

    const SearchPattern pattern(SearchWord, SearchOptions {});
    for (const SearchPage& page : searchPages()) {
        const FileHits hits = searchFile(path(page.name), pattern);
        QVERIFY2(hits.error.isEmpty(), qPrintable(page.name + hits.error));
        QCOMPARE(hits.format.encoding, page.encoding);
        QCOMPARE(hits.format.byteOrderMark, page.mark);
        QCOMPARE(hits.format.lineBreak, page.crLf ? LineBreak::CrLf : LineBreak::Lf);
        // The size is compared first because a failed QCOMPARE leaves the function, which keeps
        // the indexing below within the list.
        QCOMPARE(hits.hits.size(), 2);
        // Lines and columns count from 0, so this is the fourth line, and 7 is the length of
        // "<title>" in front of the match.
        QCOMPARE(hits.hits[0].line, 3);
        QCOMPARE(hits.hits[0].column, 7);
        QCOMPARE(hits.hits[0].lineText, QStringLiteral("<title>検索語のページ</title>"));
        QCOMPARE(hits.hits[1].line, 6);
        QCOMPARE(hits.hits[1].length, 3);
    }
    const FileHits binary = searchFile(path(BinaryPage), pattern);
    // The search reports the reason on a single line, so the line breaks in Open's message are
    // turned into blanks before comparing.
    QCOMPARE(binary.error, readDocumentFile(path(BinaryPage)).error.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    QVERIFY(!binary.error.isEmpty());
    QVERIFY(binary.hits.isEmpty());
}

// Every byte outside the matches stays: encoding, mark and line breaks.
void FolderSearchTest::replacesInEachPagesOwnFormat()
{
    const SearchPattern pattern(QStringLiteral("(検索)語"), SearchOptions { true, false, true });
    for (const SearchPage& page : searchPages()) {
        const FileHits hits = searchFile(path(page.name), pattern);
        // Group 1 holds 検索, so 検索語 becomes 検索結果. The expected bytes below are built anew with that
        // word and not derived from the file.
        const ReplaceOutcome outcome = replaceInFile(hits, pattern, QStringLiteral("\\1結果"));
        QVERIFY2(outcome.written, qPrintable(page.name + outcome.reason));
        QCOMPARE(outcome.replaced, 2);
        QCOMPARE(readBytes(path(page.name)), pageBytes(page, QStringLiteral("検索結果")));
    }
}

// A page changed since it was searched, a replacement its encoding cannot
// hold, a read-only page and one the disk cannot take are left as they are,
// each with its reason.
void FolderSearchTest::skipsWithReasons()
{
    const SearchPattern pattern(SearchWord, SearchOptions {});
    const SearchPage sjis = searchPages().at(2);
    const SearchPage utf8 = searchPages().at(3);
    const SearchPage euc = searchPages().at(0);
    const FileHits sjisHits = searchFile(path(sjis.name), pattern);
    const FileHits utf8Hits = searchFile(path(utf8.name), pattern);
    const FileHits eucHits = searchFile(path(euc.name), pattern);

    const QByteArray changed = pageBytes(sjis, QStringLiteral("別の語"));
    writeBytes(path(sjis.name), changed);
    ReplaceOutcome outcome = replaceInFile(sjisHits, pattern, QStringLiteral("置換"));
    QVERIFY(!outcome.written);
    QCOMPARE(outcome.reason, QStringLiteral("検索の後で変更されています。"));
    QCOMPARE(readBytes(path(sjis.name)), changed);

    const QString emoji = QString::fromUtf8("😀");
    outcome = replaceInFile(eucHits, pattern, emoji);
    QVERIFY(!outcome.written);
    QVERIFY2(outcome.reason.contains(QStringLiteral("EUC-JP")), qPrintable(outcome.reason));
    QCOMPARE(readBytes(path(euc.name)), pageBytes(euc, SearchWord));

    QVERIFY(::chmod(QFile::encodeName(path(utf8.name)).constData(), 0444) == 0);
    outcome = replaceInFile(utf8Hits, pattern, emoji);
    QVERIFY(!outcome.written);
    QVERIFY2(outcome.reason.contains(QStringLiteral("読取専用")), qPrintable(outcome.reason));
    QCOMPARE(readBytes(path(utf8.name)), pageBytes(utf8, SearchWord));
    // A file refused for what it is says nothing of the disk.
    QVERIFY(!outcome.writeFailed);

    // A disk that takes the file only part way: untouched, and the failure
    // is one the next file would meet too.
    const SearchPage mark = searchPages().at(4);
    const QByteArray large = pageBytes(mark, SearchWord) + QByteArray(100000, 'x');
    writeBytes(path(mark.name), large);
    const FileHits largeHits = searchFile(path(mark.name), pattern);
    {
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isActive());
        outcome = replaceInFile(largeHits, pattern, QStringLiteral("置換"));
    }
    QVERIFY(!outcome.written);
    QVERIFY(outcome.writeFailed);
    QCOMPARE(readBytes(path(mark.name)), large);
    QCOMPARE(QDir(path(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A folder it may not enter, a pipe (never opened: that would wait for a
// writer), a loop of links and a file gone between the listing and the
// reading are each listed with the reason; the pages are searched as ever.
void FolderSearchTest::namesWhatItCannotSearch()
{
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("locked")));
    writeBytes(path(QStringLiteral("locked/inside.html")), pageBytes(searchPages().at(2), SearchWord));
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.html"))).constData(), 0644), 0);
    QVERIFY(QFile::link(path(QStringLiteral("loop2.html")), path(QStringLiteral("loop1.html"))));
    QVERIFY(QFile::link(path(QStringLiteral("loop1.html")), path(QStringLiteral("loop2.html"))));
    writeBytes(path(QStringLiteral("gone.html")), pageBytes(searchPages().at(2), SearchWord));
    QVERIFY(OrdinaryUser::openWayTo(dir_->path()));

    QStringList names;
    QStringList reasons;
    QStringList files;
    {
        const OrdinaryUser user;
        QVERIFY(user.isActive());
        files = listFiles(dir_->path(), QStringLiteral("*.htm *.html"));
    }
    QVERIFY(QFile::remove(path(QStringLiteral("gone.html"))));
    {
        const OrdinaryUser user;
        const SearchPattern pattern(SearchWord, SearchOptions {});
        for (const QString& file : files) {
            const FileHits hits = searchFile(file, pattern);
            names << QDir(dir_->path()).relativeFilePath(file);
            reasons << hits.error;
            if (hits.error.isEmpty())
                QCOMPARE(hits.hits.size(), 2);
        }
    }
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0755), 0);
    QCOMPARE(names, (QStringList { "binary.html", "euc.htm", "gone.html", "jis.html", "locked", "loop1.html",
                                   "loop2.html", "pipe.html", "sjis.html", "sub/utf8.html", "sub/utf8_mark.html" }));
    const auto reasonOf = [&](const char* name) { return reasons.at(names.indexOf(QLatin1String(name))); };
    QCOMPARE(reasonOf("locked"), QStringLiteral("フォルダーを読めません。"));
    QVERIFY2(reasonOf("pipe.html").startsWith(QStringLiteral("フォルダーや特殊なファイルは開けません。")), qPrintable(reasonOf("pipe.html")));
    for (const char* name : { "gone.html", "loop1.html", "loop2.html" })
        QVERIFY2(reasonOf(name).startsWith(QStringLiteral("ファイルを開けません")), qPrintable(reasonOf(name)));
    for (const char* name : { "euc.htm", "jis.html", "sjis.html", "sub/utf8.html", "sub/utf8_mark.html" })
        QVERIFY2(reasonOf(name).isEmpty(), qPrintable(reasonOf(name)));

    // A folder it may not read at all is named, not passed by as empty.
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0), 0);
    QStringList top;
    {
        const OrdinaryUser user;
        top = listFiles(path(QStringLiteral("locked")), QString());
    }
    QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("locked"))).constData(), 0755), 0);
    QCOMPARE(top, QStringList { path(QStringLiteral("locked/")) });
}

// In a folder that takes no temporary file the page is written in place;
// when the disk stops that part way, the old bytes go back, and the reason
// says so rather than only that the page could not be written.
void FolderSearchTest::writeInPlaceFailingSaysTheFileIsWhole()
{
    const SearchPage sjis = searchPages().at(2);
    const QByteArray large = pageBytes(sjis, SearchWord) + QByteArray(100000, 'x');
    writeBytes(path(sjis.name), large);
    const SearchPattern pattern(SearchWord, SearchOptions {});
    const FileHits hits = searchFile(path(sjis.name), pattern);
    QCOMPARE(::chmod(QFile::encodeName(path(sjis.name)).constData(), 0666), 0);
    QVERIFY(OrdinaryUser::openWayTo(dir_->path()));
    QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), 0555), 0);
    ReplaceOutcome outcome;
    {
        const OrdinaryUser user;
        QVERIFY(user.isActive());
        const FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.isActive());
        // Longer than the page: the write in place runs into the limit.
        outcome = replaceInFile(hits, pattern, QStringLiteral("置換語").repeated(100));
    }
    QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), 0755), 0);
    QVERIFY(!outcome.written);
    QVERIFY(outcome.writeFailed);
    QVERIFY2(outcome.reason.endsWith(QStringLiteral("元の内容に戻しました。")), qPrintable(outcome.reason));
    QCOMPARE(readBytes(path(sjis.name)), large);
}

// Line numbers count '\n'; a long line shows the stretch around its match.
void FolderSearchTest::lineHitsOfLongLines()
{
    const QString text = QStringLiteral("a\n\nxx") + QString(1000, QLatin1Char('.')) + QStringLiteral("b") + QString(1000, QLatin1Char('.'));
    const SearchPattern pattern(QStringLiteral("[ab]"), SearchOptions { true, false, true });
    const QList<LineHit> hits = lineHits(text, pattern.all(text, 0, text.size()));
    QCOMPARE(hits.size(), 2);
    QCOMPARE(hits[0].line, 0);
    QCOMPARE(hits[0].lineText, QStringLiteral("a"));
    QCOMPARE(hits[1].line, 2);
    QCOMPARE(hits[1].column, 1002);
    // The whole line has 2003 characters. The text is cut around the match, while the column above
    // still refers to the full line.
    QVERIFY(hits[1].lineText.size() < 300);
    QVERIFY(hits[1].lineText.contains(QLatin1Char('b')));
}

QTEST_GUILESS_MAIN(FolderSearchTest)
#include "tst_folder_search.moc"
