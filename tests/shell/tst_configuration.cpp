// The configuration reader over real file contents, the decoding of the file's bytes, and where
// the file is looked for.
#include "../support/dessin_notes_configuration.h"

#include "shell/configuration.h"

#include "platform/install_layout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the reader leaves: the state's tables and the end actions that ran.
struct Read {
    shell::Configuration s;
    shell::ConfigurationEnds ends;
};

Read read(const QByteArray& file) {
    Read r;
    // Decoding runs before reading, so each test row's raw bytes take the same path as a file
    // loaded from disk.
    r.ends = shell::ReadConfiguration(shell::DecodeConfigurationBytes(file), r.s);
    return r;
}

// The six sections that precede a section under test, each ended.
QByteArray ended(int sections) {
    QByteArray text;
    // Each "fin=*" line is an end mark that closes one section, so ended(4) followed by entries
    // puts those entries in the fifth section.
    for (int i = 0; i < sections; ++i)
        text += "fin=*\n";
    return text;
}

QString probe(const Read& r, const QString& what) {
    const shell::Configuration& c = r.s;
    // A query is "kind" or "kind:index"; a missing index reads as 0 through value(1) and toInt.
    const QStringList parts = what.split(QLatin1Char(':'));
    // The lambda indexes whichever table it is handed, so one line serves all six tables.
    const auto cell = [&](auto& table) { return table[std::size_t(parts.value(1).toInt())]; };
    const QString kind = parts.value(0);
    if (kind == "caption") return cell(c.programCaptions);
    if (kind == "command") return cell(c.programCommands);
    if (kind == "convCaption") return cell(c.converterCaptions);
    if (kind == "convCommand") return cell(c.converterCommands);
    if (kind == "filterPart") return cell(c.filterParts);
    if (kind == "ext") return cell(c.extensionLists);
    if (kind == "openFilter") return c.openFilter;
    if (kind == "pic") return c.picConverterCommand;
    // The three flags come back as digits: programme captions first, then converter captions, then
    // the filter. "111" means all three sections were closed, and "100" means only the first.
    if (kind == "ended")
        return QStringLiteral("%1%2%3")
            .arg(int(r.ends.programCaptions))
            .arg(int(r.ends.converterCaptions))
            .arg(int(r.ends.filter));
    // An unknown kind yields "?", which no expected value equals, so a mistyped query fails its
    // row.
    return QStringLiteral("?");
}

} // namespace

class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    void reader_data();
    void reader();
    void keys_data();
    void keys();
    void cells_data();
    void cells();
    void decoding_data();
    void decoding();
    void location_data();
    void location();
    void systemFolders_data();
    void systemFolders();
    void shippedSample();
};

