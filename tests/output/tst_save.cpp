// Saving through "Fichiers" > "Sauvegarder" of a real window: the name loop of the shared dialog,
// the BMP copy of the working file, the six TIFF items checked with libtiff's own tiffinfo and read
// back pixel for pixel, the failures, and the dialog's name shared with opening.
#include "full_disk.h"

#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "imaging/dib.h"
#include "imaging/error_report.h"
#include "output/save_name.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

using fixture::Window;

namespace {

// A picture of many colours without runs: neither the reductions nor the codecs make it trivial.
QImage noise(int width, int height, quint32 seed = 7) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < 3 * width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = uchar(seed >> 24);
        }
    }
    return image;
}

struct DialogShown {
    QString filter;
    QString proposal;
    QString status; // the status line while the dialog is shown
};

// Answers the save dialog with each answer in turn: "" cancels, "=" takes the name proposed, a
// name without a folder is one in `folder`. A dialog beyond the answers is cancelled.
void answerSaves(Window& w, const QString& folder, const QStringList& answers,
                 QList<DialogShown>& shown) {
    auto left = std::make_shared<QStringList>(answers);
    shell::MainWindow* form = w.form;
    (*w).fileDialog.saveScript = [=, &shown](const QString& filter, const QString& proposal) {
        shown.append({filter, proposal, form->Text1->text()});
        const QString answer = left->isEmpty() ? QString() : left->takeFirst();
        if (answer == QLatin1String("=")) return proposal;
        if (answer.isEmpty() || answer.startsWith(QLatin1Char('/'))) return answer;
        return QDir(folder).filePath(answer);
    };
}

// Opens a picture as the user does ("Autres" with the open dialog answering), from a file of that
// name in the window's folder.
bool openAs(Window& w, const QImage& picture, const QString& name) {
    const QString path = w.appDir.filePath(name);
    if (!picture.save(path, name.endsWith(QLatin1String(".jpg")) ? "JPG" : "BMP")) return false;
    driver::openThroughMenu(*w, path);
    return !w->Image1->isHidden();
}

QString tiffinfo(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("tiffinfo"), {path});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture a file holds, through the image library's reader.
QImage readBack(const QString& path) {
    const imaging::DibHandle dib = imaging::ReadFileIntoDIB(path);
    QImage picture = fixture::same(imaging::DIBImage(dib));
    imaging::DIBFree(dib);
    return picture;
}

// The picture reduced to 2 colours as a bilevel TIFF holds it: the darker colour black, the other
// white.
QImage bilevel(const QImage& picture) {
    const imaging::DibHandle in = imaging::DIBFromImage(picture);
    const imaging::DibHandle out = imaging::ReduceDIB(in, 2, -1);
    QImage result = fixture::same(imaging::DIBImage(out));
    imaging::DIBFree(in);
    imaging::DIBFree(out);
    QRgb dark = result.pixel(0, 0);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (qGray(result.pixel(x, y)) < qGray(dark)) dark = result.pixel(x, y);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.setPixel(x, y, result.pixel(x, y) == dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return result;
}

int distinctColours(const QImage& picture) {
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    return int(colours.size());
}

const QString savedText = QStringLiteral("Fichier sauvegardé: ");

} // namespace

class TestSave : public QObject {
    Q_OBJECT
private slots:
    // Each case starts without a working file or error report (the suite's folder is shared).
    void init() {
        QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp")));
        QFile::remove(imaging::errorReportPath());
    }
    void proposedName_data();
    void proposedName();
    void nameLoop_data();
    void nameLoop();
    void bitmapCopiesTheWorkingFile();
    void colourVariantsReduceOnce_data();
    void colourVariantsReduceOnce();
    void colourVariantsKeepUnreducible_data();
    void colourVariantsKeepUnreducible();
    void monochromeVariantsLeaveThePicture_data();
    void monochromeVariantsLeaveThePicture();
    void noNameNoSave_data();
    void noNameNoSave();
    void unreadableWorkingFileSavesNothing_data();
    void unreadableWorkingFileSavesNothing();
    void failedWritesKeepOlderFile_data();
    void failedWritesKeepOlderFile();
    void sharedDialogName();
};

