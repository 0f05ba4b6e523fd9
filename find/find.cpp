/*
 * Builds the find bar and the folder search pane for one editor area and registers the go-to-line
 * command, whose handler runs a modal dialog and moves the caret.
 */
#include "find/find.h"

#include "editor/document_editor.h"
#include "editor/editor_area.h"
#include "find/find_bar.h"
#include "find/goto_line.h"
#include "find/search_files_pane.h"

#include <QAction>
#include <QTextBlock>

Find::Find(EditorArea* area)
    : QObject(area)
    , area_(area)
    , bar_(new FindBar(area))
    , searchFiles_(new SearchFilesPane(area))
{
    setObjectName(QStringLiteral("Find"));
    connect(area->addCommand(QStringLiteral("GotoLineAction"), QStringLiteral("行へ移動"),
                             QKeySequence(Qt::CTRL | Qt::Key_G)),
            &QAction::triggered, this, &Find::gotoLine);
}

void Find::gotoLine()
{
    DocumentEditor* editor = area_->editor();
    GotoLineDialog dialog(editor->textCursor().blockNumber() + 1, editor->document()->blockCount(), area_->window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextCursor cursor(editor->document()->findBlockByNumber(dialog.line() - 1));
    editor->setTextCursor(cursor);
    editor->centerCursor();
}
