#pragma once

// The configuration file Vistoral.ini: its reader over the file's text, the decoding of its
// bytes, where it is looked for, and the captions it gives the window's menus.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace shell {

struct MenuBar;

// What the configuration file gives the program, read once at start-up, with the program's own
// folder: the outside programs and converters, the open dialog's filter and the routing of
// extensions. Cell 0 of each table stays empty.
struct Configuration {
    QString appDir;     // the program's folder followed by "/"
    QString openFilter; // open dialog filter, pieces joined by "|"
    QString picConverterCommand;
    std::array<QString, 51> programCaptions;
    std::array<QString, 51> programCommands;
    std::array<QString, 11> converterCaptions;
    std::array<QString, 11> converterCommands;
    std::array<QString, 11> filterParts;
    std::array<QString, 12> extensionLists; // cell k+1: "-" + list k + "-"
};

// The end actions that ran: a section's end mark read before the end of the file.
struct ConfigurationEnds {
    bool programCaptions = false;   // T1..T40 take programCaptions[1..40]
    bool converterCaptions = false; // E1..E10 take converterCaptions[1..10]
    bool filter = false;            // openFilter was built
};

// Reads the seven sections from the file's text into the configuration's tables (programCaptions,
// programCommands, converterCaptions, converterCommands, filterParts, extensionLists with
// cell k+1 holding "-" + list k + "-"), openFilter and picConverterCommand. Items: blanks and
// line ends before an item are skipped; a quoted item runs to the next quote (the rest up to a
// comma or line end is dropped); any other item runs to the next comma or line end. "[..." and
// items without "=" are skipped; "x=*..." ends a section; otherwise the key is the number the
// text before "=" begins with (blanks ignored, 0 when none), tested against the section's limit
// before it is rounded (halves to even), and the value is the rest, unchanged. A key below 0
// (one that does not round to 0) fits no table and is ignored. Reading stops at the end of the
// text.
ConfigurationEnds ReadConfiguration(const QString& text, Configuration& configuration);

// The key of an entry as the reader takes it: the number that text begins with, blanks ignored,
// 0 when it does not begin with a number.
double ConfigurationKey(const QString& text);

// The table cell an entry's key names in a section whose keys go up to limit: the key rounded
// (halves to the even neighbour) when it is at most limit before rounding and rounds to 0 or more;
// none otherwise, however far out of range the key is.
std::optional<int> EntryCell(double key, int limit);

// The file's bytes as text: UTF-8 (a leading byte-order mark dropped), or Windows-1252 when the
// bytes are not valid UTF-8, as a file written by hand in an 8-bit editor is.
QString DecodeConfigurationBytes(const QByteArray& bytes);

// The folders the file is looked for in.
struct ConfigurationFolders {
    QString appDir;         // the program's folder
    QString configHome;     // the user's: $XDG_CONFIG_HOME or ~/.config
    QStringList configDirs; // the system's, most important first: $XDG_CONFIG_DIRS or /etc/xdg
};

// Where the file is looked for, in this order: configHome + "/lumbrado/Vistoral.ini", each of
// configDirs + "/lumbrado/Vistoral.ini", the installed sample
// (platform::InstalledDataFolder(appDir) + "Vistoral.ini"), the sample beside the program
// (appDir + "Vistoral.ini"). The same path comes once.
QStringList ConfigurationPaths(const ConfigurationFolders& folders);

// The first path of ConfigurationPaths that exists is read: when that one cannot be read, none
// is (a user's file that cannot be read is never silently passed over). pathsLookedAt holds
// the paths up to that one, or all of them when none exists.
struct ConfigurationSource {
    QStringList pathsLookedAt;
    QString path; // the file read; empty when none could be read
    QByteArray bytes;
    bool ok = false;
};
ConfigurationSource LoadConfigurationFile(const ConfigurationFolders& folders);

// LoadConfigurationFile, and when the file was read, its sections into the configuration and the
// captions whose section ended onto the menu items.
ConfigurationSource ApplyConfigurationFile(const ConfigurationFolders& folders,
                                           Configuration& configuration, MenuBar& menus);

// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
QString DefaultConfigHome();

// The absolute folders of $XDG_CONFIG_DIRS (separated by ":"; relative ones are ignored), else
// /etc/xdg.
QStringList DefaultConfigDirs();

// The captions whose section ended become those of the menu items T1..T40 and E1..E10.
void ShowConfiguredCaptions(MenuBar& menus, const Configuration& configuration,
                            const ConfigurationEnds& ends);

} // namespace shell
