// The form tab: the form builder and the form's name.
#include "palettes/form_tab.h"

#include "builders/Unit6.h"
#include "insert/palette_buttons.h"
#include "insert/palette_host.h"
#include "palettes/toolbar_controls.h"
#include "rules/form_text.h"

#include <QLineEdit>
#include <QToolButton>

FormTab::FormTab(PaletteHost& host, std::function<TFormForm*()> formBuilder, QWidget* parent)
    : PaletteTab(host, "ToolBarForm", parent)
    , formBuilder_(std::move(formBuilder))
{
    onClick(addToolButton(this, "ToolButtonForm1", QStringLiteral("FORM"), QStringLiteral("フォームの作成"),
                          "form"),
            &FormTab::ToolButtonForm1Click);
    addLabel(this, "LabelForm1", QStringLiteral("name"), QStringLiteral("フォームの名前"));
    EditForm1 = addEditField(this, "EditForm1", 121, QString());
}

void FormTab::ToolButtonForm1Click(QObject*)
{
    TFormForm* builder = formBuilder_();
    if (!builder)
        return;
    if (builder->exec() == QDialog::Accepted) {
        // A form the document has no room for stays in the preview for the
        // next opening instead of being thrown away.
        if (!host().InsertSnippet(formElement(EditForm1->text(), builder->formContent())))
            return;
    }
    // Every other opening starts on an empty preview.
    builder->clearForm();
}
