/*
 * Checks how a link from a document to a file is written, and how a document path given on its own
 * is completed to a full one. The link rows are plain text comparisons on paths that the test does
 * not create. The completion rows need a real current folder, so that test builds a scratch folder
 * for each row, enters it for one call and leaves it again.
 */
#include <QtTest>

#include "rules/relative_path.h"

class RelativePathTest : public QObject
{
    Q_OBJECT
private slots:
    void relativePath_data();
    void relativePath();
    void completedDocumentPath_data();
    void completedDocumentPath();
};

void RelativePathTest::relativePath_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("same folder") << "/srv/site/index.html" << "/srv/site/news.html" << "news.html";
    QTest::newRow("same folder, names sharing a prefix")
        << "/srv/site/index.html" << "/srv/site/index.html.bak" << "index.html.bak";
    QTest::newRow("the document itself") << "/srv/site/index.html" << "/srv/site/index.html"
                                         << "index.html";
    QTest::newRow("subfolder") << "/srv/site/index.html" << "/srv/site/img/top/logo.gif"
                               << "img/top/logo.gif";
    QTest::newRow("parent") << "/srv/site/news/today.html" << "/srv/site/index.html"
                            << "../index.html";
    // One "../" for each folder between the document and the shared folder: 2024 and news make
    // two.
    QTest::newRow("two levels up") << "/srv/site/news/2024/today.html" << "/srv/site/index.html"
                                   << "../../index.html";
    QTest::newRow("sister folder") << "/srv/site/news/today.html" << "/srv/site/img/logo.gif"
                                   << "../img/logo.gif";
    // Paths have to be compared by whole folder names. Comparing characters would take "news" for
    // a shared part of "newsletter".
    QTest::newRow("folders sharing a prefix are different folders")
        << "/srv/site/news/today.html" << "/srv/site/newsletter/may.html" << "../newsletter/may.html";
    // Site and site differ, so the shared part ends at /srv and both Site and news have to be
    // climbed.
    QTest::newRow("letter case counts") << "/srv/Site/news/today.html" << "/srv/site/news/old.html"
                                        << "../../site/news/old.html";
    QTest::newRow("double-byte names") << "/srv/表/ソフト/索引.html" << "/srv/表/画像/ソ.gif"
                                       << "../画像/ソ.gif";
    QTest::newRow("document at the root") << "/index.html" << "/img/logo.gif" << "img/logo.gif";
    QTest::newRow("empty file path") << "/srv/site/index.html" << "" << "";
    // Without a shared root no relative link exists, so the file's path is returned whole.
    QTest::newRow("another drive: the full path")
        << "C:/site/index.html" << "D:/img/logo.gif" << "D:/img/logo.gif";
#ifdef Q_OS_WIN
    // Links use forward slashes, so the separators of a Windows path are converted.
    QTest::newRow("backslashes") << "C:\\site\\news\\today.html" << "C:\\site\\img\\logo.gif"
                                 << "../img/logo.gif";
#else
    // On other systems the backslash is an ordinary character in a file name and must be kept.
    QTest::newRow("a backslash is part of a name here")
        << "/srv/site/index.html" << "/srv/site/a\\b.gif" << "a\\b.gif";
#endif
}

void RelativePathTest::relativePath()
{
    QFETCH(QString, document);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QCOMPARE(RelativePath(document, file), expected);
}

void RelativePathTest::completedDocumentPath_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("expected");  // {root}: the scratch folder holding work/site

    // The current folder is {root}/work/site.
    QTest::newRow("bare name") << "index.html" << "{root}/work/site/index.html";
    // Neither this document nor its news folder is created, so completing a path must not need
    // them to exist.
    QTest::newRow("in a subfolder") << "./news/today.html" << "{root}/work/site/news/today.html";
    QTest::newRow("in the parent") << "../index.html" << "{root}/work/index.html";
    QTest::newRow("full path stays") << "/srv/page.html" << "/srv/page.html";
}

void RelativePathTest::completedDocumentPath()
{
    QFETCH(QString, document);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("work/site")));
    // The current folder belongs to the whole process, so it is remembered here for the later rows
    // and tests.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("work/site"))));
    const QString completed = ::completedDocumentPath(document);
    // Restored before the comparison, because a failing QCOMPARE returns at once. It also gets the
    // process out of the scratch folder before QTemporaryDir removes it.
    QDir::setCurrent(previous);
    // The system may report the current folder with symbolic links resolved, so the expected root
    // is resolved too. A row without {root} is compared as written.
    QCOMPARE(completed, expected.replace(QLatin1String("{root}"), QDir(root.path()).canonicalPath()));
}

QTEST_GUILESS_MAIN(RelativePathTest)
#include "tst_relative_path.moc"
