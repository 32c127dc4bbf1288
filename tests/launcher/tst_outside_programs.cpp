// The outside programs of "Divers Logiciels", the save converters and the fixed programs, started
// through the menus as real processes on a real X server (Xvfb): a program that changes the
// working file in place with GraphicsMagick, one that copies its result to the clipboard with
// xclip, a "£" program in the temporary folder, a converter writing a JPEG, and the programs
// that are missing or may not run.
#include "outside_scripts.h"

#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "launcher/fixed_programs.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using fixture::Window;
namespace colours = shell::colours;

namespace {

// A picture of a few flat colours, which PNG and BMP carry without loss.
QImage blocks(int width, int height, int seed = 0) {
    // Each pixel takes one of four flat colours, in bands seven columns wide and five rows high
    // that shift by one colour per band; for x = 10, y = 6 and seed 0 the index is (1 + 1 + 0) % 4
    // = 2, the blue one.
    QImage image(width, height, QImage::Format_RGB888);
    const QColor colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 40, 210}, {250, 250, 250}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(x / 7 + y / 5 + seed) % 4]);
    return image;
}

// The picture the negating script should leave: the inverse of the picture as fixture::same gives
// it, to be compared with fixture::same of what the window shows.
QImage negated(const QImage& picture) {
    QImage out = fixture::same(picture);
    out.invertPixels();
    return out;
}

// The programs and converters of the suite, and a configuration that names them.
struct Programs : OutsideScripts {
    // Writes every script of the suite into the one scratch folder at construction, so each test
    // gets its own folder and no marker or record left by another test can satisfy its waits.
    Programs() {
        // The marker "negated" is touched only after gm has rewritten the file, so waiting for it
        // means the new picture is complete.
        script(QStringLiteral("negate-in-place"),
               "gm convert \"$1\" -negate \"BMP3:$1\" && touch \"$DIR/negated\"");
        // Reads result.png from the suite's folder, so a test must write that file before it
        // chooses this program.
        script(QStringLiteral("copy-to-clipboard"),
               "xclip -selection clipboard -t image/png -i \"$DIR/result.png\" && "
               "touch \"$DIR/copied\"");
        // Writes the physical working directory and then the argument count into a .part file and
        // renames it, so the record holds two lines and is never read half written.
        script(QStringLiteral("record-directory"),
               "/bin/pwd -P > \"$DIR/directory.part\"; echo $# >> \"$DIR/directory.part\"; "
               "mv \"$DIR/directory.part\" \"$DIR/directory\"");
        // One recorder for the programs and one for the converters, so a converter record is never
        // taken for a program record.
        recorder(QStringLiteral("record-program-arguments"), QStringLiteral("program-arguments"));
        recorder(QStringLiteral("record-converter-arguments"),
                 QStringLiteral("converter-arguments"));
        // JPEG goes into saved.part and is renamed only on success, so waitFor on saved.jpg never
        // sees a partial file.
        script(QStringLiteral("to-jpeg"),
               "gm convert \"$1\" \"JPEG:$DIR/saved.part\" && mv \"$DIR/saved.part\" "
               "\"$DIR/saved.jpg\"");
        // Written without any execute bit: the marker "ran" can only appear if something ran the
        // file anyway.
        script(QStringLiteral("not-runnable"), "touch \"$DIR/ran\"", false);
    }

