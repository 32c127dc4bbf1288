// The style that makes standard icons when first shown gives the icons its style beneath gives,
// pixel for pixel, also once the widget that asked is gone; and the menu bar's button for the
// menus that do not fit shows its icon when the window becomes too narrow.
#include "shell/deferred_icons_style.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QImage picture(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestDeferredIcons : public QObject {
    Q_OBJECT
private slots:
    void sameIconsAsBeneath_data();
    void sameIconsAsBeneath();
    void menuBarButtonShowsItsIcon();
};

void TestDeferredIcons::sameIconsAsBeneath_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("askerGone"); // the widget that asked is deleted before it shows
    for (const bool gone : {false, true}) {
        const char* suffix = gone ? ", asker gone" : "";
        QTest::addRow("menu bar extension%s", suffix)
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << gone;
        QTest::addRow("message box warning%s", suffix) << int(QStyle::SP_MessageBoxWarning) << gone;
        QTest::addRow("dialog open%s", suffix) << int(QStyle::SP_DialogOpenButton) << gone;
        QTest::addRow("arrow right%s", suffix) << int(QStyle::SP_ArrowRight) << gone;
    }
}

void TestDeferredIcons::sameIconsAsBeneath() {
    QFETCH(int, icon);
    QFETCH(bool, askerGone);
    const auto which = QStyle::StandardPixmap(icon);
    shell::DeferredIconsStyle style;
    auto asker = std::make_unique<QWidget>();
    const QIcon deferred = style.standardIcon(which, nullptr, asker.get());
    const QIcon direct = style.baseStyle()->standardIcon(which, nullptr, asker.get());
    if (askerGone) asker.reset();
    QCOMPARE(deferred.isNull(), direct.isNull());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
    for (const int size : {16, 24, 32})
        QCOMPARE(picture(deferred, size), picture(direct, size));
}

void TestDeferredIcons::menuBarButtonShowsItsIcon() {
    auto* style = new shell::DeferredIconsStyle;
    QApplication::setStyle(style);
    QWidget window;
    auto* bar = new QMenuBar(&window);
    for (int i = 0; i < 12; ++i) bar->addMenu(QStringLiteral("Menu numéro %1").arg(i));
    window.resize(200, 100);
    bar->resize(200, bar->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    QVERIFY(extension);
    QTRY_VERIFY(extension->isVisible());
    const QIcon expected = style->baseStyle()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
    QVERIFY(!extension->icon().isNull());
    QCOMPARE(picture(extension->icon(), 16), picture(expected, 16));
}

QTEST_MAIN(TestDeferredIcons)
#include "tst_deferred_icons.moc"
