#pragma once

// The command line of dibtool:
//   dibtool info IN
//   dibtool convert|mirror|smooth|gray|halftone|expand IN OUT
//   dibtool rotate IN OUT DEG | reduce IN OUT N | brighten IN OUT LEVEL
//   dibtool zoom IN OUT PX PY | clip IN OUT LEFT TOP WIDTH HEIGHT | merge IN OVERLAY OUT X Y
// with "--format CODE" anywhere on the line choosing the write code (default 0, BMP);
//   dibtool --help | --version
// print the usage or the version on standard output.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tools {

struct Command {
    QString name;             // "info", "rotate", ...
    QString input;            // IN
    QString overlay;          // merge only
    QString output;           // OUT; empty for info
    std::vector<int> numbers; // DEG, N, LEVEL, PX PY, LEFT TOP WIDTH HEIGHT, X Y
    int formatCode = 0;
};

// What a line asking for text wants: --help or -h anywhere on it, else --version anywhere.
enum class TextRequest { None, Help, Version };
TextRequest textRequest(const QStringList& arguments);

// The command, or nothing with *error saying what is wrong. arguments exclude the program name.
std::optional<Command> parseCommandLine(const QStringList& arguments, QString* error);

// The usage text, printed by --help and on a wrong command line.
QString usageText();

} // namespace tools