    // Builds the configuration bytes; d is the script folder with a trailing slash, so the
    // commands are absolute paths to the scripts, while the missing programs are bare names that
    // no folder holds.
    QByteArray configuration() const {
        const QByteArray d = QFile::encodeName(dir.path()) + '/';
        // Program 5 and converter 5 have captions but no command line, which the "no command" rows
        // rely on; program 6 carries "un mot" in quotes to show it stays one word.
        return "[Programmes]\n"
               "1=N\xC3\xA9gatif en place\n"
               "2=Copie au presse-papiers\n"
               "3=\xC2\xA3"
               "Dossier courant\n"
               "4=Programme absent\n"
               "5=Sans commande\n"
               "6=Arguments\n"
               "7=Non ex\xC3\xA9"
               "cutable\n"
               "fin=*\n"
               "[Commandes]\n"
               "1=" +
               d +
               "negate-in-place\n"
               "2=" +
               d +
               "copy-to-clipboard\n"
               "3=" +
               d +
               "record-directory\n"
               "4=lumbrado-no-such-program\n"
               "6=" +
               d +
               "record-program-arguments \"un mot\" deux\n"
               "7=" +
               d +
               "not-runnable\n"
               "fin=*\n"
               "[Convertisseurs]\n"
               "1=Jpeg (convertisseur)\n"
               "2=Sans parenth\xC3\xA8se\n"
               "3=Absent (introuvable)\n"
               "4=Non ex\xC3\xA9"
               "cutable (droits)\n"
               "5=Vide (sans commande)\n"
               "6=Arguments (relev\xC3\xA9s)\n"
               "fin=*\n"
               "[Commandes des convertisseurs]\n"
               "1=" +
               d +
               "to-jpeg\n"
               "2=" +
               d +
               "record-converter-arguments\n"
               "3=lumbrado-no-such-converter\n"
               "4=" +
               d +
               "not-runnable\n"
               "6=" +
               d +
               "record-converter-arguments\n"
               "fin=*\nfin=*\nfin=*\nfin=*\n";
    }
};

// A window on the suite's configuration showing a picture.
struct Shown : Window {
    // A 60 by 45 picture, opened as the window starts; converterSavesJpeg compares the saved
    // JPEG's size against it.
    QImage picture = blocks(60, 45);
    explicit Shown(const Programs& programs)
        : Window(fixture::screen(1024, 768), programs.configuration()) {
        openPicture(picture);
    }
};

} // namespace

class TestOutsidePrograms : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void programChangesWorkingFileInPlace();
    void programHandsBackThroughClipboard();
    void poundProgramRunsInTemporaryFolder();
    void poundProgramWithoutFolder();
    void programWordsAndWorkingFile();
    void programsThatDoNotStartShowNothing_data();
    void programsThatDoNotStartShowNothing();
    void menuWithoutPicture();
    void menuOpenedWithoutChoice();
    void converterSavesJpeg();
    void converterStatus_data();
    void converterStatus();
    void converterWithoutDocument();
    void fixedPrograms_data();
    void fixedPrograms();
    void fixedProgramsMissing();
    void fixedProgramsBesideLumbrado();
};

void TestOutsidePrograms::initTestCase() {
    // The clipboard hand-back goes through xclip, which needs an X server, so other platforms skip
    // the whole suite.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    for (const char* tool : {"xclip", "gm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("xclip or GraphicsMagick missing");
}

// Cadix changes the picture first, so the undo step below has an earlier picture to go back to
// that differs from the negated one.
void TestOutsidePrograms::programChangesWorkingFileInPlace() {
    Programs programs;
    Shown w(programs);
    driver::choose(w->menus.Cadix);
    const QImage turned = fixture::workingPicture(*w);
    // Starting the program also starts the refresher that watches the working file, which the next
    // check relies on.
    driver::choose(w->menus.T[1]);
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QVERIFY(programs.waitFor(QStringLiteral("negated")));
    // The view follows the file on its own, within a second.
    QTRY_COMPARE_WITH_TIMEOUT(fixture::same(w->Image1->fullPicture()), negated(turned), 1000);
    // The next menu makes it the picture the operations work on; undo goes back to the turned one.
    driver::openMenu(w->menus.image);
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), negated(turned));
    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), turned);
}

void TestOutsidePrograms::programHandsBackThroughClipboard() {
    Programs programs;
    const QImage result = blocks(33, 21, 2);
    // The clipboard script copies this file, so it is saved before the window opens and the item
    // is chosen.
    QVERIFY(result.save(programs.path(QStringLiteral("result.png")), "PNG"));
    Shown w(programs);
    driver::choose(w->menus.T[2]);
    // The exchange stops watching once it has taken a picture from the clipboard; only then is the
    // working picture compared.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(*w).exchange.isWatching(), 10000);
    QCOMPARE(fixture::workingPicture(*w), result);
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QTRY_COMPARE_WITH_TIMEOUT(fixture::same(w->Image1->fullPicture()), result, 5000);

    // Only one: another picture put on the clipboard afterwards stays there.
    const QByteArray taken = fixture::fileHash(fixture::doc(*w).workingPath());
    // A different picture, 12 by 12 with seed 3, so that a second take from the clipboard would
    // change the working file's hash.
    QVERIFY(blocks(12, 12, 3).save(programs.path(QStringLiteral("later.png")), "PNG"));
    QProcess later;
    later.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QStringLiteral("image/png"), QStringLiteral("-i"),
                 programs.path(QStringLiteral("later.png"))});
    QVERIFY(later.waitForFinished(10000));
    QTest::qWait(1200); // two ticks
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), taken);
}

