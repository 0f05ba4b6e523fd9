// The buttons that need no option controls: wrap the selection in a pair of
// tags named by the button's caption, or put a tag in its place.
#include "app/Unit1.h"

#include "app/palette.h"
#include "insert/tag_text.h"

void TForm1::ToolButtonChar1Click(QObject* Sender)
{
    InsertSnippet(wrappedTag(captionOf(Sender), SelText()));
}

void TForm1::ToolButtonSent2Click(QObject* Sender)
{
    InsertSnippet(wrappedDiv(captionOf(Sender), SelText()));
}

void TForm1::ToolButtonSent6Click(QObject* Sender)
{
    InsertSnippet(singleTag(captionOf(Sender)));
}

void TForm1::ToolButtonTable2Click(QObject* Sender)
{
    InsertSnippet(wrappedTag(captionOf(Sender), QString()));
}
