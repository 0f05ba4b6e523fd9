// What the typing help costs on the largest document, side by side with a
// bare QPlainTextEdit doing the same key in the same run:
//   "/" after "<" at the end (pelto completes the end tag),
//   a caret move into a tag name right after an edit (the pairs are read
//   again) and one without an edit in between.
// Build it in a RelWithDebInfo or Release tree and run:
//   QT_QPA_PLATFORM=offscreen ./bench_typing [RUNS]
#include "app/Unit1.h"
#include "app/forms.h"
#include "common/large_document.h"
#include "editor/document_editor.h"
#include "rules/document_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds `work` takes, `runs` times, with `reset` (not timed) before each.
QList<double> measure(int runs, const std::function<void()>& reset, const std::function<void()>& work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        reset();
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    return times;
}

void report(const char* what, const QList<double>& pelto, const QList<double>& bare)
{
    std::printf("%-40s pelto %8.3f ms   bare %8.3f ms   ratio %6.2f\n", what, median(pelto), median(bare),
                median(pelto) / median(bare));
}

void setText(QPlainTextEdit* editor, const QString& text, int caret)
{
    editor->setPlainText(text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(caret);
    editor->setTextCursor(cursor);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    createForms(QString());
    QPlainTextEdit* pelto = Form1->editor();
    Form1->show();
    QPlainTextEdit bare;
    bare.setLineWrapMode(QPlainTextEdit::NoWrap);
    bare.setFont(pelto->font());
    bare.resize(pelto->size());
    bare.show();

    // "/" at the end, room left for the completion.
    const QString slashText = largeDocument().left(MaxDocumentLength - 16) + QStringLiteral("<B>x<");
    const auto typeSlash = [](QPlainTextEdit* editor) {
        return [editor] { QTest::keyClick(editor, Qt::Key_Slash, Qt::NoModifier); };
    };
    const auto resetSlash = [&slashText](QPlainTextEdit* editor) {
        return [editor, &slashText] {
            if (editor->toPlainText().size() != slashText.size())
                setText(editor, slashText, int(slashText.size()));
        };
    };
    // The undo steps of a run are dropped with the text at each reset; the
    // bare editor types only the "/".
    QList<double> peltoSlash, bareSlash;
    for (int i = 0; i < runs; ++i) {
        peltoSlash += measure(1, [&] { setText(pelto, slashText, int(slashText.size())); }, typeSlash(pelto));
        bareSlash += measure(1, resetSlash(&bare), typeSlash(&bare));
        setText(&bare, slashText, int(slashText.size()));
    }
    if (!pelto->toPlainText().endsWith(QLatin1String("<B>x</B>")))
        std::printf("the completion did not happen\n");

    // A caret move from the text into a tag name near the end: the pairs are
    // read from the whole text.
    const QString moveText = largeDocument().left(MaxDocumentLength - 16) + QStringLiteral("<B>x</B>");
    const int atEnd = int(moveText.size());  // Left goes from "</B>|" to "</B|>"
    const auto edited = [&moveText, atEnd](QPlainTextEdit* editor) {
        return [editor, &moveText, atEnd] {
            if (editor->toPlainText().size() != moveText.size())
                setText(editor, moveText, atEnd);
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(atEnd);
            cursor.insertText(QStringLiteral("y"));
            cursor.deletePreviousChar();  // an edit that leaves the text as it was
            editor->setTextCursor(cursor);
        };
    };
    const auto left = [](QPlainTextEdit* editor) { return [editor] { QTest::keyClick(editor, Qt::Key_Left); }; };
    setText(pelto, moveText, atEnd);
    setText(&bare, moveText, atEnd);
    report("caret into a tag name after an edit", measure(runs, edited(pelto), left(pelto)),
           measure(runs, edited(&bare), left(&bare)));
    if (pelto->extraSelections().size() != 2)
        std::printf("the tags were not marked\n");

    const auto moved = [atEnd](QPlainTextEdit* editor) {
        return [editor, atEnd] {
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(atEnd);
            editor->setTextCursor(cursor);
        };
    };
    report("caret into a tag name, no edit", measure(runs, moved(pelto), left(pelto)),
           measure(runs, moved(&bare), left(&bare)));
    report("\"/\" after \"<\" at the end", peltoSlash, bareSlash);
    destroyForms();
    return 0;
}