// A long extension is replaced whole ("photo.jpeg" is no "photo..bmp"); a name without one loses
// its last four characters.
void TestSave::proposedName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("jpeg") << "/images/photo.jpeg"
                          << ".bmp"
                          << "/images/photo.bmp";
    QTest::newRow("tiff") << "/images/photo.tiff"
                          << ".bmp"
                          << "/images/photo.bmp";
    QTest::newRow("webp to tif") << "/images/photo.webp"
                                 << ".tif"
                                 << "/images/photo.tif";
    QTest::newRow("jpg") << "/images/photo.jpg"
                         << ".tif"
                         << "/images/photo.tif";
    QTest::newRow("one letter") << "/images/photo.x"
                                << ".bmp"
                                << "/images/photo.bmp";
    QTest::newRow("last dot only") << "/images/scan.2024.jpeg"
                                   << ".bmp"
                                   << "/images/scan.2024.bmp";
    QTest::newRow("no extension") << "/images/photo"
                                  << ".bmp"
                                  << "/images/p.bmp";
    QTest::newRow("Windows path, no extension") << "C:\\images\\photo"
                                                << ".bmp"
                                                << "C:\\images\\p.bmp";
    QTest::newRow("dot in the folder only") << "/my.pics/photo"
                                            << ".bmp"
                                            << "/my.pics/p.bmp";
    QTest::newRow("six letters is no extension") << "/a/notes.backup"
                                                 << ".bmp"
                                                 << "/a/notes.ba.bmp";
    QTest::newRow("short name") << "/a/ab"
                                << ".bmp"
                                << "/a/.bmp";
}

void TestSave::proposedName() {
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, proposed);
    QCOMPARE(output::ProposedName(name, extension), proposed);
}

void TestSave::nameLoop_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("answers");   // "" cancels, "=" takes the proposal
    QTest::addColumn<QStringList>("proposals"); // the names the dialog proposed, in turn
    QTest::addColumn<QString>("notice");        // the status line at the second dialog
    QTest::addColumn<QString>("saved");         // the file written, "" for none
    const QString bmpNotice = QStringLiteral("Extension incompatible. Essayez de nouveau.");
    const QString tifNotice = QStringLiteral("Extension incompatible. Essayez de nouveau");
    const QStringList bmp{QStringLiteral("photo.bmp")};
    const QStringList tif{QStringLiteral("photo.tif")};
    QTest::newRow("Bmp proposes .bmp") << "Bitmap" << QStringList{"="} << bmp << ""
                                       << "photo.bmp";
    QTest::newRow("Tif proposes .tif") << "Gkat" << QStringList{"="} << tif << ""
                                       << "photo.tif";
    QTest::newRow("Bmp, no extension") << "Bitmap" << QStringList{"photo", "="}
                                       << QStringList{"photo.bmp", "p.bmp"} << bmpNotice << "p.bmp";
    QTest::newRow("Tif, no extension") << "Hufman" << QStringList{"photo", "="}
                                       << QStringList{"photo.tif", "p.tif"} << tifNotice << "p.tif";
    QTest::newRow("Bmp, other extension")
        << "Bitmap" << QStringList{"image.tif", "="} << QStringList{"photo.bmp", "image.bmp"}
        << bmpNotice << "image.bmp";
    QTest::newRow("Bmp in capitals") << "Bitmap" << QStringList{"PHOTO.BMP"} << bmp << ""
                                     << "PHOTO.BMP";
    QTest::newRow("Tif in mixed case") << "Gtroi" << QStringList{"Photo.Tif"} << tif << ""
                                       << "Photo.Tif";
    QTest::newRow("short name") << "Bitmap" << QStringList{"ab", "="}
                                << QStringList{"photo.bmp", ".bmp"} << bmpNotice << ".bmp";
    QTest::newRow("cancel") << "Bitmap" << QStringList{""} << bmp << ""
                            << "";
    QTest::newRow("cancel, Tif") << "Gkat" << QStringList{""} << tif << ""
                                 << "";
    QTest::newRow("cancel after a refusal") << "Bitmap" << QStringList{"photo", ""}
                                            << QStringList{"photo.bmp", "p.bmp"} << bmpNotice << "";
}

