// Opening a file given from outside the dialog (the command line, a drop) as if it had been chosen
// in the dialog of "Autres": the same routing by extension, the openings of "Fichiers" and
// "Ouvrir" first, the dialog offering the name next time; a path that names no file opens nothing
// and says so.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"
#include "../test_data.h"

#include "document/open_image.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QDir>

using fixture::Window;

namespace {

// List 0 opens directly; list 1 belongs to converter 1 ("true", a program that runs).
QByteArray routingConfiguration() {
    return QByteArray("[Programmes]\nfin=*\n[Commandes]\nfin=*\n"
                      "[Convertisseurs]\n1=Un\nfin=*\n"
                      "[Commandes des convertisseurs]\n1=true --quiet\nfin=*\n"
                      "[Filtre]\n1=Images|*.bmp\nfin=*\n"
                      "[Extensions]\n0=bmp-wmf\n1=gif\nfin=*\n"
                      "[Pic]\n1=true\n");
}

} // namespace

class TestOpenAsChosen : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void routes_data();
    void routes();
    void runsTheMenuOpeningsFirst();
    void missingFile_data();
    void missingFile();
};

void TestOpenAsChosen::routes_data() {
    QTest::addColumn<QString>("file");  // made in the test's folder, or a file of tests/data
    QTest::addColumn<QString>("route"); // "direct", "picture", "converter", "none"
    QTest::newRow("BMP, list 0") << "photo.bmp"
                                 << "direct";
    QTest::newRow("upper-case extension") << "PHOTO.BMP"
                                          << "direct";
    QTest::newRow("metafile, picture route")
        << testdata::own(QStringLiteral("drawing.wmf")) << "picture";
    QTest::newRow("converter list") << "photo.gif"
                                    << "converter";
    QTest::newRow("extension in no list") << "photo.png"
                                          << "none";
}

void TestOpenAsChosen::routes() {
    QFETCH(QString, file);
    QFETCH(QString, route);
    Window w(fixture::screen(1024, 768), routingConfiguration());
    QVERIFY(w.started.ok);
    const QString path = QDir::isAbsolutePath(file) ? file : w.appDir.filePath(file);
    const QImage picture = fixture::pattern(30, 20);
    if (!QDir::isAbsolutePath(file)) QVERIFY(picture.save(path, "BMP"));

    QVERIFY(document::OpenFromOutside(*w, fixture::documentPart(*w).opening, path));
    QCOMPARE(fixture::doc(*w).openedPath(), path);
    QCOMPARE((*w).fileDialog.initialName, path);
    const bool shown = !w->Image1->isHidden();
    if (route == QLatin1String("direct")) {
        QVERIFY(shown);
        QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
        QVERIFY(w->Text1->text().startsWith(path + QStringLiteral("       ")));
        QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    } else if (route == QLatin1String("picture")) {
        QVERIFY(shown);
        QVERIFY(!fixture::workingPicture(*w).isNull());
    } else {
        QVERIFY(!shown);
        QVERIFY(!QFile::exists(fixture::doc(*w).workingPath()));
        QCOMPARE(fixture::documentPart(*w).converterWatch.isActive(),
                 route == QLatin1String("converter"));
    }
}

void TestOpenAsChosen::runsTheMenuOpeningsFirst() {
    Window w;
    const QString first = w.appDir.filePath(QStringLiteral("first.bmp"));
    QVERIFY(fixture::pattern(12, 9).save(first, "BMP"));
    fixture::operations(*w).panels.Frame1->show();
    fixture::doc(*w).refresher().start();
    QSignalSpy fichier(w->menus.Fichier, &QMenu::aboutToShow);
    QSignalSpy ouvrir(w->menus.Ouvrir, &QMenu::aboutToShow);
    QVERIFY(document::OpenFromOutside(*w, fixture::documentPart(*w).opening, first));
    QCOMPARE(fichier.count(), 1);
    QCOMPARE(ouvrir.count(), 1);
    // Opening "Ouvrir" ran HidePanels: the panel is gone, its timer stopped.
    QVERIFY(fixture::operations(*w).panels.Frame1->isHidden());
    QVERIFY(!fixture::doc(*w).refresher().isActive());
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(12, 9));
    // The dialog of "Autres" offers the name given, as it offers one chosen in it.
    QString offered;
    (*w).fileDialog.script = [&offered](const QString&, const QString& initial) {
        offered = initial;
        return QString();
    };
    driver::choose(w->menus.Aut);
    QCOMPARE(offered, first);
}

void TestOpenAsChosen::missingFile_data() {
    QTest::addColumn<QString>("name"); // in the test's folder
    QTest::newRow("no such file") << "absent.bmp";
    QTest::newRow("no such file, converter extension") << "absent.gif";
    QTest::newRow("a folder") << "folder.bmp";
}

void TestOpenAsChosen::missingFile() {
    QFETCH(QString, name);
    Window w(fixture::screen(1024, 768), routingConfiguration());
    QVERIFY(w.openPicture(fixture::pattern(16, 16)));
    QVERIFY(QDir(w.appDir.path()).mkdir(QStringLiteral("folder.bmp")));
    const QString path = w.appDir.filePath(name);
    QVERIFY(!document::OpenFromOutside(*w, fixture::documentPart(*w).opening, path));
    // The previous document is gone, as after a cancelled dialog, and the status line says why.
    QVERIFY(w->Image1->isHidden());
    QCOMPARE(fixture::doc(*w).openedPath(), QString());
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    QCOMPARE(w->Text1->text(), QStringLiteral("Fichier introuvable: ") + path);
    QVERIFY(!w->Text1->isHidden());
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
}

QTEST_MAIN(TestOpenAsChosen)
#include "tst_open_as_chosen.moc"
