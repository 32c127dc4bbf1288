// Opening pictures through "Fichiers" > "Ouvrir" of a real window: the routing by extension, the
// name rules, the direct route's messages and 8-bit option, the picture route with real icon and
// metafile files (those of tests/data, and the third-party ones when their folder is there), the
// converter start, the watch on the clipboard and the shared dialog.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"
#include "../test_data.h"

#include "document/open_image.h"
#include "document/open_picture.h"
#include "platform/process_start.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTimer>

#include <cerrno>

using fixture::Window;

namespace {

// List 0 opens directly; list 3 (cell 4) belongs to converter 3 ("true", a program that runs);
// list 4 to a converter that does not exist.
QByteArray routingConfiguration() {
    return QByteArray("[Programmes]\nfin=*\n[Commandes]\nfin=*\n"
                      "[Convertisseurs]\n3=Trois\n4=Absent\nfin=*\n"
                      "[Commandes des convertisseurs]\n3=true --quiet\n"
                      "4=lumbrado-no-such-converter\nfin=*\n"
                      "[Filtre]\n1=Images|*.bmp;*.jpg\nfin=*\n"
                      "[Extensions]\n0=bmp-jpg-ico-cur-wmf-emf\n3=jpg-gif-tga\n4=xyz\nfin=*\n"
                      "[Pic]\n1=true\n");
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of a file with a 32-bit little-endian field changed.
QByteArray withField(QByteArray bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xFF);
    return bytes;
}

} // namespace

class TestOpen : public QObject {
    Q_OBJECT
private slots:
    // Each case starts without a working file (the suite's temporary folder is shared).
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void routing_data();
    void routing();
    void nameLengths();
    void dialogOffersTheLastName();
    void directRouteMessages();
    void pictureRoute_data();
    void pictureRoute();
    void damagedMetafilesOpenNothing_data();
    void damagedMetafilesOpenNothing();
    void thirdPartyBadMetafilesOpenNothing();
    void quickTimeConverter();
    void watchTakesAClipboardImage();
    void filterInQtSyntax();
    void converterCommandWords();
};

void TestOpen::routing_data() {
    QTest::addColumn<QString>("name");  // file in the test's folder, made as a BMP
    QTest::addColumn<QString>("route"); // "direct", "converter", "missing", "none"
    QTest::newRow("upper-case extension") << "PHOTO.JPG"
                                          << "direct";
    QTest::newRow("list 0 before list 3") << "photo.jpg"
                                          << "direct";
    QTest::newRow("converter list") << "photo.gif"
                                    << "converter";
    QTest::newRow("converter list, mixed case") << "photo.Tga"
                                                << "converter";
    QTest::newRow("converter that cannot start") << "photo.xyz"
                                                 << "missing";
    QTest::newRow("extension in no list") << "photo.png"
                                          << "none";
    QTest::newRow("dot in the folder only") << "my.dir/file"
                                            << "none";
    QTest::newRow("extension part of a listed one") << "photo.bm"
                                                    << "none";
}

void TestOpen::routing() {
    QFETCH(QString, name);
    QFETCH(QString, route);
    Window w(fixture::screen(1024, 768), routingConfiguration());
    QVERIFY(w.started.ok);
    const QString path = w.appDir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(fixture::pattern(30, 20).save(path, "BMP"));
    QVERIFY(!QFileInfo(w.appDir.path()).fileName().contains(QLatin1Char('.')));
    driver::openThroughMenu(*w, path);
    QCOMPARE(fixture::doc(*w).openedPath(), path);
    const bool shown = !w->Image1->isHidden();
    if (route == QLatin1String("direct")) {
        QVERIFY(shown);
        QCOMPARE(fixture::workingPicture(*w), fixture::same(fixture::pattern(30, 20)));
        QVERIFY(w->Text1->text().startsWith(path + QStringLiteral("       ")));
        QCOMPARE(fixture::doc(*w).undoPicture(), 0);
        QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    } else {
        QVERIFY(!shown);
        QVERIFY(!QFile::exists(fixture::doc(*w).workingPath()));
        QCOMPARE(fixture::documentPart(*w).converterWatch.isActive(),
                 route == QLatin1String("converter"));
        QCOMPARE(w->Text1->text() == shell::programMissingText, route == QLatin1String("missing"));
        QVERIFY(w->Text1->isHidden()); // the message stays unseen: ResetDocument hid the line
    }
    // Opening "Ouvrir" again stops the watch.
    driver::openMenu(w->menus.Ouvrir);
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
}