void TestSave::nameLoop() {
    QFETCH(QString, item);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, proposals);
    QFETCH(QString, notice);
    QFETCH(QString, saved);
    Window w;
    QVERIFY(openAs(w, fixture::pattern(40, 30), QStringLiteral("photo.jpg")));
    const QDir folder(w.appDir.path());
    const QStringList filesBefore = folder.entryList(QDir::Files | QDir::Hidden);
    QList<DialogShown> shown;
    answerSaves(w, folder.path(), answers, shown);
    driver::choose(*w, item);

    QCOMPARE(shown.size(), proposals.size());
    const QString filter = item == QLatin1String("Bitmap") ? QStringLiteral("Bitmap|*.bmp")
                                                           : QStringLiteral("Tiff|*.tif");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].proposal, folder.filePath(proposals[i]));
        QCOMPARE(shown[i].filter, filter);
    }
    if (shown.size() > 1) QCOMPARE(shown[1].status, notice);

    QStringList added = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : filesBefore)
        added.removeAll(name);
    QCOMPARE(added, saved.isEmpty() ? QStringList() : QStringList{saved});
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    QVERIFY(w->Text1->text() != shell::busyText);
    if (!saved.isEmpty()) {
        QCOMPARE(w->Text1->text(), savedText + folder.filePath(saved));
        QCOMPARE(w->Text1->textColour(), shell::colours::darkBlue);
        QVERIFY(w->Text1->isVisibleTo(w.form));
    }
    // The dialog keeps the name chosen last, or the opened one when nothing was chosen.
    QString last = folder.filePath(QStringLiteral("photo.jpg"));
    for (const QString& answer : answers)
        if (answer == QLatin1String("="))
            last = shown.last().proposal;
        else if (!answer.isEmpty())
            last = folder.filePath(answer);
    QCOMPARE((*w).fileDialog.initialName, last);
}

// "Bmp" right after the negative writes the inverted picture: the negative writes the working
// file, and the save is a byte-for-byte copy of it that replaces an older file without a question.
void TestSave::bitmapCopiesTheWorkingFile() {
    Window w;
    const QImage picture = fixture::pattern(37, 23, 2);
    QVERIFY(openAs(w, picture, QStringLiteral("photo.bmp")));
    driver::choose(w->menus.negatif);
    const QString target = w.appDir.filePath(QStringLiteral("saved.bmp"));
    QVERIFY(QFile(target).open(QIODevice::WriteOnly)); // an older, empty file of that name
    const imaging::DibHandle undoBefore = fixture::doc(*w).undoPicture();
    const QString labelBefore = fixture::doc(*w).colourDepthLabel();
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QStringLiteral("saved.bmp")}, shown);
    driver::choose(w->menus.Bitmap);
    QCOMPARE(readWhole(target), readWhole(fixture::doc(*w).workingPath()));
    QImage inverted = fixture::same(picture);
    inverted.invertPixels();
    QCOMPARE(readBack(target), inverted);
    QCOMPARE(w->Text1->text(), savedText + target);
    QCOMPARE(fixture::doc(*w).undoPicture(), undoBefore);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), labelBefore);
}

void TestSave::colourVariantsReduceOnce_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("scheme"); // tiffinfo's name of the compression
    QTest::addColumn<bool>("cancelled"); // the save dialog cancelled: the reduction stays
    QTest::newRow("Par Défaut") << "Defaut"
                                << "LZW" << false;
    QTest::newRow("Sans Compression") << "Noncompres"
                                      << "None" << false;
    QTest::newRow("Packbits") << "Paquets"
                              << "PackBits" << false;
    QTest::newRow("Par Défaut, cancelled") << "Defaut"
                                           << "LZW" << true;
    QTest::newRow("Packbits, cancelled") << "Paquets"
                                         << "PackBits" << true;
}

// The colour variants reduce the working picture itself to 255 colours, once, committed: the
// file, the view and the label change, and undo brings the picture from before back. The
// reduction comes before the dialog, so it stays when the dialog is cancelled.
void TestSave::colourVariantsReduceOnce() {
    QFETCH(QString, item);
    QFETCH(QString, scheme);
    QFETCH(bool, cancelled);
    if (QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty())
        QSKIP("tiffinfo (libtiff-tools) is not installed");
    Window w;
    const QImage picture = noise(120, 90);
    QVERIFY(openAs(w, picture, QStringLiteral("photo.bmp")));
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {cancelled ? QString() : QStringLiteral("=")}, shown);
    driver::choose(*w, item);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral(" 255"));
    const QImage reduced = fixture::workingPicture(*w);
    QVERIFY(distinctColours(fixture::same(picture)) > 255);
    QVERIFY(distinctColours(reduced) <= 255);
    const QString target = w.appDir.filePath(QStringLiteral("photo.tif"));
    if (cancelled) {
        QVERIFY(!QFile::exists(target));
        QVERIFY(w->Text1->text().endsWith(QStringLiteral("C:  255"))); // the refreshed picture's
        QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    } else {
        QCOMPARE(w->Text1->text(), savedText + target);
    }

    if (!cancelled) {
        const QString info = tiffinfo(target);
        QVERIFY2(info.contains(QStringLiteral("Compression Scheme: %1\n").arg(scheme)),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("Bits/Sample: 8")), qPrintable(info));
        QCOMPARE(readBack(target), reduced);
    }

    driver::choose(w->menus.defaire);
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
}

