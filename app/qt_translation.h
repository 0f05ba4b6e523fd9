#pragma once
#include <QString>

class QTranslator;

// Qt's own texts (file and colour dialogs, message box buttons) in Japanese,
// whatever the locale, to match the rest of the interface. Loads qtbase_ja.qm
// from `folder` (Qt's translations folder unless given) and installs it on the
// application, which owns it. Returns nullptr, and Qt stays in English, when
// the file is missing.
QTranslator* installQtTranslation();
QTranslator* installQtTranslation(const QString& folder);
