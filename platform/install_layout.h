#pragma once

// Where the programs find their own files, from the folder of the running executable alone, so
// that a program runs the same from the build tree and from wherever the tree was installed: no
// path of the build folder is compiled in. Each file is looked for beside the executable first
// (the build tree keeps everything in one folder), then in its installed folder, given relative
// to the executables' folder (bin/): ../libexec/lumbrado for the private programs (the sample
// converters) and the GraphicsMagick module, ../share/lumbrado for the sample Vistoral.ini and
// Lisez.moi (the relative GNUInstallDirs values the tree was configured with).

#include <QString>
#include <QStringList>

namespace platform {

// The folder of the running executable followed by "/", read from the kernel, so that it also
// serves before and without a QCoreApplication; empty when it cannot be read.
QString ExecutableFolder();

// The installed folder of the private programs and modules for the program folder appDir,
// followed by "/"; empty for an empty appDir (never a folder relative to the current one).
QString InstalledHelperFolder(const QString& appDir);

// The installed folder of the sample configuration and the read-me, the same way.
QString InstalledDataFolder(const QString& appDir);

// Where a private program or module is looked for: appDir, then InstalledHelperFolder(appDir).
// Empty for an empty appDir.
QStringList HelperFolders(const QString& appDir);

// Where the sample configuration and the read-me are looked for: appDir, then
// InstalledDataFolder(appDir). Empty for an empty appDir.
QStringList DataFolders(const QString& appDir);

// The path of name in the first of folders that holds a file of that name; empty when none does.
QString FindFileIn(const QStringList& folders, const QString& name);

} // namespace platform
