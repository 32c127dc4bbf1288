// The converter route on a real X server (Xvfb): the shipped sample converter runs as a real
// process, puts the picture on the X clipboard with xclip, and the converter watch (Timer3)
// takes it into provis.bmp and the working file.
#include "../support/document_window.h"
#include "../support/menu_driver.h"
#include "../support/transparent_logo.h"

#include "shell/controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

using Window = fixture::DocumentWindow;

namespace {

QByteArray shippedConfiguration() {
    QFile file(QStringLiteral(LUMBRADO_SOURCE_DIR "/data/Vistoral.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of a few flat colours, which every format carries without loss.
QImage blocks(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    const QColor colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 40, 210}, {250, 250, 250}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colours[(x / 7 + y / 5) % 4]);
    return image;
}

} // namespace

class TestOpenConverter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sampleConverterThroughTheClipboard();
    void watchTakesAnotherProgramsImage();
    void cleanup();
};

void TestOpenConverter::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    for (const char* tool : {"xclip", "gm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("xclip or GraphicsMagick missing");
}

void TestOpenConverter::sampleConverterThroughTheClipboard() {
    Window w(fixture::screen(1024, 768), shippedConfiguration());
    QVERIFY(w.started);
    // The converter is installed beside the program, and named there by its bare name.
    QVERIFY(QFile::copy(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado-clip-converter"),
                        w.appDir.filePath(QStringLiteral("lumbrado-clip-converter"))));
    // A name with a blank and a quote reaches the converter as one argument.
    const QString chosen = w.appDir.filePath(QStringLiteral("my picture's \"best\".xpm"));
    const QImage picture = blocks(61, 43);
    QVERIFY(picture.save(chosen, "XPM"));
    driver::openThroughMenu(*w, chosen);
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    QVERIFY(w->Image1->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!w->Image1->isHidden(), 30000);
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    const QString provis = platform::tempFile(QStringLiteral("provis.bmp"));
    QCOMPARE(fixture::doc(*w).loadPath(), provis);
    QCOMPARE(fixture::same(QImage(provis)), fixture::same(picture));
    QCOMPARE(fixture::workingPicture(*w), fixture::same(picture));
    QCOMPARE(fixture::same(w->Image1->image()), fixture::same(picture));
    QVERIFY(w->Text1->text().startsWith(chosen + QStringLiteral("       ")));
    QCOMPARE(fixture::doc(*w).undoPicture(), 0);
    // The file deleted afterwards is the chosen one, not the converter's bitmap.
    driver::choose(w->menus.oui);
    QVERIFY(!QFile::exists(chosen));
    QVERIFY(QFile::exists(provis));
}

void TestOpenConverter::watchTakesAnotherProgramsImage() {
    QByteArray configuration = shippedConfiguration();
    // Converter 1 that never puts anything on the clipboard.
    configuration.replace("1=lumbrado-clip-converter", "1=true");
    Window w(fixture::screen(1024, 768), configuration);
    const QString chosen = w.appDir.filePath(QStringLiteral("quiet.xpm"));
    QVERIFY(blocks(10, 10).save(chosen, "XPM"));
    // A picture the user copied in another program before opening: not the converter's.
    const QString before = w.appDir.filePath(QStringLiteral("before.png"));
    const QImage copiedBefore = blocks(12, 8);
    QVERIFY(copiedBefore.save(before, "PNG"));
    QTest::qWait(300); // the window system's news of the earlier test's converter, first
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::changed);
    QVERIFY(QProcess::startDetached(QStringLiteral("xclip"),
                                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                     QStringLiteral("-t"), QStringLiteral("image/png"),
                                     QStringLiteral("-i"), before}));
    QVERIFY(changed.wait(10000));
    driver::openThroughMenu(*w, chosen);
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    QTest::qWait(1200); // two ticks: nothing new there, the watch keeps polling
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    QVERIFY(w->Image1->isHidden());
    // "Ouvrir" did not throw it away.
    QCOMPARE(fixture::same(QGuiApplication::clipboard()->image()), copiedBefore);
    // Another program copies a picture, with transparency: the watch takes it, laid on white.
    const QString png = w.appDir.filePath(QStringLiteral("other.png"));
    const QImage picture = support::transparentLogo(33, 17);
    QVERIFY(picture.save(png, "PNG"));
    QVERIFY(QProcess::startDetached(QStringLiteral("xclip"),
                                    {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                     QStringLiteral("-t"), QStringLiteral("image/png"),
                                     QStringLiteral("-i"), png}));
    QTRY_VERIFY_WITH_TIMEOUT(!w->Image1->isHidden(), 20000);
    QCOMPARE(fixture::workingPicture(*w), support::onWhite(picture));
}

void TestOpenConverter::cleanup() {
    // Taking the clipboard back ends the xclip that served it.
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(TestOpenConverter)
#include "tst_open_converter.moc"
