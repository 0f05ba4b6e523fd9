#include "typing/end_tag_completion.h"

#include "editor/document_editor.h"
#include "rules/html_elements.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

EndTagCompletion::EndTagCompletion(DocumentEditor* editor)
    : QObject(editor), editor_(editor)
{
    setObjectName(QStringLiteral("EndTagCompletion"));
    editor->installEventFilter(this);
    connect(editor->document(), &QTextDocument::contentsChange, this, [this](int from) {
        if (from < read_.position())
            read_.forget();
    });
}

namespace {

// A "/" typed on the keyboard or committed alone by an input method.
bool typesSlash(QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return static_cast<QKeyEvent*>(event)->text() == QLatin1String("/");
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        return input->commitString() == QLatin1String("/") && input->replacementLength() == 0;
    }
    return false;
}

} // namespace

bool EndTagCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (passing_ || watched != editor_ || !typesSlash(event) || editor_->isReadOnly())
        return false;
    const QTextCursor before = editor_->textCursor();
    const int at = before.position();
    if (before.hasSelection() || at == 0 || editor_->document()->characterAt(at - 1) != u'<')
        return false;
    // The key goes to the editor as it would have; the completion, if any, after it.
    passing_ = true;
    QCoreApplication::sendEvent(editor_, event);
    passing_ = false;
    const QTextCursor after = editor_->textCursor();
    if (!after.hasSelection() && after.position() == at + 1
        && editor_->document()->characterAt(at) == u'/')
        completeAt(at);
    return true;
}

void EndTagCompletion::completeAt(int slash)
{
    const QString name = endTagToComplete(editor_->document()->toPlainText(), slash - 1, &read_);
    const QString completion = name + QLatin1Char('>');
    if (name.isEmpty() || !editor_->fits(int(completion.size())))
        return;
    // An edit block of its own, closed at its end, so that neither the "/"
    // before it nor what is typed after it is undone with it.
    QTextCursor cursor = editor_->textCursor();
    cursor.beginEditBlock();
    cursor.insertText(completion);
    editor_->closeUndoStep();
    cursor.endEditBlock();
    editor_->setTextCursor(cursor);
}
