#pragma once

// The interface is French whatever the user's locale: Qt's own texts (the buttons of the file,
// print and message dialogs, the command line's headings and errors) are French too.

class QCoreApplication;

namespace platform {

// Loads Qt's French catalogue "qtbase" from Qt's translations folder (Debian package
// qt6-translations-l10n) into the application, for the locale "fr" whatever the user's. The
// translator lives as long as the application. False when the catalogue is missing: Qt's texts
// then stay English and everything else works.
bool InstallFrenchTranslations(QCoreApplication& application);

} // namespace platform
