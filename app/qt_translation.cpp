/*
 * Loads a translator and installs it, keeping it only if both steps succeed.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* installQtTranslation()
{
    return installQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* installQtTranslation(const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    // A failed load skips the installation, and either failure reaches the delete below.
    if (translator->load(QStringLiteral("qtbase_ja"), folder)
        && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}
