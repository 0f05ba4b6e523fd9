#include "support/app_fixture.h"

#include "app/Unit1.h"
#include "app/document_editor.h"
#include "app/forms.h"

#include <QTextCursor>
#include <QTextDocument>

QString editorText()
{
    QString text = Form1->editor()->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void selectRange(int start, int end)
{
    QTextCursor cursor = Form1->editor()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Form1->editor()->setTextCursor(cursor);
}

QWidget* control(const char* name)
{
    auto* widget = Form1->findChild<QWidget*>(QLatin1String(name));
    if (!widget)
        qFatal("no control named %s", name);
    return widget;
}
