#pragma once
#include <QString>

class TForm1;
class TVersionForm;
class TFormkerno;
class TFormLink;
class TFormFram;
class TFormForm;

// The six forms of the program, made once and hidden between uses.
extern TForm1* Form1;
extern TVersionForm* VersionForm;
extern TFormkerno* Formkerno;
extern TFormLink* FormLink;
extern TFormFram* FormFram;
extern TFormForm* FormForm;

// Creates the six forms in their fixed order; the main window loads the
// document named by `documentArgument`. main() and the tests share this.
void createForms(const QString& documentArgument);
// Destroys them again (the dialogs go with the main window).
void destroyForms();