void TestConfiguration::reader_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");

    // The shared sample runs through every section, up to and including the final pic command; the
    // rows below probe single cells of it.
    const QByteArray dessin = dessinNotesConfiguration();
    QTest::newRow("Dessin file T1") << dessin << "caption:1"
                                    << "Dessin";
    QTest::newRow("Dessin file T2") << dessin << "caption:2" << QStringLiteral("£Notes");
    QTest::newRow("Dessin file T3") << dessin << "caption:3"
                                    << "";
    QTest::newRow("Dessin file command 2") << dessin << "command:2"
                                           << "c:\\windows\\notepad.exe";
    QTest::newRow("Dessin file E1") << dessin << "convCaption:1"
                                    << "Jpeg (convertisseur)";
    QTest::newRow("Dessin file converter 1") << dessin << "convCommand:1"
                                             << "c:\\outils\\conv.exe";
    QTest::newRow("Dessin file filter")
        << dessin << "openFilter"
        << QStringLiteral("Images|*.bmp;*.jpg;*.gif|Icônes|*.ico||||||||");
    QTest::newRow("Dessin file list 0 in cell 1") << dessin << "ext:1"
                                                  << "-bmp-jpg-ico-";
    QTest::newRow("Dessin file list 1 in cell 2") << dessin << "ext:2"
                                                  << "-gif-png-";
    QTest::newRow("Dessin file cell 0 unused") << dessin << "ext:0"
                                               << "";
    QTest::newRow("Dessin file pic") << dessin << "pic"
                                     << "c:\\outils\\pic2clip.exe";
    QTest::newRow("Dessin file all ended") << dessin << "ended"
                                           << "111";

    // Unquoted commas split a line into items, so "1=a,b" stores only "a" in cell 1, and the bare
    // "b" leaves cell 0 empty.
    QTest::newRow("comma splits") << QByteArray("1=a,b\nfin=*\n") << "caption:1"
                                  << "a";
    QTest::newRow("comma item skipped") << QByteArray("1=a,b\nfin=*\n") << "caption:0"
                                        << "";
    // A line opened by a quote is one item up to the closing quote, commas included. Text after
    // that quote up to the next comma is dropped, and the item after the comma is read normally.
    QTest::newRow("quoted comma") << QByteArray("\"1=a,b\"\nfin=*\n") << "caption:1"
                                  << "a,b";
    QTest::newRow("after quote dropped") << QByteArray("\"1=x\" rest, 2=y\nfin=*\n") << "caption:1"
                                         << "x";
    QTest::newRow("after quote next item")
        << QByteArray("\"1=x\" rest, 2=y\nfin=*\n") << "caption:2"
        << "y";
    // Without a closing quote, the item takes in the rest of the file, including line breaks and
    // the later end mark.
    QTest::newRow("unclosed quote runs to the end")
        << QByteArray("\"1=a\nfin=*\n2=b") << "caption:1"
        << "a\nfin=*\n2=b";
    // Section 1 keeps cells up to 40; key 41 is dropped rather than stored.
    QTest::newRow("key 40 kept") << QByteArray("40=last\n41=over\nfin=*\n") << "caption:40"
                                 << "last";
    // The limit is checked before rounding. 40.5 is above 40 and so is ignored, even though
    // half-even would make it 40, while 39.5 passes the check and rounds to the even 40.
    QTest::newRow("key 40.5 ignored") << QByteArray("40=keep\n40.5=over\nfin=*\n") << "caption:40"
                                      << "keep";
    QTest::newRow("39.5 rounds to 40") << QByteArray("39.5=even\nfin=*\n") << "caption:40"
                                       << "even";
    QTest::newRow("2.5 rounds to 2") << QByteArray("2.5=two\nfin=*\n") << "caption:2"
                                     << "two";
    QTest::newRow("1.5 rounds to 2") << QByteArray("1.5=two\nfin=*\n") << "caption:2"
                                     << "two";
    // Section 3 accepts keys up to 10 only. Key 11 is dropped, and so is 10.4, since it is above
    // 10 before rounding; cell 10 keeps "ten".
    QTest::newRow("key 11 in section 3 ignored") << ended(2) + "10=ten\n11=over\n10.4=over\nfin=*\n"
                                                 << "convCaption:10"
                                                 << "ten";
    // Section 6 stores list n in cell n + 1, with each extension written between dashes. A key
    // that is not a number counts as 0, so "x=gif" replaces list 0, which is held in cell 1.
    QTest::newRow("x=gif replaces list 0") << ended(5) + "0=bmp\nx=gif\nfin=*\n"
                                           << "ext:1"
                                           << "-gif-";
    // Blanks inside a key are ignored, so "1 2" reads as 12.
    QTest::newRow("blanks inside the key") << QByteArray("1 2=twelve\nfin=*\n") << "caption:12"
                                           << "twelve";
    // A value that starts with "*" ends the section whatever its key, so the following "1=cmd"
    // lands in the commands table.
    QTest::newRow("abc=*def ends the section")
        << QByteArray("1=a\nabc=*def\n1=cmd\nfin=*\n") << "command:1"
        << "cmd";
    QTest::newRow("abc= is an empty entry") << QByteArray("5=x\n5=\nfin=*\n") << "caption:5"
                                            << "";
    QTest::newRow("later key replaces") << QByteArray("3=a\n3=b\nfin=*\n") << "caption:3"
                                        << "b";
    // Only the key is trimmed. The value is kept exactly as written after the first "=", including
    // leading and trailing blanks and any later "=" signs.
    QTest::newRow("value keeps = and blanks") << QByteArray("   1=  a=b \nfin=*\n") << "caption:1"
                                              << "  a=b ";
    QTest::newRow("heading with = skipped") << QByteArray("[a=b]\nfin=*\n") << "caption:0"
                                            << "";
    // A line without "=" is skipped and is not an end mark, so the second section still opens
    // after the first "fin=*" and receives 2=y.
    QTest::newRow("comment without = skipped")
        << QByteArray("note\n1=x\nfin=*\n2=y\nfin=*\n") << "command:2"
        << "y";
    // A lone carriage return ends a line just as a newline does.
    QTest::newRow("carriage returns alone") << QByteArray("1=a\r2=b\rfin=*\r") << "caption:2"
                                            << "b";
    // -1 lies below -0.5, so it does not round into cell 0 and is ignored.
    QTest::newRow("negative key ignored") << QByteArray("-1=x\nfin=*\n") << "caption:0"
                                          << "";

    // With no end mark at all, the first table is still filled but none of the three flags is set.
    const QByteArray endsInSection1 = "1=Dessin\n2=Notes\n";
    QTest::newRow("ends inside section 1: nothing ended") << endsInSection1 << "ended"
                                                          << "000";
    QTest::newRow("ends inside section 1: table read") << endsInSection1 << "caption:2"
                                                       << "Notes";
    const QByteArray twoSections = "1=Dessin\nfin=*\n1=dessin\nfin=*\n";
    QTest::newRow("two sections: only T ended") << twoSections << "ended"
                                                << "100";
    QTest::newRow("two sections: no filter") << twoSections << "openFilter"
                                             << "";
    QTest::newRow("two sections: no pic") << twoSections << "pic"
                                          << "";
    // Section 5's pieces are joined by "|" and followed by a run of empty fields, as the expected
    // strings show. A piece starting with "*" closes the section, so in the next row only "A" gets
    // in.
    QTest::newRow("filter with two pieces") << ended(4) + "1=A|*.a\n2=B|*.b\nfin=*\n"
                                            << "openFilter"
                                            << "A|*.a|B|*.b||||||||";
    QTest::newRow("a piece starting with * is an end mark") << ended(4) + "1=A\n2=*.a\n3=C\n"
                                                            << "openFilter"
                                                            << "A|||||||||";
    // In section 7 the heading and the comment are passed over, and the first entry, "3=pic.sh",
    // is taken even though its key is not 1.
    QTest::newRow("section 7 skips to first entry") << ended(6) + "[Pic]\nnote\n3=pic.sh\n4=other\n"
                                                    << "pic"
                                                    << "pic.sh";
    // When section 7 opens with an end mark, the pic command stays empty.
    QTest::newRow("section 7 end mark first") << ended(6) + "fin=*\n1=x\n"
                                              << "pic"
                                              << "";
}

