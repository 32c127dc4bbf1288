// Pictures dot for dot at the desktop's scale: run under Xvfb with QT_SCALE_FACTOR 1, 1.25 and 2
// (see CMakeLists.txt). A grab of the screen holds the picture at its own size pixel for pixel;
// the pointer on a device pixel of the view names that picture pixel, and the cut takes those
// pixels; a picture too big is fitted and resampled once, to device pixels; the status line gives
// the size in pixels; the colour sample and the wave preview are made at device pixels.
#include "../compose/operator_table.h"
#include "../compose/view_clicks.h"
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "compose/merging.h"
#include "compose/rectangle_selection.h"
#include "compose/special_clipboard.h"
#include "operations/wave_window.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using fixture::Window;

namespace {

qreal ratio() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The window on the real screen, its scale included.
struct Shown : Window {
    Shown() : Window(platform::primaryScreenMetrics()) {
        QFile::remove(compose::SpecialClipboardPath(fixture::doc(*form)));
        form->show();
        if (!QTest::qWaitForWindowExposed(form)) qWarning("the window was never exposed");
    }
};

// Where `picture` lies in the grab, searched around the expected device corner; (-1, -1) when
// it is not there pixel for pixel.
QPoint foundAt(const QImage& grab, const QImage& picture, QPoint expected) {
    const QImage wanted = picture.convertToFormat(QImage::Format_RGB32);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint at = expected + QPoint(dx, dy);
            if (at.x() < 0 || at.y() < 0) continue;
            if (grab.copy(QRect(at, wanted.size())) == wanted) return at;
        }
    }
    return {-1, -1};
}

QImage screenGrab() {
    QCoreApplication::processEvents();
    QTest::qWait(100); // the X server has drawn what the window painted
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
}

QString sizeInStatus(int width, int height) {
    return QStringLiteral("       %1 x %2 ").arg(height).arg(width);
}

} // namespace

class TestDotForDot : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pictureAtItsOwnSize_data();
    void pictureAtItsOwnSize();
    void pointerNamesThePicturePixel_data();
    void pointerNamesThePicturePixel();
    void tooBigIsFittedOnce();
    void previewsAtDevicePixels();
    void secondPictureDroppedAtThePicturePixel();
};

void TestDotForDot::initTestCase() {
    qInfo("device pixel ratio %g", ratio());
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    if (!asked.isEmpty()) QCOMPARE(ratio(), asked.toDouble());
}

void TestDotForDot::pictureAtItsOwnSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("even") << QSize(300, 200);
    QTest::newRow("odd") << QSize(301, 203);
    QTest::newRow("tiny") << QSize(7, 5);
}

void TestDotForDot::pictureAtItsOwnSize() {
    QFETCH(QSize, size);
    Shown w;
    const QImage picture = fixture::pattern(size.width(), size.height(), 3);
    QVERIFY(w.openPicture(picture));
    shell::ImageView& view = *w->Image1;
    QVERIFY(!view.stretch());
    // The view covers the picture's device pixels and no more.
    QCOMPARE(view.size(), platform::coveringSize(size, ratio()));
    QVERIFY(w->Text1->text().contains(sizeInStatus(size.width(), size.height())));

    const QPointF corner = QPointF(view.mapToGlobal(QPoint(0, 0))) * ratio();
    const QPoint expected(qRound(corner.x()), qRound(corner.y()));
    QCOMPARE(foundAt(screenGrab(), picture, expected), expected);
}

void TestDotForDot::pointerNamesThePicturePixel_data() {
    QTest::addColumn<QPoint>("first"); // device pixels of the view
    QTest::addColumn<QPoint>("second");
    QTest::newRow("even pixels") << QPoint(10, 20) << QPoint(60, 50);
    QTest::newRow("odd pixels") << QPoint(37, 23) << QPoint(141, 99);
}

