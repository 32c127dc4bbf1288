/*
 * Parses dibtool's arguments into a Command, or into an error text for a wrong line.
 * parseCommandLine first takes out --format and its code, wherever they stand. The remaining words
 * are the command name, its files and then its integers. Their count is checked against the
 * command's entry in kShapes. textRequest looks for help or version words anywhere in the line,
 * and usageText holds the text that lists every command.
 */
#include "command_line.h"

#include <array>

namespace tools {

namespace {

// A line is right only when exactly files + numbers words follow the command name.
struct Shape {
    const char* name;
    int files;   // IN, [OVERLAY,] OUT
    int numbers; // integers after the files
};

// merge's files are IN OVERLAY OUT; info's is IN alone.
constexpr std::array<Shape, 13> kShapes = {{{"info", 1, 0},
                                            {"convert", 2, 0},
                                            {"rotate", 2, 1},
                                            {"mirror", 2, 0},
                                            {"reduce", 2, 1},
                                            {"zoom", 2, 2},
                                            {"brighten", 2, 1},
                                            {"smooth", 2, 0},
                                            {"gray", 2, 0},
                                            {"halftone", 2, 0},
                                            {"expand", 2, 0},
                                            {"clip", 2, 4},
                                            {"merge", 3, 2}}};

// The only codes --format accepts. Any other code, such as 7, is a command-line error and never
// reaches a writer.
constexpr std::array<int, 7> kFormatCodes = {0, 16, 17, 18, 19, 20, 21};

// Reads base 10 only, so "50%" or "0x10" fail. The value is written even on failure.
bool toInt(const QString& text, int* value) {
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

} // namespace

QString usageText() {
    return QStringLiteral(
        "usage: dibtool [--format CODE] COMMAND ARGUMENTS\n"
        "       dibtool --help | --version\n"
        "  info IN                     prints: width height bits-per-pixel palette-size\n"
        "  convert IN OUT              mirror IN OUT   smooth IN OUT   gray IN OUT\n"
        "  halftone IN OUT             expand IN OUT\n"
        "  rotate IN OUT DEG           (90, 180, 270 clockwise)\n"
        "  reduce IN OUT N             (2..256 colours)\n"
        "  zoom IN OUT PX PY           (percentages)\n"
        "  brighten IN OUT LEVEL       (0..200, 100 unchanged)\n"
        "  clip IN OUT LEFT TOP WIDTH HEIGHT\n"
        "  merge IN OVERLAY OUT X Y\n"
        "  --format CODE: 0 BMP (default); TIFF 16 LZW, 17 none, 18 CCITT Huffman,\n"
        "  19 PackBits, 20 CCITT Group 3, 21 CCITT Group 4\n"
        "exit status: 0 done, 1 the operation or the write failed, 2 wrong command line\n");
}

TextRequest textRequest(const QStringList& arguments) {
    // Help wins over version when both are given.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h")))
        return TextRequest::Help;
    if (arguments.contains(QLatin1String("--version"))) return TextRequest::Version;
    return TextRequest::None;
}

// error must point to a string. It is set only when nullopt is returned.
std::optional<Command> parseCommandLine(const QStringList& arguments, QString* error) {
    Command command;
    QStringList words;
    bool formatSeen = false;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("--format")) {
            words << arguments[i];
            continue;
        }
        // A second --format is refused, not allowed to override the first.
        if (formatSeen) {
            *error = QStringLiteral("--format given twice");
            return std::nullopt;
        }
        formatSeen = true;
        // Fails when --format is the last word, when the code is not a whole number, or when the
        // code is not in kFormatCodes.
        if (i + 1 >= arguments.size() || !toInt(arguments[i + 1], &command.formatCode) ||
            std::find(kFormatCodes.begin(), kFormatCodes.end(), command.formatCode) ==
                kFormatCodes.end()) {
            *error = QStringLiteral("--format needs a code: 0, or 16 to 21");
            return std::nullopt;
        }
        // Skips the code so it is not taken as a word.
        ++i;
    }
    if (words.isEmpty()) {
        *error = QStringLiteral("no command");
        return std::nullopt;
    }
    command.name = words.takeFirst();
    const auto shape = std::find_if(kShapes.begin(), kShapes.end(), [&](const Shape& s) {
        return command.name == QLatin1String(s.name);
    });
    if (shape == kShapes.end()) {
        *error = QStringLiteral("unknown command \"%1\"").arg(command.name);
        return std::nullopt;
    }
    // For example, "rotate IN OUT" leaves two words where rotate needs 2 + 1, so the error is
    // "rotate takes 3 arguments, 2 given".
    if (words.size() != shape->files + shape->numbers) {
        *error = QStringLiteral("%1 takes %2 arguments, %3 given")
                     .arg(command.name)
                     .arg(shape->files + shape->numbers)
                     .arg(words.size());
        return std::nullopt;
    }
    command.input = words[0];
    // Only merge has three files: IN, OVERLAY, OUT. For info, with one file, output stays empty.
    if (shape->files == 3) command.overlay = words[1];
    if (shape->files >= 2) command.output = words[shape->files - 1];
    // Numbers follow the files. "zoom IN OUT 50 200" gives {50, 200}. Ranges are not checked here.
    for (int i = shape->files; i < words.size(); ++i) {
        int value = 0;
        if (!toInt(words[i], &value)) {
            *error = QStringLiteral("\"%1\" is not a whole number").arg(words[i]);
            return std::nullopt;
        }
        command.numbers.push_back(value);
    }
    // An option other than --format that lands in a file's place is reported as unknown. Empty
    // overlay and output pass.
    for (const QString& file : {command.input, command.overlay, command.output}) {
        if (file.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("unknown option \"%1\"").arg(file);
            return std::nullopt;
        }
    }
    return command;
}

} // namespace tools
