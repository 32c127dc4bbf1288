/*
 * Installs Qt's own French catalogue once at start-up, with the translator owned by the
 * application.
 */
#include "french_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool InstallFrenchTranslations(QCoreApplication& application) {
    // The application as parent keeps the translator alive until the application is destroyed.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Reached when loading fails, or when loading succeeds but installing does not; either way
        // the unused translator goes at once.
        delete translator;
        return false;
    }
    return true;
}

} // namespace platform