void TestConfiguration::reader() {
    QFETCH(QByteArray, file);
    QFETCH(QString, what);
    QFETCH(QString, expected);
    QCOMPARE(probe(read(file), what), expected);
}

void TestConfiguration::keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("key");
    QTest::newRow("plain") << "12" << 12.0;
    QTest::newRow("blanks") << " 1 0 " << 10.0;
    QTest::newRow("fraction") << "40.5" << 40.5;
    QTest::newRow("trailing text") << "7abc" << 7.0;
    QTest::newRow("not a number") << "fin" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("exponent") << "1e1" << 10.0;
    QTest::newRow("sign") << "-3" << -3.0;
}

void TestConfiguration::keys() {
    QFETCH(QString, text);
    QFETCH(double, key);
    // The key is the number at the start of the text with blanks removed. Reading stops at the
    // first character that cannot continue a number, a sign or an exponent is accepted, and text
    // that starts with no number gives 0.
    QCOMPARE(shell::ConfigurationKey(text), key);
}

void TestConfiguration::cells_data() {
    QTest::addColumn<double>("key");
    QTest::addColumn<int>("cell"); // -1: the entry is ignored
    QTest::newRow("at the limit") << 40.0 << 40;
    QTest::newRow("above before rounding") << 40.5 << -1;
    // 2.5 rounds down to 2 and 3.5 up to 4, the even neighbours. -0.5 rounds to 0 and is kept,
    // while -0.6 rounds to -1 and is dropped.
    QTest::newRow("half to even, down") << 2.5 << 2;
    QTest::newRow("half to even, up") << 3.5 << 4;
    QTest::newRow("rounds to 0") << -0.5 << 0;
    QTest::newRow("below 0") << -0.6 << -1;
    QTest::newRow("far below 0") << -1e300 << -1;
    QTest::newRow("far above") << 1e300 << -1;
}

