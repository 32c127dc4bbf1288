#pragma once

// The command line of dibtool:
//   dibtool info IN
//   dibtool convert|mirror|smooth|gray|halftone|expand IN OUT
//   dibtool rotate IN OUT DEG | reduce IN OUT N | brighten IN OUT LEVEL
//   dibtool zoom IN OUT PX PY | clip IN OUT LEFT TOP WIDTH HEIGHT | merge IN OVERLAY OUT X Y
// with "--format CODE" anywhere on the line choosing the write code (default 0, BMP).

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

// The command, or nothing with *error saying what is wrong. arguments exclude the program name.
std::optional<Command> parseCommandLine(const QStringList& arguments, QString* error);

// The usage text printed on a wrong command line.
QString usageText();

} // namespace tools