void TestSave::colourVariantsKeepUnreducible_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before"); // what made the picture one the "256" item leaves alone
    for (const char* item : {"Defaut", "Paquets"}) {
        QTest::addRow("%s, label 256", item) << item << "huitbit";
        QTest::addRow("%s, halftone", item) << item << "Demiton";
    }
}

// A label of exactly "256" (the 8-bit option) or a halftone result: the "256" item does nothing,
// so the picture is written as it is and nothing is committed.
void TestSave::colourVariantsKeepUnreducible() {
    QFETCH(QString, item);
    QFETCH(QString, before);
    Window w;
    QVERIFY(openAs(w, noise(60, 40), QStringLiteral("photo.bmp")));
    driver::choose(*w, before);
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    const QString label = fixture::doc(*w).colourDepthLabel();
    const imaging::DibHandle undoBefore = fixture::doc(*w).undoPicture();
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QStringLiteral("=")}, shown);
    driver::choose(*w, item);
    const QString target = w.appDir.filePath(QStringLiteral("photo.tif"));
    QCOMPARE(w->Text1->text(), savedText + target);
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
    QCOMPARE(fixture::doc(*w).undoPicture(), undoBefore);
    QCOMPARE(readBack(target), fixture::workingPicture(*w));
}

void TestSave::monochromeVariantsLeaveThePicture_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("scheme");
    QTest::newRow("Hufmann (monochrome)") << "Hufman"
                                          << "CCITT RLE";
    QTest::newRow("G3 (monochrome)") << "Gtroi"
                                     << "CCITT Group 3";
    QTest::newRow("G4 (monochrome)") << "Gkat"
                                     << "CCITT Group 4";
}

// The monochrome variants write a 2-colour copy; the working file, the view, the label, the undo
// snapshot and the current picture stay as they were.
void TestSave::monochromeVariantsLeaveThePicture() {
    QFETCH(QString, item);
    QFETCH(QString, scheme);
    if (QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty())
        QSKIP("tiffinfo (libtiff-tools) is not installed");
    Window w;
    const QImage picture = fixture::pattern(90, 70, 4);
    QVERIFY(openAs(w, picture, QStringLiteral("photo.bmp")));
    driver::choose(w->menus.Cadix); // something to undo
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    const QImage view = w->Image1->image();
    const QString status = w->Text1->text();
    const imaging::DibHandle undoBefore = fixture::doc(*w).undoPicture();
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QStringLiteral("=")}, shown);
    driver::choose(*w, item);
    const QString target = w.appDir.filePath(QStringLiteral("photo.tif"));
    QCOMPARE(w->Text1->text(), savedText + target);

    const QString info = tiffinfo(target);
    QVERIFY2(info.contains(QStringLiteral("Compression Scheme: %1\n").arg(scheme)),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Bits/Sample: 1\n")), qPrintable(info));
    const QImage turned = fixture::workingPicture(*w);
    QCOMPARE(readBack(target), bilevel(turned));

    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working);
    QCOMPARE(w->Image1->image(), view);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    QCOMPARE(fixture::doc(*w).undoPicture(), undoBefore);
    QCOMPARE(fixture::same(imaging::DIBImage(fixture::doc(*w).current())), turned);
    // The status text of the picture comes back with the next refresh, unchanged.
    fixture::doc(*w).refresh();
    QCOMPARE(w->Text1->text(), status);
}

void TestSave::noNameNoSave_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("deleted"); // false: before any picture was opened
    for (const char* item :
         {"Bitmap", "Defaut", "Noncompres", "Paquets", "Hufman", "Gtroi", "Gkat"}) {
        QTest::addRow("%s before any open", item) << item << false;
        QTest::addRow("%s after the source was deleted", item) << item << true;
    }
}

// With no name in the dialog (nothing opened yet, or its file deleted) every save item shows
// failureText and no dialog; the colour items do not reduce the picture for a save that cannot
// take place.
void TestSave::noNameNoSave() {
    QFETCH(QString, item);
    QFETCH(bool, deleted);
    Window w;
    if (deleted) {
        QVERIFY(openAs(w, noise(50, 40), QStringLiteral("source.bmp")));
        driver::choose(w->menus.oui);
        QVERIFY(!QFile::exists(w.appDir.filePath(QStringLiteral("source.bmp"))));
    }
    const QByteArray working = fixture::fileHash(fixture::doc(*w).workingPath());
    const QString label = fixture::doc(*w).colourDepthLabel();
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QStringLiteral("=")}, shown);
    driver::choose(*w, item);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
    QVERIFY(shown.isEmpty());
    QCOMPARE(fixture::fileHash(fixture::doc(*w).workingPath()), working);
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), label);
}