void TestOpen::nameLengths() {
    Window w;
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    QVERIFY(fixture::pattern(10, 10).save(QStringLiteral("ab.bmp"), "BMP"));
    QVERIFY(fixture::pattern(12, 10).save(QStringLiteral("abc.bmp"), "BMP"));
    driver::openThroughMenu(*w, QStringLiteral("ab.bmp")); // 6 characters
    QVERIFY(w->Image1->isHidden());
    QVERIFY(!QFile::exists(fixture::doc(*w).workingPath()));
    driver::openThroughMenu(*w, QStringLiteral("abc.bmp")); // 7 characters
    QVERIFY(!w->Image1->isHidden());
    QCOMPARE(fixture::workingPicture(*w).size(), QSize(12, 10));
    driver::openThroughMenu(*w, QString()); // a cancelled dialog: an empty document
    QVERIFY(w->Image1->isHidden());
    QVERIFY(w->Text1->isHidden());
    QVERIFY(QDir::setCurrent(before));
}

void TestOpen::dialogOffersTheLastName() {
    Window w;
    const QString first = w.appDir.filePath(QStringLiteral("first.bmp"));
    QVERIFY(fixture::pattern(8, 8).save(first, "BMP"));
    QStringList offered;
    QStringList filters;
    auto& dialog = (*w).fileDialog;
    dialog.script = [&](const QString& filter, const QString& initial) {
        filters << filter;
        offered << initial;
        return first;
    };
    driver::choose(w->menus.Aut);
    driver::choose(w->menus.Aut);
    driver::choose(w->menus.qtim);
    QCOMPARE(offered, QStringList({QString(), first, first}));
    QCOMPARE(filters.at(0), fixture::configuration(*w).openFilter);
    QCOMPARE(filters.at(2), QStringLiteral("Image Quick Time |*.pic"));
    // A cancel keeps the name offered.
    dialog.script = [&](const QString&, const QString& initial) {
        offered << initial;
        return QString();
    };
    driver::choose(w->menus.Aut);
    driver::choose(w->menus.Aut);
    QCOMPARE(offered.last(), first);
}

