/*
 * Creates and destroys the forms as one set. A single smart pointer owns the main window, and the
 * global pointers only give access to it and its dialogs.
 */
#include "app/forms.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/no_settings.h"
#include "builders/Unit5.h"
#include "builders/Unit6.h"
#include "insert/Unit4.h"
#include "palettes/Unit3.h"

#include <memory>

TForm1* Form1 = nullptr;
TVersionForm* VersionForm = nullptr;
TFormkerno* Formkerno = nullptr;
TFormLink* FormLink = nullptr;
TFormFram* FormFram = nullptr;
TFormForm* FormForm = nullptr;

namespace {
std::unique_ptr<TForm1> mainWindow;
}

void createForms(const QString& documentArgument)
{
    destroyForms();
    keepNoSettings();
    // Form1 is assigned only after this constructor returns, so code run inside it cannot count on
    // the global.
    mainWindow = std::make_unique<TForm1>(documentArgument);
    Form1 = mainWindow.get();
    // The dialogs belong to the main window, which deletes them.
    VersionForm = new TVersionForm(Form1);
    Formkerno = new TFormkerno(Form1);
    FormLink = new TFormLink(Form1);
    FormFram = new TFormFram(Form1);
    FormForm = new TFormForm(Form1);
}

void destroyForms()
{
    // This deletes the dialogs too, so their globals dangle until they are cleared below.
    mainWindow.reset();
    Form1 = nullptr;
    VersionForm = nullptr;
    Formkerno = nullptr;
    FormLink = nullptr;
    FormFram = nullptr;
    FormForm = nullptr;
}
