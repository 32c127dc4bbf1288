// Under a real X server: the chart that "Créer Palette" puts on the clipboard is read by another
// process (xclip), a failed chart leaves another program's clipboard content alone, and the
// quelbrin program itself starts centred at its design size.
#include "quelbrin_fixture.h"

#include "../support/xclip.h"

#include "shadechart/chart_bitmap.h"

#include "platform/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace quelbrin_test;

class ClipboardX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chartReachesAnotherProcess_data();
    void chartReachesAnotherProcess();
    void failedChartLeavesTheClipboardAlone();
    void programStartsCentredAtItsDesignSize();
};

void ClipboardX11::initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs a real X server (xvfb-run)");
    if (QStandardPaths::findExecutable("xclip").isEmpty()) QSKIP("xclip is not installed");
    QVERIFY(platform::ensureTempFolder());
}

void ClipboardX11::chartReachesAnotherProcess_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("png") << "image/png";
    QTest::newRow("bmp") << "image/bmp";
}

void ClipboardX11::chartReachesAnotherProcess() {
    QFETCH(QString, target);
    const Rgb left{3, 250, 90}, right{240, 0, 91};
    Window w;
    w.setColours(left, right);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTest::mouseClick(w.form->Command(1), Qt::LeftButton);

    int exitCode = -1;
    const QByteArray data = support::xclipOut(target, &exitCode);
    QCOMPARE(exitCode, 0);
    const QImage chart = QImage::fromData(data);
    QVERIFY2(!chart.isNull(), qPrintable(QString("%1 bytes").arg(data.size())));
    QCOMPARE(chart.size(), QSize(50, 259));
    const std::vector<Rgb> entries = referencePalette(left, right);
    for (int k = 0; k < 256; ++k) {
        QCOMPARE(chart.pixelColor(0, k), toColour(entries[k]));
        QCOMPARE(chart.pixelColor(49, k), toColour(entries[k]));
    }
}

void ClipboardX11::failedChartLeavesTheClipboardAlone() {
    // Another program owns the clipboard with a text.
    QProcess owner;
    owner.start("xclip", {"-selection", "clipboard", "-i", "-quiet"});
    QVERIFY(owner.waitForStarted());
    owner.write("held by another program");
    owner.closeWriteChannel();
    int exitCode = -1;
    QTRY_COMPARE(support::xclipOut("UTF8_STRING", &exitCode),
                 QByteArray("held by another program"));

    // The chart cannot be written: a folder stands where it goes.
    QFile::remove(shadechart::ChartPath());
    QVERIFY(QDir().mkdir(shadechart::ChartPath()));
    Window w;
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QTest::mouseClick(w.form->Command(1), Qt::LeftButton);
    QTest::qWait(200);
    QCOMPARE(support::xclipOut("UTF8_STRING", &exitCode), QByteArray("held by another program"));
    QCOMPARE(exitCode, 0);
    QVERIFY(QDir().rmdir(shadechart::ChartPath()));
    owner.kill();
    owner.waitForFinished();
}

void ClipboardX11::programStartsCentredAtItsDesignSize() {
    QProcess quelbrin;
    quelbrin.start(QStringLiteral(LUMBRADO_BIN_DIR "/quelbrin"), {});
    QVERIFY(quelbrin.waitForStarted());
    QByteArray info;
    int exitCode = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        (info = support::runServing("xwininfo", {"-name", " Quelbrin"}, &exitCode), exitCode == 0),
        15000);
    quelbrin.terminate();
    quelbrin.waitForFinished();

    auto field = [&](const QString& name) {
        const QRegularExpressionMatch m =
            QRegularExpression(name + ":\\s+(-?\\d+)").match(QString::fromLatin1(info));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // 6690 x 3885 twips at the X server's 96 dpi, centred on its 1280 x 1024 screen: 5737.5
    // twips from the top give the even pixel 382.
    QCOMPARE(field("Width"), 446);
    QCOMPARE(field("Height"), 259);
    QCOMPARE(field("Absolute upper-left X"), 417);
    QCOMPARE(field("Absolute upper-left Y"), 382);
}

QTEST_MAIN(ClipboardX11)
#include "tst_clipboard_x11.moc"
