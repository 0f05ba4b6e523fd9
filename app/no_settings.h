#pragma once

// pelto keeps no settings. Qt's own dialogs would read and write some (the
// colour dialog's custom colours, the file dialogs' last folder and history)
// in the user's configuration; this sends them where nothing can be read or
// written. Called before the first dialog is made.
void keepNoSettings();