void TestOutsidePrograms::poundProgramRunsInTemporaryFolder() {
    Programs programs;
    Shown w(programs);
    // Kept to prove that starting the program elsewhere leaves the test process's own directory
    // untouched.
    const QString ownDirectory = QDir::currentPath();
    QCOMPARE(w->menus.T[3]->text(), QString::fromUtf8("\xC2\xA3"
                                                      "Dossier courant"));
    driver::choose(w->menus.T[3]);
    const QStringList seen = programs.waitForRecord(QStringLiteral("directory"));
    QCOMPARE(seen.size(), 2);
    // Compared canonically because the script records pwd -P, which resolves symbolic links in the
    // folder's path.
    QCOMPARE(seen.at(0), QFileInfo(fixture::doc(*w).tempFolder()).canonicalFilePath());
    QCOMPARE(seen.at(1), QStringLiteral("0")); // without the working file
    // The window's own directory is left as it was; nothing in it depends on one.
    QCOMPARE(QDir::currentPath(), ownDirectory);
    QCOMPARE(w->menus.T[3]->text(), QString::fromUtf8("\xC2\xA3"
                                                      "Dossier courant"));
}

// The temporary folder is moved aside so the program has no folder to start in.
void TestOutsidePrograms::poundProgramWithoutFolder() {
    Programs programs;
    Shown w(programs);
    const QString folder = fixture::doc(*w).tempFolder();
    const QString aside = folder + QStringLiteral("-aside");
    QVERIFY(QDir().rename(folder, aside));
    driver::choose(w->menus.T[3]);
    // Both results are read before the folder is put back and checked after, so a failing check,
    // which returns at once, still leaves the folder restored.
    const QString shown = w->Text1->text();
    const bool timerStopped = !fixture::doc(*w).refresher().isActive();
    QVERIFY(QDir().rename(aside, folder));
    QCOMPARE(shown, shell::programMissingText);
    QCOMPARE(w->Text1->textColour(), colours::darkRed);
    QVERIFY(timerStopped);
    QVERIFY(programs.staysWithoutRecord(QStringLiteral("directory")));
}

void TestOutsidePrograms::programWordsAndWorkingFile() {
    Programs programs;
    Shown w(programs);
    // The quoted "un mot" reaches the program as one argument, and the working file's path comes
    // after the configured words.
    driver::choose(w->menus.T[6]);
    QCOMPARE(programs.waitForRecord(QStringLiteral("program-arguments")),
             (QStringList{QStringLiteral("un mot"), QStringLiteral("deux"),
                          fixture::doc(*w).workingPath()}));
}

void TestOutsidePrograms::programsThatDoNotStartShowNothing_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("missing program") << 4;
    QTest::newRow("no command") << 5;
    QTest::newRow("file that may not run") << 7;
    // 40 lies beyond the seven configured items, so it has neither caption nor command.
    QTest::newRow("an item without caption or command") << 40;
}

void TestOutsidePrograms::programsThatDoNotStartShowNothing() {
    QFETCH(int, item);
    Programs programs;
    // The status is set to a known text and colour and the refresher stopped first, so any change
    // caused by the choice would show in the checks below.
    Shown w(programs);
    (*w).status.set(QStringLiteral("avant"), colours::darkCyan);
    fixture::doc(*w).refresher().stop();
    driver::choose(w->menus.T[std::size_t(item)]);
    QCOMPARE(w->Text1->text(), QStringLiteral("avant"));
    QCOMPARE(w->Text1->textColour(), colours::darkCyan);
    QVERIFY(programs.staysWithoutRecord(QStringLiteral("ran")));
}

