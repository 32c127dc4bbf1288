// The status line's tooltip says why the image library failed: after a failure it reports, the
// tooltip is the line the library added to ilerr.out, while the status text stays as it was; the
// next result, and a failure the library had no part in, have none. Files are real malformed
// pictures opened through "Fichiers" > "Ouvrir" > "Autres".
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "imaging/error_report.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QTextDocument>

using fixture::Window;

namespace {

QString malformed(const QString& name) {
    return QStringLiteral(LUMBRADO_SOURCE_DIR "/tests/imaging/malformed/") + name;
}

// The last line of the window's ilerr.out.
QString lastReportLine() {
    QFile report(imaging::errorReportPath());
    if (!report.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = report.readAll().trimmed().split('\n');
    return QString::fromUtf8(lines.last());
}

// The text a tooltip shows: markup is shown as what it stands for.
QString shownText(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

class TestFailureReason : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp")));
        QFile::remove(imaging::errorReportPath());
    }
    void unreadableFile_data();
    void unreadableFile();
    void failedWriteOfTheWorkingFile();
    void failureWithoutTheLibraryHasNoReason();
};

void TestFailureReason::unreadableFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name"); // the name it is opened under
    QTest::newRow("RLE8 data cut short") << "bmp-rle8-truncated.bmp"
                                         << "bmp-rle8-truncated.bmp";
    QTest::newRow("pixels cut short") << "bmp-truncated-pixels.bmp"
                                      << "photo.bmp";
    QTest::newRow("unknown compression") << "bmp-unknown-compression.bmp"
                                         << "scan.bmp";
    QTest::newRow("JPEG cut short") << "jpeg-truncated.jpg"
                                    << "holiday.jpg";
    QTest::newRow("empty file") << "empty-file.bmp"
                                << "empty.bmp";
    QTest::newRow("markup in the name") << "bmp-truncated-header.bmp"
                                        << "<b>bold.bmp";
}

void TestFailureReason::unreadableFile() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    Window w;
    const QString path = w.appDir.filePath(name);
    QVERIFY(QFile::copy(malformed(file), path));
    driver::openThroughMenu(*w, path);
    // The status text is the one it always was; the tooltip adds why.
    QCOMPARE(w->Text1->text(), QStringLiteral("Erreur lecture Dib"));
    const QString reason = lastReportLine();
    QVERIFY2(reason.startsWith(QStringLiteral("ReadFileIntoDIB ") + path + QStringLiteral(": ")),
             qPrintable(reason));
    QVERIFY(reason.size() > QStringLiteral("ReadFileIntoDIB : ").size() + path.size());
    QCOMPARE(w->Text1->failureReason(), reason);
    QCOMPARE(shownText(w->Text1->toolTip()), reason);

    // The next picture opens: its status text has no tooltip.
    QVERIFY(fixture::pattern(40, 30).save(w.appDir.filePath("good.bmp"), "BMP"));
    driver::openThroughMenu(*w, w.appDir.filePath("good.bmp"));
    QVERIFY(w->Text1->text().startsWith(w.appDir.filePath("good.bmp")));
    QCOMPARE(w->Text1->toolTip(), QString());
}

void TestFailureReason::failedWriteOfTheWorkingFile() {
    Window w;
    QVERIFY(w.openPicture(fixture::pattern(300, 200)));
    {
        // The rotated picture cannot be written: the working file may not grow that large.
        const fixture::FileSizeLimit limit(4096);
        driver::choose(w->menus.Cadix);
    }
    QCOMPARE(w->Text1->text(), shell::failureText);
    const QString reason = lastReportLine();
    QVERIFY2(reason.startsWith(QStringLiteral("WriteDIBToFile ") + fixture::doc(*w).workingPath()),
             qPrintable(reason));
    QCOMPARE(w->Text1->toolTip(), reason);

    // Opening a menu reads the working file again and ends the failure: the reason goes too.
    driver::openMenu(w->menus.image);
    QVERIFY(w->Text1->text().isEmpty());
    QCOMPARE(w->Text1->toolTip(), QString());
    driver::choose(w->menus.Cadix);
    QVERIFY(w->Text1->text().contains(QStringLiteral(" 300 x 200 ")));
    QCOMPARE(w->Text1->toolTip(), QString());
}

void TestFailureReason::failureWithoutTheLibraryHasNoReason() {
    Window w;
    const QString path = w.appDir.filePath(QStringLiteral("cut.bmp"));
    QVERIFY(QFile::copy(malformed(QStringLiteral("bmp-truncated-pixels.bmp")), path));
    driver::openThroughMenu(*w, path);
    QVERIFY(!w->Text1->toolTip().isEmpty());
    // No picture is shown: opening "Image" fails without asking the library anything, so the
    // reason of the earlier failure is not given for this one.
    driver::openMenu(w->menus.image);
    QCOMPARE(w->Text1->text(), shell::failureText);
    QCOMPARE(w->Text1->toolTip(), QString());
}

QTEST_MAIN(TestFailureReason)
#include "tst_failure_reason.moc"