void TestOpen::directRouteMessages() {
    Window w;
    const QString broken = w.appDir.filePath(QStringLiteral("broken.bmp"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BM this is no picture at all");
    file.close();
    driver::openThroughMenu(*w, broken);
    QCOMPARE(w->Text1->text(), QStringLiteral("Erreur lecture Dib"));
    QCOMPARE(w->Text1->textColour(), shell::colours::darkRed);
    QVERIFY(!w->Text1->isHidden());
    QVERIFY(w->Image1->isHidden());

    const QString good = w.appDir.filePath(QStringLiteral("good.bmp"));
    QVERIFY(fixture::pattern(20, 10).save(good, "BMP"));
    {
        const fixture::FileSizeLimit full(100); // the write of the working file fails
        driver::openThroughMenu(*w, good);
    }
    QCOMPARE(w->Text1->text(), QStringLiteral("Erreur écriture Bmp"));
    QVERIFY(w->Image1->isHidden());
}

void TestOpen::pictureRoute_data() {
    QTest::addColumn<QString>("file"); // "" makes an icon in the test
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("thirdParty"); // a file of the optional third-party folder
    QTest::newRow("icon") << ""
                          << "ico" << false;
    QTest::newRow("wmf") << testdata::own("drawing.wmf") << "wmf" << false;
    QTest::newRow("wmf with text only") << testdata::own("text.wmf") << "wmf" << false;
    QTest::newRow("emf") << testdata::own("drawing.emf") << "emf" << false;
    const QString elsewhere = QStringLiteral(LUMBRADO_TESTDATA "/");
    QTest::newRow("wmf clip art") << elsewhere + "wmf-libwmf/ant.wmf"
                                  << "wmf" << true;
    QTest::newRow("wmf from an equation editor") << elsewhere + "wmf-libwmf/formula1.wmf"
                                                 << "wmf" << true;
    QTest::newRow("emf with emf+ records") << elsewhere + "emf-libemf2svg/good/test-002.emf"
                                           << "emf" << true;
    QTest::newRow("emf from Enterprise Architect")
        << elsewhere + "emf-libemf2svg/good/EA-test-file-001.emf"
        << "emf" << true;
}

void TestOpen::pictureRoute() {
    QFETCH(QString, file);
    QFETCH(QString, extension);
    QFETCH(bool, thirdParty);
    if (thirdParty) SKIP_WITHOUT_THIRD_PARTY_FILES();
    Window w(fixture::screen(1024, 768), routingConfiguration());
    driver::choose(w->menus.huitbit); // never applied on this route
    QString path = file;
    QImage icon;
    if (path.isEmpty()) {
        path = w.appDir.filePath(QStringLiteral("logo.ico"));
        icon = QImage(32, 32, QImage::Format_ARGB32);
        icon.fill(QColor(200, 30, 40));
        QVERIFY(icon.save(path, "ICO"));
    }
    QVERIFY2(QFile::exists(path), qPrintable(path));
    driver::openThroughMenu(*w, path);
    QVERIFY(!w->Image1->isHidden());
    QVERIFY(w->Text1->text().startsWith(path));
    QCOMPARE(fixture::doc(*w).colourDepthLabel(), QStringLiteral("d'origine"));
    QCOMPARE(fixture::doc(*w).fullColourCopy(), 0);
    const QImage working = fixture::workingPicture(*w);
    const QImage rendered = document::LoadPictureFile(path, extension);
    QVERIFY(!rendered.isNull());
    QCOMPARE(working, fixture::same(rendered));
    QCOMPARE(imaging::DIBBitsPerPixel(fixture::doc(*w).current()), 24);
    if (!icon.isNull()) QCOMPARE(working.pixelColor(5, 5), QColor(200, 30, 40));
    // Something was really drawn: not one colour all over.
    int differing = 0;
    for (int y = 0; y < working.height(); y += 3)
        for (int x = 0; x < working.width(); x += 3)
            differing += working.pixel(x, y) != working.pixel(0, 0);
    QVERIFY(differing > 0 || !icon.isNull());
}

// Metafiles damaged here, from the good ones: either a picture that is shown, or nothing at all;
// never a crash or a hang.
void TestOpen::damagedMetafilesOpenNothing_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("mayOpen"); // false: it must open nothing
    const QByteArray emf = readWhole(testdata::own(QStringLiteral("drawing.emf")));
    const QByteArray wmf = readWhole(testdata::own(QStringLiteral("drawing.wmf")));
    QVERIFY(emf.size() > 300 && wmf.size() > 300);
    // The EMR_HEADER record is 208 bytes; the next one's size field is at 212.
    QTest::newRow("emf cut after its header") << emf.left(208) << "emf" << true;
    QTest::newRow("emf cut inside a record") << emf.left(300) << "emf" << true;
    QTest::newRow("emf record of size 0") << withField(emf, 212, 0) << "emf" << true;
    QTest::newRow("emf record beyond the end") << withField(emf, 212, 0x7FFFFFF0) << "emf" << true;
    QTest::newRow("emf without object handles") << withField(emf, 56, 0) << "emf" << true;
    QTest::newRow("emf with a huge frame")
        << withField(withField(emf, 32, 0x7FFFFFF0), 36, 0x7FFFFFF0) << "emf" << true;
    QTest::newRow("wmf cut in half") << wmf.left(wmf.size() / 2) << "wmf" << true;
    // The first record after the placeable and the standard headers (22 + 18 bytes).
    QTest::newRow("wmf record of size 0") << withField(wmf, 40, 0) << "wmf" << true;
    QTest::newRow("wmf that is no metafile") << QByteArray(200, '\x7f') << "wmf" << false;
}

void TestOpen::damagedMetafilesOpenNothing() {
    QFETCH(QByteArray, content);
    QFETCH(QString, extension);
    QFETCH(bool, mayOpen);
    Window w(fixture::screen(1024, 768), routingConfiguration());
    const QString path = w.appDir.filePath(QStringLiteral("damaged.") + extension);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    driver::openThroughMenu(*w, path);
    if (!mayOpen || w->Image1->isHidden()) {
        QVERIFY(w->Image1->isHidden());
        QVERIFY(w->Text1->isHidden());
    }
}

// The corrupted metafiles of the third-party folder, with the same rule.
void TestOpen::thirdPartyBadMetafilesOpenNothing() {
    SKIP_WITHOUT_THIRD_PARTY_FILES();
    const QDir bad(testdata::thirdParty(QStringLiteral("emf-libemf2svg/bad")));
    Window w(fixture::screen(1024, 768), routingConfiguration());
    int opened = 0;
    const QStringList names = bad.entryList({QStringLiteral("*.emf")});
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        driver::openThroughMenu(*w, bad.filePath(name));
        if (!w->Image1->isHidden())
            ++opened;
        else
            QVERIFY(w->Text1->isHidden());
    }
    qInfo("%d of %d corrupted EMF files still gave a picture", opened, int(names.size()));
}

