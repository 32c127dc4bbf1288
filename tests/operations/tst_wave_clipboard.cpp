// "Confirmer" of the wave window on a real X server (Xvfb): the deformed picture is read back
// from the clipboard by another process, xclip, as PNG and as BMP, while the main window's
// clipboard watch has written it into the working file.
#include "../support/menu_driver.h"
#include "../support/xclip.h"

#include "../support/window_fixture.h"

#include "operations/wave_items.h"
#include "operations/wave_window.h"

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>

using fixture::Window;

class TestWaveClipboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void confirmedPictureReachesOtherPrograms();
};

void TestWaveClipboard::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X server");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("xclip is not installed");
}

void TestWaveClipboard::confirmedPictureReachesOtherPrograms() {
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(90, 70, 6)));
    driver::choose(w->menus.Deform);
    operations::WaveWindow* wave = fixture::operations(*w).wave.window.data();
    QVERIFY(wave);
    driver::drag(wave->VEnergy, {85});
    driver::drag(wave->HWave, {4});
    driver::drag(wave->HEnergy, {20});
    const QImage result = fixture::same(wave->result());
    QTest::mouseClick(wave->Command1, Qt::LeftButton);

    const QByteArray targets = support::xclipData(QStringLiteral("TARGETS"));
    for (const char* type : {"image/png", "image/bmp"}) {
        QVERIFY2(targets.split('\n').contains(type), targets.constData());
        QCOMPARE(fixture::same(QImage::fromData(support::xclipData(QLatin1String(type)))), result);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fixture::compose(*w).exchange.isWatching(), 5000);
    QCOMPARE(fixture::workingPicture(*w), result);
}

QTEST_MAIN(TestWaveClipboard)
#include "tst_wave_clipboard.moc"
