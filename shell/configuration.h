#pragma once

// The configuration file Vistoral.ini: its reader as a pure function over the file's text, the
// decoding of its bytes, where it is looked for, and its application to the window.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace shell {

class Form1;

struct Configuration {
    std::array<QString, 51> programCaptions;
    std::array<QString, 51> programCommands;
    std::array<QString, 11> converterCaptions;
    std::array<QString, 11> converterCommands;
    std::array<QString, 11> filterParts;
    std::array<QString, 12> extensionLists; // cell k+1 holds "-" + list k + "-"
    QString openFilter;
    QString picConverterCommand;
    // The end actions that ran: an end mark read before the end of the file.
    bool programCaptionsEnded = false;   // T1..T40 take programCaptions[1..40]
    bool converterCaptionsEnded = false; // E1..E10 take converterCaptions[1..10]
    bool filterEnded = false;            // openFilter was built
};

// Reads the seven sections from the file's text. Items: blanks and line ends before an item are
// skipped; a quoted item runs to the next quote (the rest up to a comma or line end is dropped);
// any other item runs to the next comma or line end. "[..." and items without "=" are skipped;
// "x=*..." ends a section; otherwise the key is the number the text before "=" begins with
// (blanks ignored, 0 when none), tested against the section's limit before it is rounded
// (halves to even), and the value is the rest, unchanged. Reading stops at the end of the text.
Configuration ReadConfiguration(const QString& text);

// The key of an entry as the reader takes it: the number that text begins with, blanks ignored,
// 0 when it does not begin with a number.
double ConfigurationKey(const QString& text);

// The file's bytes as text: UTF-8 (a leading byte-order mark dropped), or Windows-1252 when the
// bytes are not valid UTF-8, as a file written by hand in an 8-bit editor is.
QString DecodeConfigurationBytes(const QByteArray& bytes);

// Where the file is looked for: $XDG_CONFIG_HOME/lumbrado/Vistoral.ini (configHome) when that
// file exists, else appDir + "Vistoral.ini".
struct ConfigurationSource {
    QStringList pathsLookedAt;
    QString path; // the file read; empty when none could be read
    QByteArray bytes;
    bool ok = false;
};
ConfigurationSource LoadConfigurationFile(const QString& appDir, const QString& configHome);

// $XDG_CONFIG_HOME when set and absolute, else ~/.config.
QString DefaultConfigHome();

// The reader's result goes into the window: the state's tables, openFilter,
// picConverterCommand, and the captions whose end action ran.
void ApplyConfiguration(Form1& form, const Configuration& configuration);

} // namespace shell