void TestDotForDot::pointerNamesThePicturePixel() {
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    Shown w;
    const QImage picture = fixture::pattern(200, 150, 4);
    QVERIFY(w.openPicture(picture));
    driver::choose(w->menus.Clipcpb);
    // The pointer on a device pixel's corner: the position the platform gives in pixels.
    const auto at = [](QPoint device) { return QPointF(device) / ratio(); };
    clicks::rightClick(*w, at(first));
    QCOMPARE(w->Text1->text(), compose::FirstCornerText(first.x(), first.y()));
    clicks::rightClick(*w, at(second));
    const QImage piece = picture.copy(QRect(first, second - QPoint(1, 1)));
    QCOMPARE(fixture::workingPicture(w), piece);
    QCOMPARE(fixture::same(QImage(compose::SpecialClipboardPath(w.doc()))), piece);
    QVERIFY(w->Text1->text().contains(sizeInStatus(piece.width(), piece.height())));
}

void TestDotForDot::tooBigIsFittedOnce() {
    Shown w;
    // Larger than the screen in device pixels at every ratio.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * ratio();
    const QSize size = screen + QSize(101, 51);
    const QImage picture = fixture::pattern(size.width(), size.height(), 6);
    QVERIFY(w.openPicture(picture));
    shell::ImageView& view = *w->Image1;
    QVERIFY(view.stretch());
    QVERIFY(w->Text1->text().contains(sizeInStatus(size.width(), size.height())));
    // Resampled once to the view's device pixels, which it covers dot for dot.
    QCOMPARE(platform::coveringSize(view.image().size(), ratio()), view.size());
    QVERIFY(view.image().width() < size.width());
    QVERIFY(view.geometry().right() < w->centralWidget()->width());
    QCOMPARE(fixture::same(view.fullPicture()), picture);
}

void TestDotForDot::previewsAtDevicePixels() {
    Shown w;
    QVERIFY(w.openPicture(fixture::pattern(90, 70, 2)));
    driver::choose(w->menus.colori);
    shell::ImageView& sample = *fixture::compose(*w).colourPanel.Picture3;
    QVERIFY(!sample.image().isNull());
    QCOMPARE(platform::coveringSize(sample.image().size(), ratio()), sample.size());
    fixture::compose(*w).colourPanel.Command1->click();

    driver::choose(w->menus.Deform);
    operations::WaveWindow* wave = fixture::operations(*w).wave.window.data();
    QVERIFY(wave != nullptr);
    const operations::WavePreview& preview = *wave->findChild<operations::WavePreview*>();
    QCOMPARE(preview.picture().size(),
             platform::wholeDevicePixels(preview.contentsRect().size(), ratio()));
    wave->close();
}

void TestDotForDot::secondPictureDroppedAtThePicturePixel() {
    Shown w;
    const QImage picture = fixture::pattern(300, 200, 3);
    const QImage second = fixture::pattern(100, 60, 9);
    QVERIFY(w.openPicture(picture));
    const QString secondPath = w.appDir.filePath(QStringLiteral("second.bmp"));
    QVERIFY(second.save(secondPath, "BMP"));
    w->fileDialog.script = [&secondPath](const QString&, const QString&) { return secondPath; };
    QFile::remove(compose::SecondWorkingPath(w.doc()));
    driver::choose(w->menus.fusion);
    compose::MergePanel& panel = fixture::compose(*w).mergePanel;
    QTest::mouseClick(panel.Command3, Qt::LeftButton);
    // The preview shows the reduced picture dot for dot.
    QVERIFY(!panel.Picture4->fullPicture().isNull());
    QCOMPARE(platform::coveringSize(panel.Picture4->fullPicture().size(), ratio()),
             panel.Picture4->size());
    // Confirmed, the second picture is centred in picture pixels; dropped, its corner goes to the
    // picture pixel under the pointer.
    QTest::mouseClick(panel.Command5, Qt::LeftButton);
    QCOMPARE(fixture::workingPicture(w), operator_table::drawn(picture, second, 100, 70, 0));
    const QPoint device(37, 41);
    clicks::drag(*w, QPointF(5, 5), QPointF(device) / ratio());
    QCOMPARE(fixture::workingPicture(w),
             operator_table::drawn(picture, second, device.x(), device.y(), 0));
}

QTEST_MAIN(TestDotForDot)
#include "tst_dot_for_dot.moc"
