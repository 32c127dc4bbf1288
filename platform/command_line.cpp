/*
 * Reads the command line of the programs: the help and version options with French descriptions,
 * and optional file arguments. AsksOnlyForText looks at the raw argv before any application
 * exists. AnswerTextOnly then builds a QCoreApplication just to answer help or version.
 * ReadCommandLine parses the arguments and returns whether to exit, with which code, and the files
 * given.
 */
#include "command_line.h"

#include "french_translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The text is converted to the local 8-bit encoding, and the flush makes it appear before the
// program exits.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

QString ProgramVersion() {
    return QStringLiteral(LUMBRADO_VERSION);
}

bool AsksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--") == 0) return false;
        for (const char* option : {"-h", "--help", "-v", "--version"})
            if (std::strcmp(word, option) == 0) return true;
    }
    return false;
}

CommandLineRequest ReadCommandLine(const QStringList& arguments, const CommandLineSyntax& syntax) {
    // Qt's own help and version options carry English descriptions that its French catalogue
    // lacks: these two say the same in French.
    QCommandLineParser parser;
    parser.setApplicationDescription(syntax.description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Afficher cette aide."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Afficher la version du programme."));
    parser.addOption(help);
    parser.addOption(version);
    if (!syntax.fileName.isEmpty())
        parser.addPositionalArgument(syntax.fileName, syntax.fileDescription,
                                     QStringLiteral("[%1...]").arg(syntax.fileName));

    CommandLineRequest request;
    const QString name = QCoreApplication::applicationName();
    // Parsing goes on past an unknown option, so a help or version asked beside it is seen.
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        request.exit = true;
        return request;
    }
    if (parser.isSet(version)) {
        print(stdout, name + QLatin1Char(' ') + ProgramVersion() + QLatin1Char('\n'));
        request.exit = true;
        return request;
    }
    QString error = parsed ? QString() : parser.errorText();
    // A program that takes no files rejects any positional word. For example, a lone "photo.bmp"
    // gives "Argument inattendu : photo.bmp", the help on standard error, and exit code 2.
    if (parsed && syntax.fileName.isEmpty() && !parser.positionalArguments().isEmpty())
        error = QStringLiteral("Argument inattendu : %1").arg(parser.positionalArguments().first());
    if (!error.isEmpty()) {
        print(stderr, name + QStringLiteral(" : ") + error + QLatin1Char('\n') + parser.helpText());
        request.exit = true;
        request.exitCode = 2;
        return request;
    }
    // Only reached when parsing succeeded with no help or version, so exit stays false with code
    // 0.
    request.files = parser.positionalArguments();
    return request;
}

// argc is passed by reference because QCoreApplication keeps a reference to it. The application
// lives only until this function returns.
std::optional<int> AnswerTextOnly(int& argc, char** argv, const QString& applicationName,
                                  const CommandLineSyntax& syntax) {
    if (!AsksOnlyForText(argc, argv)) return std::nullopt;
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(applicationName);
    // Installed before parsing, so the help headings that Qt writes come out in French.
    InstallFrenchTranslations(application);
    // The request's files are dropped: only its exit code matters here.
    return ReadCommandLine(QCoreApplication::arguments(), syntax).exitCode;
}

} // namespace platform