void TestConfiguration::cells() {
    QFETCH(double, key);
    QFETCH(int, cell);
    // value_or(-1) turns an absent cell into -1, matching the column's convention.
    QCOMPARE(shell::EntryCell(key, 40).value_or(-1), cell);
}

void TestConfiguration::decoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The same text is expected whether the file was saved as UTF-8 or as Windows-1252. A leading
    // byte-order mark is removed rather than kept as a character.
    QTest::newRow("UTF-8 pound") << QByteArray("1=\xC2\xA3Notes") << QStringLiteral("1=£Notes");
    QTest::newRow("Windows-1252 pound") << QByteArray("1=\xA3Notes") << QStringLiteral("1=£Notes");
    QTest::newRow("Windows-1252 euro and e acute")
        << QByteArray("\x80 \xE9t\xE9") << QStringLiteral("€ été");
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                           "1=a")
                                             << QStringLiteral("1=a");
}

void TestConfiguration::decoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(shell::DecodeConfigurationBytes(bytes), text);
}

// The five places in the order they are looked at: the user's folder, two system folders, the
// installed sample, the sample beside the program. Each file holds its own place's name; an
// unreadable one is a folder standing where the file should be.
void TestConfiguration::location_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("unreadable");
    QTest::addColumn<QString>("read"); // the place read, none when start-up must stop
    QTest::addColumn<int>("lookedAt"); // how many places were looked at, in order
    QTest::newRow("none") << QStringList() << QString() << QString() << 5;
    QTest::newRow("beside the program only") << QStringList{"beside"} << QString() << "beside" << 5;
    QTest::newRow("installed sample before the one beside")
        << QStringList{"installed", "beside"} << QString() << "installed" << 4;
    QTest::newRow("installed sample alone")
        << QStringList{"installed"} << QString() << "installed" << 4;
    QTest::newRow("system folder before the samples")
        << QStringList{"system2", "installed", "beside"} << QString() << "system2" << 3;
    QTest::newRow("first system folder before the second")
        << QStringList{"system1", "system2", "beside"} << QString() << "system1" << 2;
    QTest::newRow("user's file before all")
        << QStringList{"user", "system1", "installed", "beside"} << QString() << "user" << 1;
    QTest::newRow("unreadable user's file: no fall-back")
        << QStringList{"beside"} << "user" << QString() << 1;
    QTest::newRow("unreadable system file: no fall-back")
        << QStringList{"installed"} << "system1" << QString() << 2;
}

void TestConfiguration::location() {
    QFETCH(QStringList, present);
    QFETCH(QString, unreadable);
    QFETCH(QString, read);
    QFETCH(int, lookedAt);

    // The program sits in prefix/bin, so that its installed folder lies inside the test's folder.
    QTemporaryDir root;
    shell::ConfigurationFolders folders;
    folders.appDir = root.filePath("prefix/bin") + "/";
    folders.configHome = root.filePath("home");
    folders.configDirs = {root.filePath("system1"), root.filePath("system2")};
    QVERIFY(QDir().mkpath(folders.appDir));
    const QString installed = platform::InstalledDataFolder(folders.appDir) + "Vistoral.ini";
    QVERIFY2(installed.startsWith(root.path()), qPrintable(installed));
    const QStringList places = {"user", "system1", "system2", "installed", "beside"};
    const QStringList paths = {root.filePath("home/lumbrado/Vistoral.ini"),
                               root.filePath("system1/lumbrado/Vistoral.ini"),
                               root.filePath("system2/lumbrado/Vistoral.ini"), installed,
                               root.filePath("prefix/bin/Vistoral.ini")};
    // The path list is checked before anything is loaded, so a failure here points at the search
    // order rather than at the loading.
    QCOMPARE(shell::ConfigurationPaths(folders), paths);

    for (const QString& place : present) {
        // Each present place gets a file whose content is its own name, so the bytes read back
        // identify which place was chosen.
        const QString path = paths.at(places.indexOf(place));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(place.toUtf8());
    }
    // A folder at the file's path exists but cannot be read as a file. The rows expect the search
    // to stop there with ok false instead of trying later places.
    if (!unreadable.isEmpty()) QVERIFY(QDir().mkpath(paths.at(places.indexOf(unreadable))));

    const shell::ConfigurationSource source = shell::LoadConfigurationFile(folders);
    // pathsLookedAt lists the places tried, in order, up to the one that decided the outcome; when
    // nothing is present, all five are tried.
    QCOMPARE(source.pathsLookedAt, paths.mid(0, lookedAt));
    QCOMPARE(source.ok, !read.isEmpty());
    if (read.isEmpty()) {
        QVERIFY(source.path.isEmpty());
        return;
    }
    QCOMPARE(source.path, paths.at(places.indexOf(read)));
    QCOMPARE(source.bytes, read.toUtf8());
}

