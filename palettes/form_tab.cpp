// The form tab of the main window: the form builder and the form's name.
#include "app/Unit1.h"

#include "app/forms.h"
#include "app/palette.h"
#include "builders/Unit6.h"
#include "builders/form_text.h"
#include "palettes/toolbar_controls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

void TForm1::buildFormTab(QToolBar* bar)
{
    onClick(addToolButton(bar, "ToolButtonForm1", QStringLiteral("FORM"), QStringLiteral("フォームの作成"),
                          "form"),
            &TForm1::ToolButtonForm1Click);
    addLabel(bar, "LabelForm1", QStringLiteral("name"), QStringLiteral("フォームの名前"));
    EditForm1 = addEditField(bar, "EditForm1", 121, QString());
}

void TForm1::ToolButtonForm1Click(QObject*)
{
    QPlainTextEdit* preview = FormForm->RichEdit1;
    if (FormForm->exec() == QDialog::Accepted) {
        const QString form = formElement(EditForm1->text(), withCrLf(preview->document()->toRawText()));
        // A form the document has no room for stays in the preview for the
        // next opening instead of being thrown away.
        if (!InsertSnippet(form))
            return;
    }
    // Every other opening starts on an empty preview.
    preview->clear();
}
