// A file given on the real lumbrado's command line whose extension the shipped Vistoral.ini hands
// to a converter, on a real X server (Xvfb): the sample converter beside the executable puts the
// picture on the X clipboard with xclip, the converter watch takes it, and the working file in
// the program's temporary folder becomes that picture, as after choosing the file in the dialog.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestCommandLineConverter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void converterRoutedFile_data();
    void converterRoutedFile();
};

void TestCommandLineConverter::initTestCase() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X server (run under xvfb-run)");
    for (const char* tool : {"xclip", "gm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("xclip or GraphicsMagick missing");
}

void TestCommandLineConverter::converterRoutedFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("XPM") << "dessin.xpm" << QByteArray("XPM");
    QTest::newRow("XPM, upper case, a blank in the name") << "mon dessin.XPM" << QByteArray("XPM");
}

void TestCommandLineConverter::converterRoutedFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QTemporaryDir home;
    // A picture of a few flat colours, which the conversion carries without loss.
    QImage picture(37, 26, QImage::Format_RGB32);
    const QColor colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 40, 210}};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, colours[(x / 5 + y / 4) % 3]);
    const QString path = home.filePath(name);
    QVERIFY(picture.save(path, format.constData()));

    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QT_QPA_PLATFORM", "xcb");
    e.insert("XDG_CONFIG_HOME", home.filePath("config")); // the Vistoral.ini beside the program
    e.insert("LUMBRADO_TEMP", home.filePath("temp"));
    QProcess process;
    process.setProcessEnvironment(e);
    process.start(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado"), {path});
    QVERIFY(process.waitForStarted(5000));
    const QString working = home.filePath("temp/tmp.bmp");
    QTRY_COMPARE_WITH_TIMEOUT(QImage(working).size(), picture.size(), 30000);
    QCOMPARE(QImage(working).convertToFormat(QImage::Format_RGB32), picture);
    // The converter's picture went through provis.bmp, as the watch writes it.
    QVERIFY(QFile::exists(home.filePath("temp/provis.bmp")));
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestCommandLineConverter)
#include "tst_command_line_converter.moc"
