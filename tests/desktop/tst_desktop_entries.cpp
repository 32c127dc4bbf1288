// The desktop entries as a desktop uses them: each names its own icon and a program the build
// makes, and the picture types lumbrado offers to open are exactly those whose files the sample
// Vistoral.ini sends down the open route (directly or through a converter), under the names
// shared-mime-info gives them.
#include "desktop_files.h"

#include "document/open_image.h"
#include "shell/configuration.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QTest>

using namespace desktopfiles;

namespace {

// The sample configuration, read by the program's own reader.
shell::Configuration sampleConfiguration() {
    shell::Configuration state;
    QFile file(QStringLiteral(LUMBRADO_SOURCE_DIR "/data/Vistoral.ini"));
    if (file.open(QIODevice::ReadOnly))
        shell::ReadConfiguration(shell::DecodeConfigurationBytes(file.readAll()), state);
    return state;
}

// The extensions of the lists the open route reads: list 0 (opened directly) and lists 1 to
// 10 (handed to a converter).
QStringList routedExtensions(const shell::Configuration& state) {
    QStringList extensions;
    for (const QString& list : state.extensionLists)
        extensions += list.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return extensions;
}

QStringList lumbradoMimeTypes() {
    return listValue(
        desktopEntry(QStringLiteral("org.lumbrado.lumbrado")).value(QStringLiteral("MimeType")));
}

} // namespace

class TestDesktopEntries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void entryNamesItsIconAndProgram_data();
    void entryNamesItsIconAndProgram();
    void offeredTypeOpens_data();
    void offeredTypeOpens();
    void openedExtensionIsOffered_data();
    void openedExtensionIsOffered();
};

void TestDesktopEntries::initTestCase() {
    if (!QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).isValid())
        QSKIP("no MIME database: shared-mime-info (Debian package shared-mime-info) is missing");
}

void TestDesktopEntries::entryNamesItsIconAndProgram_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("takesAFile");
    QTest::newRow("lumbrado") << "org.lumbrado.lumbrado"
                              << "lumbrado" << true;
    QTest::newRow("quelbrin") << "org.lumbrado.quelbrin"
                              << "quelbrin" << false;
}

void TestDesktopEntries::entryNamesItsIconAndProgram() {
    QFETCH(QString, id);
    QFETCH(QString, program);
    QFETCH(bool, takesAFile);
    const QMap<QString, QString> entry = desktopEntry(id);
    QVERIFY2(!entry.isEmpty(), qPrintable(id + ".desktop cannot be read"));

    // The icon carries the entry's id, and both its sizes and its scalable form are kept.
    QCOMPARE(entry.value(QStringLiteral("Icon")), id);
    QVERIFY(QFileInfo::exists(path(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id))));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("icons/hicolor/48x48/apps/%1.png").arg(id))));

    // The program started is one the build makes, and its X11 window class is the name Qt
    // gives it (the program's name).
    const QStringList exec = entry.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
    QCOMPARE(exec.first(), program);
    QCOMPARE(entry.value(QStringLiteral("TryExec")), program);
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), program);
    QVERIFY2(QFileInfo(QStringLiteral(LUMBRADO_BIN_DIR "/") + program).isExecutable(),
             qPrintable(program + " is not built"));

    // Only a program that opens a file is offered files.
    QCOMPARE(exec.mid(1), takesAFile ? QStringList{QStringLiteral("%f")} : QStringList{});
    QCOMPARE(entry.contains(QStringLiteral("MimeType")), takesAFile);
}

void TestDesktopEntries::offeredTypeOpens_data() {
    QTest::addColumn<QString>("mimeType");
    const QStringList types = lumbradoMimeTypes();
    QVERIFY2(!types.isEmpty(), "lumbrado's entry lists no MimeType");
    for (const QString& type : types)
        QTest::newRow(qPrintable(type)) << type;
}

void TestDesktopEntries::offeredTypeOpens() {
    QFETCH(QString, mimeType);
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    QVERIFY2(type.isValid(), "shared-mime-info knows no such type");
    // An alias matches only where the desktop resolves aliases: the entry names the type, and
    // lists an alias (image/heic, a type of its own in newer databases) only beside it.
    QVERIFY2(type.name() == mimeType || lumbradoMimeTypes().contains(type.name()),
             qPrintable(mimeType + " is an alias of " + type.name() + ", which is not listed"));
    const shell::Configuration state = sampleConfiguration();
    QStringList routed;
    for (const QString& suffix : type.suffixes())
        if (document::RouteCell(state, suffix.toLower()) != 0) routed << suffix;
    QVERIFY2(!routed.isEmpty(),
             qPrintable(QStringLiteral("no extension of %1 (%2) is in an open list of Vistoral.ini")
                            .arg(mimeType, type.suffixes().join(QLatin1Char(' ')))));
}

void TestDesktopEntries::openedExtensionIsOffered_data() {
    QTest::addColumn<QString>("extension");
    const QStringList extensions = routedExtensions(sampleConfiguration());
    QVERIFY2(extensions.size() > 20, "the sample Vistoral.ini's extension lists were not read");
    for (const QString& extension : extensions)
        QTest::newRow(qPrintable(extension)) << extension;
}

void TestDesktopEntries::openedExtensionIsOffered() {
    QFETCH(QString, extension);
    const QList<QMimeType> types =
        QMimeDatabase().mimeTypesForFileName(QStringLiteral("picture.") + extension);
    const QStringList offered = lumbradoMimeTypes();
    QStringList names;
    for (const QMimeType& type : types) {
        if (offered.contains(type.name())) return;
        names << type.name();
    }
    // Extensions shared-mime-info gives no picture type of their own (GEM's .img is a disk
    // image, .gem a tar archive; .jif and .miff have no type): a desktop cannot offer them.
    for (const QString& name : std::as_const(names))
        QVERIFY2(!name.startsWith(QLatin1String("image/")),
                 qPrintable(QStringLiteral("*.%1 is %2, which lumbrado's entry does not list")
                                .arg(extension, name)));
}

QTEST_GUILESS_MAIN(TestDesktopEntries)
#include "tst_desktop_entries.moc"