void TestConfiguration::systemFolders_data() {
    QTest::addColumn<QByteArray>("variable"); // $XDG_CONFIG_DIRS, "unset" for none
    QTest::addColumn<QStringList>("dirs");
    // An unset or empty value, or one with only relative entries, falls back to /etc/xdg.
    // Otherwise the absolute entries are kept in order, and empty or relative ones are dropped.
    QTest::newRow("unset") << QByteArray("unset") << QStringList{"/etc/xdg"};
    QTest::newRow("empty") << QByteArray("") << QStringList{"/etc/xdg"};
    QTest::newRow("two, in order")
        << QByteArray("/opt/b/xdg:/etc/xdg") << QStringList{"/opt/b/xdg", "/etc/xdg"};
    QTest::newRow("empty and relative entries ignored")
        << QByteArray(":/a::relative/xdg:/b:") << QStringList{"/a", "/b"};
    QTest::newRow("only relative ones") << QByteArray("xdg") << QStringList{"/etc/xdg"};
}

void TestConfiguration::systemFolders() {
    QFETCH(QByteArray, variable);
    QFETCH(QStringList, dirs);
    // Both the value and whether it was set are saved, so the variable can be restored exactly,
    // including being unset.
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    if (variable == "unset")
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", variable);
    const QStringList found = shell::DefaultConfigDirs();
    // The variable is restored before QCOMPARE because a failing QCOMPARE returns from the
    // function, which would leave the environment changed for the tests that follow.
    if (wasSet)
        qputenv("XDG_CONFIG_DIRS", saved);
    else
        qunsetenv("XDG_CONFIG_DIRS");
    QCOMPARE(found, dirs);
}

void TestConfiguration::shippedSample() {
    // The sample Vistoral.ini reads through to its last section.
    QFile file(QStringLiteral(LUMBRADO_SOURCE_DIR "/data/Vistoral.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Read r = read(file.readAll());
    const shell::Configuration& c = r.s;
    QCOMPARE(probe(r, "ended"), QStringLiteral("111"));
    QCOMPARE(c.programCaptions[1], QStringLiteral("Gimp"));
    QCOMPARE(c.programCaptions[0], QString()); // no comment line was taken for an entry
    for (int k = 1; k <= 40; ++k) {
        // Every program item with a caption has a command, a plain program name.
        if (c.programCaptions[std::size_t(k)].isEmpty()) continue;
        // splitCommand breaks the command into words, honouring quotes. The first word must be a
        // bare program name, with no "/" in it.
        const QStringList words = QProcess::splitCommand(c.programCommands[std::size_t(k)]);
        QVERIFY2(!words.isEmpty() && !words.first().contains(QLatin1Char('/')),
                 qPrintable(c.programCaptions[std::size_t(k)]));
    }
    QVERIFY(c.programCaptions[6].startsWith(QStringLiteral("£")));
    QVERIFY(c.extensionLists[1].contains(QStringLiteral("-bmp-")));
    QVERIFY(c.extensionLists[1].contains(QStringLiteral("-jpg-")));
    QVERIFY(c.openFilter.startsWith(QStringLiteral("Toutes les images|*.bmp;")));
    // Ten filter pieces joined by nine bars, followed by the eight trailing bars, give 17.
    QCOMPARE(c.openFilter.count(QLatin1Char('|')), 9 + 8);
}

QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