void TestOutsidePrograms::menuWithoutPicture() {
    Programs programs;
    Window w(fixture::screen(1024, 768), programs.configuration());
    // Without a picture the item shows the failure text and starts neither the refresher nor the
    // clipboard watch.
    driver::choose(w->menus.T[6]);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(w->Text1->textColour(), colours::darkRed);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
    QVERIFY(programs.staysWithoutRecord(QStringLiteral("program-arguments")));

    // With a picture, the failure text still keeps every item from running.
    QVERIFY(w.openPicture(blocks(20, 20)));
    (*w).status.showFailure();
    // The picture is open now, but the failure text set just above still keeps the program from
    // starting.
    driver::choose(w->menus.T[6]);
    QVERIFY(programs.staysWithoutRecord(QStringLiteral("program-arguments")));
}

void TestOutsidePrograms::menuOpenedWithoutChoice() {
    Programs programs;
    Shown w(programs);
    // After Cadix the undo picture differs from the current one, so the check after opening the
    // menu shows that opening alone moves them together.
    driver::choose(w->menus.Cadix);
    QVERIFY(fixture::doc(*w).undoPicture() != fixture::doc(*w).current());
    driver::openMenu(w->menus.Divers);
    QVERIFY(fixture::doc(*w).refresher().isActive());
    QVERIFY(fixture::compose(*w).exchange.isWatching());
    QCOMPARE(fixture::doc(*w).undoPicture(), fixture::doc(*w).current());
    // Any operation menu ends it.
    driver::openMenu(w->menus.afficher);
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QVERIFY(!fixture::compose(*w).exchange.isWatching());
}

void TestOutsidePrograms::converterSavesJpeg() {
    Programs programs;
    Shown w(programs);
    driver::choose(w->menus.E[1]);
    // The status names the converter by its caption up to the parenthesis, trailing space kept.
    QCOMPARE(w->Text1->text(), QStringLiteral("Fichier sauvegardé avec Jpeg "));
    QCOMPARE(w->Text1->textColour(), colours::darkBlue);
    QVERIFY(programs.waitFor(QStringLiteral("saved.jpg")));
    const QImage saved(programs.path(QStringLiteral("saved.jpg")));
    QCOMPARE(saved.size(), w.picture.size());
    // JPEG is lossy: the colours are near the picture's.
    const QColor centre = saved.pixelColor(3, 2);
    // Pixel (3, 2) lies in the first band: (3/7 + 2/5 + 0) % 4 = 0, the colour (200, 30, 40), and
    // 24 allows for JPEG's loss.
    QVERIFY(qAbs(centre.red() - 200) < 24 && qAbs(centre.green() - 30) < 24);
}

void TestOutsidePrograms::converterStatus_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text"); // empty: the status line is left as it was
    QTest::addColumn<bool>("blue");
    // A caption without "(" leaves the status line as it was, though the converter still runs and
    // records its argument.
    QTest::newRow("caption without (") << 2 << QString() << false;
    QTest::newRow("missing program") << 3 << "Erreur d'écriture N°: 2" << false;
    QTest::newRow("file that may not run") << 4 << "Erreur d'écriture N°: 13" << false;
    QTest::newRow("no command") << 5 << "Erreur d'écriture N°: 2" << false;
    QTest::newRow("caption with (") << 6 << "Fichier sauvegardé avec Arguments " << true;
}

void TestOutsidePrograms::converterStatus() {
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(bool, blue);
    Programs programs;
    Shown w(programs);
    (*w).status.set(QStringLiteral("avant"), colours::darkCyan);
    // Hidden first, so the check below proves the choice changes text and colour but never shows
    // the line.
    w->Text1->hide();
    driver::choose(w->menus.E[std::size_t(item)]);
    QCOMPARE(w->Text1->text(), text.isEmpty() ? QStringLiteral("avant") : text);
    QCOMPARE(w->Text1->textColour(), blue ? colours::darkBlue : colours::darkCyan);
    QVERIFY(w->Text1->isHidden()); // its visibility is left alone
    // Items 2 and 6 run the argument recorder, which must receive the working file's path alone.
    if (item == 2 || item == 6)
        QCOMPARE(programs.waitForRecord(QStringLiteral("converter-arguments")),
                 QStringList{fixture::doc(*w).workingPath()});
    // Item 4 names the script without execute bits: besides the error text, nothing of it may run.
    if (item == 4) QVERIFY(programs.staysWithoutRecord(QStringLiteral("ran")));
}

