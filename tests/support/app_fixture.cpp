/*
 * Helpers that drive the main editor through the global Form1, which must exist first, and reach
 * other controls by object name. Both setEditor forms replace the text, clear the modified flag
 * and only then select, since setPlainText resets the cursor.
 */
#include "support/app_fixture.h"

#include "app/Unit1.h"
#include "editor/document_editor.h"
#include "app/forms.h"
#include "support/check_box_input.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>

QString editorText()
{
    // Raw text keeps no-break spaces, which toPlainText() would turn into plain ones, and parts
    // paragraphs with U+2029.
    QString text = Form1->editor()->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

void selectRange(int start, int end)
{
    QTextCursor cursor = Form1->editor()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // textCursor() gave a copy, so the selection shows only once set back.
    Form1->editor()->setTextCursor(cursor);
}

void setEditor(const QString& text)
{
    QString plain = text;
    const int start = int(plain.indexOf(QLatin1Char('[')));
    plain.remove(start, 1);
    // Searched after the first removal, so "a[bc]d" gives 1 and 3, selecting "bc".
    const int end = int(plain.indexOf(QLatin1Char(']')));
    plain.remove(end, 1);
    Form1->editor()->setPlainText(plain);
    Form1->setModified(false);
    selectRange(start, end);
}

void setEditor(const QString& before, const QString& selected, const QString& after)
{
    Form1->editor()->setPlainText(before + selected + after);
    Form1->setModified(false);
    selectRange(int(before.size()), int(before.size() + selected.size()));
}

QColor baseOf(const QWidget* widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Base);
}

void click(const QObject* parent, const char* name)
{
    clickButton(child<QAbstractButton>(parent, QLatin1String(name)));
}

void setText(const QObject* parent, const char* name, const QString& text)
{
    child<QLineEdit>(parent, QLatin1String(name))->setText(text);
}