void TestSave::unreadableWorkingFileSavesNothing_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Par Défaut") << "Defaut";
    QTest::newRow("G4 (monochrome)") << "Gkat";
}

// An outside program left a working file that cannot be read: opening "Sauvegarder" shows
// failureText and leaves no current picture. The colour item's reduction then does nothing, the
// monochrome item's reduction fails, and the write of no picture fails: failureText, no file.
void TestSave::unreadableWorkingFileSavesNothing() {
    QFETCH(QString, item);
    Window w;
    QVERIFY(openAs(w, noise(40, 30), QStringLiteral("photo.bmp")));
    {
        QFile file(fixture::doc(*w).workingPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QStringLiteral("=")}, shown);
    driver::choose(*w, item);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QVERIFY(w->cursor().shape() != Qt::WaitCursor);
    QVERIFY(!QFile::exists(w.appDir.filePath(QStringLiteral("photo.tif"))));
    QCOMPARE(fixture::doc(*w).current(), 0);
    QCOMPARE(readWhole(fixture::doc(*w).workingPath()), QByteArray("not a picture"));
}

void TestSave::failedWritesKeepOlderFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("routine"); // the one whose failure ilerr.out reports
    QTest::newRow("Bmp, the copy") << "Bitmap"
                                   << "photo.bmp"
                                   << "CopyFile";
    QTest::newRow("Par Défaut") << "Defaut"
                                << "photo.tif"
                                << "WriteDIBToFile";
    QTest::newRow("G4 (monochrome)") << "Gkat"
                                     << "photo.tif"
                                     << "WriteDIBToFile";
}

// A full disk: failureText, the older file of that name as it was, no new file left beside it,
// and the reason in ilerr.out.
void TestSave::failedWritesKeepOlderFile() {
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(QString, routine);
    Window w;
    QVERIFY(openAs(w, noise(400, 300), QStringLiteral("photo.bmp")));
    const QByteArray older("an older file the user keeps");
    QList<DialogShown> shown;
    {
        const fixture::FullDisk disk(name, older);
        answerSaves(w, w.appDir.path(), {disk.file(name)}, shown);
        driver::choose(*w, item);
        QCOMPARE(w->Text1->text(), shell::failureText);
        QVERIFY(w->cursor().shape() != Qt::WaitCursor);
        QCOMPARE(readWhole(disk.file(name)), older);
        QCOMPARE(disk.files(), QStringList{name});
        const QString report = QString::fromUtf8(readWhole(imaging::errorReportPath()));
        QVERIFY2(report.contains(routine + QLatin1Char(' ') + disk.file(name) + QLatin1Char(':')),
                 qPrintable(report));
    }
}

// The save dialog is the shared CommonDialog1: it proposes the name chosen last in an open, in
// save mode with the format's filter, replaces a file without a question, and the name chosen
// there is the one the next open and save start from.
void TestSave::sharedDialogName() {
    Window w;
    QVERIFY(openAs(w, fixture::pattern(30, 20), QStringLiteral("photo.jpg")));
    const QString kept = w.appDir.filePath(QStringLiteral("kept.bmp"));
    QVERIFY(QFile(kept).open(QIODevice::WriteOnly)); // exists: replaced without a question
    QFileDialog* dialog = &w->CommonDialog1->dialog();
    QString proposed;
    QStringList filters;
    bool save = false;
    bool noQuestion = false;
    QTimer::singleShot(0, dialog, [&] {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(field);
        proposed = field->text();
        filters = dialog->nameFilters();
        save = dialog->acceptMode() == QFileDialog::AcceptSave;
        noQuestion = dialog->testOption(QFileDialog::DontConfirmOverwrite);
        field->setText(QStringLiteral("kept.bmp"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    driver::choose(w->menus.Bitmap);
    QCOMPARE(proposed, QStringLiteral("photo.bmp"));
    QCOMPARE(filters, QStringList{QStringLiteral("Bitmap (*.bmp)")});
    QVERIFY(save);
    QVERIFY(noQuestion);
    QCOMPARE(readWhole(kept), readWhole(fixture::doc(*w).workingPath()));
    QCOMPARE(w->Text1->text(), savedText + kept);

    // The next save proposes the saved name, the next open offers it.
    QList<DialogShown> shown;
    answerSaves(w, w.appDir.path(), {QString()}, shown);
    driver::choose(w->menus.Gkat);
    QCOMPARE(shown.value(0).proposal, w.appDir.filePath(QStringLiteral("kept.tif")));
    QString offered;
    (*w).fileDialog.script = [&](const QString&, const QString& initial) {
        offered = initial;
        return QString();
    };
    driver::choose(w->menus.Aut);
    QCOMPARE(offered, kept);
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
