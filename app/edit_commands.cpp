// Undo, cut, copy and paste on the editor, and the version dialog.
#include "app/Unit1.h"

#include "app/Unit2.h"
#include "editor/document_editor.h"
#include "app/forms.h"

void TForm1::Undo1Click(QObject*)
{
    RichEdit1->undoChange();
}

void TForm1::Cut1Click(QObject*)
{
    RichEdit1->cut();
}

void TForm1::Copy1Click(QObject*)
{
    RichEdit1->copy();
}

void TForm1::Paste1Click(QObject*)
{
    RichEdit1->paste();
}

void TForm1::About1Click(QObject*)
{
    VersionForm->exec();
}