void TestOpen::quickTimeConverter() {
    Window w(fixture::screen(1024, 768), routingConfiguration());
    auto& dialog = (*w).fileDialog;
    dialog.script = [](const QString&, const QString&) { return QStringLiteral("a.pic"); };
    driver::choose(w->menus.qtim); // 5 characters
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    const QString pic = w.appDir.filePath(QStringLiteral("movie.pic"));
    dialog.script = [pic](const QString&, const QString&) { return pic; };
    driver::choose(w->menus.qtim);
    QCOMPARE(fixture::doc(*w).loadPath(), pic);
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive()); // "true" started
    w.bench->configuration.picConverterCommand = QStringLiteral("lumbrado-no-such-converter");
    driver::choose(w->menus.qtim);
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    QCOMPARE(w->Text1->text(), shell::programMissingText);
}

void TestOpen::watchTakesAClipboardImage() {
    // The offscreen platform's clipboard is the program's own; the X clipboard shared with a
    // converter process is tested under Xvfb.
    Window w(fixture::screen(1024, 768), routingConfiguration());
    const QString gif = w.appDir.filePath(QStringLiteral("anim.gif"));
    QVERIFY(fixture::pattern(4, 4).save(gif, "BMP"));
    // A picture the user copied before is not the converter's: it is neither taken nor lost.
    const QImage copiedBefore = fixture::pattern(6, 6, 3);
    QGuiApplication::clipboard()->setImage(copiedBefore);
    driver::openThroughMenu(*w, gif);
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    fixture::documentPart(*w).converterWatch.setInterval(20);
    QTest::qWait(60); // nothing new on the clipboard: the watch keeps waiting
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    QVERIFY(w->Image1->isHidden());
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), copiedBefore);
    const QImage picture = fixture::pattern(45, 35, 21);
    QGuiApplication::clipboard()->setImage(picture);
    QTRY_VERIFY(!w->Image1->isHidden());
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    const QString provis = platform::tempFile(QStringLiteral("provis.bmp"));
    QCOMPARE(fixture::doc(*w).loadPath(), provis);
    QCOMPARE(fixture::same(QImage(provis)), fixture::same(picture));
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
    QCOMPARE(fixture::doc(*w).openedPath(), gif);
    QVERIFY(w->Text1->text().startsWith(gif));
}

void TestOpen::filterInQtSyntax() {
    QCOMPARE(shell::QtNameFilters(QStringLiteral("Images|*.bmp;*.jpg|Icônes|*.ico")),
             QStringLiteral("Images (*.bmp *.jpg);;Icônes (*.ico)"));
    QCOMPARE(shell::QtNameFilters(QStringLiteral("Image Quick Time |*.pic")),
             QStringLiteral("Image Quick Time (*.pic)"));
    // The configuration's unused pieces are empty: the list ends at the first one.
    QCOMPARE(shell::QtNameFilters(QStringLiteral("Images|*.bmp;*.jpg|Icônes|*.ico||||||||")),
             QStringLiteral("Images (*.bmp *.jpg);;Icônes (*.ico)"));
    QCOMPARE(shell::QtNameFilters(QStringLiteral("Images|*.bmp||||Autres|*.x||||")),
             QStringLiteral("Images (*.bmp)"));
    QCOMPARE(shell::QtNameFilters(QStringLiteral("|||||||||")), QString());
}

void TestOpen::converterCommandWords() {
    QTemporaryDir appDir;
    const QString beside = appDir.filePath(QStringLiteral("conv"));
    QFile script(beside);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    // The chosen path is one word, whatever it holds; quotes of the command group as a shell's.
    const QString path = QStringLiteral("/tmp/a b; rm -rf x $(y) 'c'.gif");
    QCOMPARE(platform::CommandWords(QStringLiteral("conv --mode \"a b\""), path, appDir.path()),
             QStringList({beside, QStringLiteral("--mode"), QStringLiteral("a b"), path}));
    // A name not beside the program is left for PATH; a path is taken as it stands.
    QCOMPARE(platform::CommandWords(QStringLiteral("gm convert"), path, appDir.path()),
             QStringList({QStringLiteral("gm"), QStringLiteral("convert"), path}));
    QCOMPARE(platform::CommandWords(QStringLiteral("./conv"), path, appDir.path()).first(),
             QStringLiteral("./conv"));
    QVERIFY(platform::CommandWords(QStringLiteral("   "), path, appDir.path()).isEmpty());
    QCOMPARE(platform::StartDetached(QString(), path, appDir.path()), ENOENT);
    QCOMPARE(platform::StartDetached(QStringLiteral("lumbrado-no-such-program"), path, {}), ENOENT);
    QCOMPARE(platform::StartDetached(QStringLiteral("true"), path, {}), 0);
}

QTEST_MAIN(TestOpen)
#include "tst_open.moc"
