// The programs' icons: each scalable icon renders, every PNG size is there and still shows what
// its SVG draws (data/desktop/render-icons.sh makes them), and the window icon comes from the
// icon theme when it has one, else from the copy built into the program.
#include "desktop_files.h"

#include "platform/app_identity.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace desktopfiles;

namespace {

const QList<int> kSizes = {16, 32, 48, 64, 128, 256};

// Pixmaps keep their pixels premultiplied: pictures are compared so.
constexpr QImage::Format kCompared = QImage::Format_ARGB32_Premultiplied;

QString pngPath(const QString& id, int size) {
    return path(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id));
}

QImage renderSvg(const QString& id, int size) {
    QSvgRenderer renderer(path(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id)));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// The mean difference of two pictures of one size, per premultiplied channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

// A theme folder holding one icon, a flat colour, at 48 pixels.
bool writeTheme(const QString& folder, const QString& id, QColor colour) {
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("hicolor/48x48/apps"))) return false;
    QFile index(dir.filePath(QStringLiteral("hicolor/index.theme")));
    if (!index.open(QIODevice::WriteOnly)) return false;
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nContext=Applications\nType=Threshold\n");
    index.close();
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(colour);
    return icon.save(dir.filePath(QStringLiteral("hicolor/48x48/apps/%1.png").arg(id)));
}

} // namespace

class TestAppIcons : public QObject {
    Q_OBJECT
private slots:
    void scalableIconRenders_data();
    void scalableIconRenders();
    void pngShowsTheScalableIcon_data();
    void pngShowsTheScalableIcon();
    void builtInIconHasEverySize_data();
    void builtInIconHasEverySize();
    void themeIconWins();
    void builtInIconWithoutTheme();
    void cleanup();

private:
    QStringList savedSearchPaths = QIcon::themeSearchPaths();
    QString savedTheme = QIcon::themeName();
};

void TestAppIcons::cleanup() {
    QIcon::setThemeSearchPaths(savedSearchPaths);
    QIcon::setThemeName(savedTheme);
}

void TestAppIcons::scalableIconRenders_data() {
    QTest::addColumn<QString>("id");
    for (const QString& id : desktopIds())
        QTest::newRow(qPrintable(id)) << id;
}

void TestAppIcons::scalableIconRenders() {
    QFETCH(QString, id);
    QSvgRenderer renderer(path(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id)));
    QVERIFY2(renderer.isValid(), "the SVG does not load");
    QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());
    // An icon: drawn in its middle, with transparent room at its corners.
    const QImage image = renderSvg(id, 64);
    QCOMPARE(qAlpha(image.pixel(32, 40)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestAppIcons::pngShowsTheScalableIcon_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("size");
    for (const QString& id : desktopIds())
        for (const int size : kSizes)
            QTest::addRow("%s %d", qPrintable(id), size) << id << size;
}

void TestAppIcons::pngShowsTheScalableIcon() {
    QFETCH(QString, id);
    QFETCH(int, size);
    const QImage png(pngPath(id, size));
    QVERIFY2(!png.isNull(), qPrintable(pngPath(id, size) + " is missing or unreadable"));
    QCOMPARE(png.size(), QSize(size, size));
    // rsvg and Qt smooth edges a little differently, which weighs more the smaller the icon:
    // the allowance, 96 / size, is 6 at 16 pixels and 0.375 at 256, where moving a shape or
    // recolouring the brush's tip already differs by more than 1.
    const double difference = meanDifference(png, renderSvg(id, size));
    QVERIFY2(difference < 96.0 / size,
             qPrintable(QStringLiteral("the PNG differs from its SVG by %1 on average: run "
                                       "data/desktop/render-icons.sh")
                            .arg(difference)));
}

void TestAppIcons::builtInIconHasEverySize_data() {
    scalableIconRenders_data();
}

void TestAppIcons::builtInIconHasEverySize() {
    QFETCH(QString, id);
    const QIcon icon = platform::BuiltInIcon(id);
    QCOMPARE(icon.availableSizes().size(), kSizes.size());
    for (const int size : kSizes) {
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(kCompared),
                 QImage(pngPath(id, size)).convertToFormat(kCompared));
    }
    QVERIFY(platform::BuiltInIcon(QStringLiteral("org.lumbrado.nothing")).isNull());
}

void TestAppIcons::themeIconWins() {
    QTemporaryDir themes;
    const QString id = QStringLiteral("org.lumbrado.lumbrado");
    QVERIFY(writeTheme(themes.path(), id, Qt::red));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    platform::SetApplicationIdentity(id);
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    const QImage shown = QGuiApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
    QCOMPARE(QColor(shown.pixel(24, 24)), QColor(Qt::red));
}

void TestAppIcons::builtInIconWithoutTheme() {
    QTemporaryDir themes;
    const QString id = QStringLiteral("org.lumbrado.quelbrin");
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    platform::SetApplicationIdentity(id);
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    const QImage shown = QGuiApplication::windowIcon().pixmap(QSize(48, 48)).toImage();
    QCOMPARE(shown.convertToFormat(kCompared), QImage(pngPath(id, 48)).convertToFormat(kCompared));
}

QTEST_MAIN(TestAppIcons)
#include "tst_app_icons.moc"