// No guard: with no document and the failure text shown, the converter still gets the working
// file's path, which does not exist yet.
void TestOutsidePrograms::converterWithoutDocument() {
    Programs programs;
    Window w(fixture::screen(1024, 768), programs.configuration());
    QFile::remove(fixture::doc(*w).workingPath()); // what an earlier window of this suite left
    (*w).status.showFailure();
    driver::choose(w->menus.E[2]);
    QCOMPARE(programs.waitForRecord(QStringLiteral("converter-arguments")),
             QStringList{fixture::doc(*w).workingPath()});
    // The converter is only given the path; nothing creates the working file on its behalf.
    QVERIFY(!QFile::exists(fixture::doc(*w).workingPath()));
}

void TestOutsidePrograms::fixedPrograms_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument"); // a file beside lumbrado, or none
    QTest::newRow("Identifier la nuance") << "idnu"
                                          << "gcolor3" << QString();
    QTest::newRow("Créer Quelbrin") << "nuanc"
                                    << "quelbrin" << QString();
    QTest::newRow("Charger Palette") << "pal"
                                     << "gpick" << QString();
    QTest::newRow("Lisez-Moi") << "readme"
                               << "xdg-open"
                               << "Lisez.moi";
}

// Stand-ins beside lumbrado record how they were started.
void TestOutsidePrograms::fixedPrograms() {
    QFETCH(QString, item);
    QFETCH(QString, program);
    QFETCH(QString, argument);
    Programs programs;
    Window w(fixture::screen(1024, 768), programs.configuration());
    const QString record = program + QStringLiteral(".started");
    const QString standIn = w.appDir.filePath(program);
    // The recorder is copied into the window's program folder under the fixed program's name, so
    // the window finds it beside lumbrado rather than any real program.
    QVERIFY(QFile::copy(programs.recorder(program + QStringLiteral("-stand-in"), record), standIn));
    QFile(standIn).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    driver::choose(*w, item);
    QStringList expected;
    // With no argument the recorder writes an empty file, which waitForRecord reads as "" split
    // into one empty line, then dropped: an empty list.
    if (!argument.isEmpty()) expected << w.appDir.filePath(argument);
    QCOMPARE(programs.waitForRecord(record), expected);
    QVERIFY(w->Text1->isHidden()); // nothing shown
}

// None of them installed (an empty PATH, nothing beside lumbrado): nothing happens, silently.
void TestOutsidePrograms::fixedProgramsMissing() {
    Programs programs;
    Window w(fixture::screen(1024, 768), programs.configuration());
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // PATH points at an empty folder for the choices and is put back before the checks, so a
    // failing check does not leave the rest of the suite without PATH.
    qputenv("PATH", QFile::encodeName(empty.path()));
    for (const char* item : {"idnu", "nuanc", "pal", "readme"})
        driver::choose(*w, QLatin1String(item));
    qputenv("PATH", path);
    QVERIFY(w->Text1->isHidden());
    QVERIFY(w->Text1->text().isEmpty());
}

// The real programs of the table: quelbrin and the read-me beside lumbrado; the others named
// by the table are looked for in PATH.
void TestOutsidePrograms::fixedProgramsBesideLumbrado() {
    // The build's own program folder with a trailing slash, so FixedProgramWords can join names
    // directly to it.
    const QString bin = QStringLiteral(LUMBRADO_BIN_DIR "/");
    for (const launcher::FixedProgram& fixed : launcher::fixedPrograms) {
        const QStringList words = launcher::FixedProgramWords(fixed, bin);
        QVERIFY(!words.isEmpty());
        // Only programs flagged as beside lumbrado get the folder prepended, and that file must
        // exist and be runnable in the build.
        if (fixed.besideProgram) {
            QCOMPARE(words.first(), bin + QLatin1String(fixed.program));
            QVERIFY(QFileInfo(words.first()).isExecutable());
        } else {
            QCOMPARE(words.first(), QLatin1String(fixed.program)); // none of them is in bin/
        }
        // A file argument is always placed in the same folder and must be present there.
        if (fixed.fileArgument != nullptr) {
            QCOMPARE(words.last(), bin + QLatin1String(fixed.fileArgument));
            QVERIFY(QFile::exists(words.last()));
        }
    }
}

QTEST_MAIN(TestOutsidePrograms)
#include "tst_outside_programs.moc"
