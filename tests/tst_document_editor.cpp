// The editor's marks, kept per feature.
#include "editor/document_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>

namespace {

QTextEdit::ExtraSelection markOf(QTextDocument* document, int from, int to, const QColor& colour)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document);
    mark.cursor.setPosition(from);
    mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
    mark.format.setBackground(colour);
    return mark;
}

QList<QColor> shownColours(const DocumentEditor& editor)
{
    QList<QColor> colours;
    for (const QTextEdit::ExtraSelection& mark : editor.extraSelections())
        colours << mark.format.background().color();
    return colours;
}

} // namespace

class DocumentEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One feature's marks leave the others' standing.
    void marksPerFeature()
    {
        DocumentEditor editor;
        editor.setPlainText(QStringLiteral("one two three"));
        QObject first, second;
        editor.setMarks(&first, {markOf(editor.document(), 0, 3, Qt::red)});
        editor.setMarks(&second, {markOf(editor.document(), 4, 7, Qt::green)});
        QCOMPARE(shownColours(editor), (QList<QColor>{Qt::red, Qt::green}));
        editor.setMarks(&first, {});
        QCOMPARE(shownColours(editor), QList<QColor>{Qt::green});
    }

    // Marks taken away in an edit, before its layout: Qt lays out the line
    // where they stood to find it, and a feature that follows the layout
    // (as marks of what is in view do) marks anew meanwhile. Its marks are
    // the ones shown, and Qt is not handed them while it reads the old.
    void marksAskedForWhileTaken()
    {
        DocumentEditor editor;
        editor.resize(300, 120);
        editor.setPlainText(QStringLiteral("a\n") + QString(300, u'b'));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QObject tag, inView;
        const int wide = editor.document()->lastBlock().position();
        editor.setMarks(&tag, {markOf(editor.document(), wide, wide + 3, Qt::red)});
        bool taking = false;
        int asked = 0;  // while the old marks are taken: the only time here
        connect(editor.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, &inView,
                [&] {
                    if (!taking)
                        return;
                    ++asked;
                    editor.setMarks(&inView, {markOf(editor.document(), 0, 1, Qt::green)});
                });
        connect(editor.document(), &QTextDocument::contentsChange, &tag, [&] {
            taking = true;
            editor.setMarks(&tag, {});
            taking = false;
        });
        // Lines put into the wide one: the marked text moves to a line not
        // laid out yet, wider than any before.
        QTextCursor before(editor.document());
        before.setPosition(wide);
        before.insertText(QStringLiteral("x\n").repeated(30) + QString(400, u'c'));
        QVERIFY(asked > 0);
        QCOMPARE(shownColours(editor), QList<QColor>{Qt::green});
    }
};

QTEST_MAIN(DocumentEditorTest)
#include "tst_document_editor.moc"
