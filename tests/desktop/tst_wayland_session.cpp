// lumbrado and Quelbrin on a real Wayland desktop: run by tests/support/sway-run (a headless sway
// with XWayland), natively and through XWayland (QT_QPA_PLATFORM=xcb). The window shows; a picture
// wl-copy puts is shown by "Afficher son contenu" pixel for pixel; the exchange's watch takes a
// picture wl-copy puts while another program's window has the focus, and so does the converters'
// watch with the sample converter (which copies with wl-copy there); where wl-paste cannot watch
// (as on a compositor without the data-control protocol) it takes it when the window has the focus
// back, saying why it waited; Quelbrin's chart, made after a key pressed through a virtual keyboard
// (wtype: a compositor takes a copy only in answer to input), is what wl-paste pastes.
#include "../support/menu_driver.h"
#include "../support/window_fixture.h"

#include "compose/outside_exchange.h"
#include "platform/temp_folder.h"
#include "shadechart/chart_bitmap.h"
#include "shadechart/shade_chart_window.h"
#include "shell/status_line.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using fixture::Window;

namespace {

// The programs the suite runs, found before a test hides them from the program under test.
QString program(const char* name) {
    static QHash<QString, QString> found;
    const QString key = QLatin1String(name);
    if (!found.contains(key)) found.insert(key, QStandardPaths::findExecutable(key));
    return found.value(key);
}

// Their environment: the suite's own, whatever a test hides.
QProcessEnvironment toolEnvironment() {
    static const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return environment;
}

// Puts the file on the Wayland clipboard as `type` with wl-copy, which goes on serving it from the
// background; true once it has.
bool wlCopy(const QString& path, const QString& type) {
    QProcess copy;
    copy.setProcessEnvironment(toolEnvironment());
    copy.setStandardInputFile(path);
    copy.start(program("wl-copy"), {QStringLiteral("--type"), type});
    return copy.waitForFinished(5000) && copy.exitCode() == 0;
}

// The types on offer. This process's events go on meanwhile: it may be the one that serves them.
QByteArray wlPasteTypes() {
    QProcess paste;
    paste.start(program("wl-paste"), {QStringLiteral("--list-types")});
    QDeadlineTimer deadline(5000);
    while (paste.state() != QProcess::NotRunning && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return paste.readAllStandardOutput();
}

// The process id of the window that has the focus, as sway tells it (0 when none has).
qint64 focusedPid() {
    QProcess tree;
    tree.start(program("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!tree.waitForFinished(5000)) return 0;
    QList<QJsonObject> nodes{QJsonDocument::fromJson(tree.readAllStandardOutput()).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        if (node.value(QStringLiteral("focused")).toBool() &&
            node.value(QStringLiteral("pid")).toInteger() > 0)
            return node.value(QStringLiteral("pid")).toInteger();
        for (const char* key : {"nodes", "floating_nodes"})
            for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
                nodes.append(child.toObject());
    }
    return 0;
}

// Another program's window, a native Wayland one, which takes the focus while it runs.
struct OtherWindow {
    QProcess process;
    OtherWindow() {
        QProcessEnvironment environment = toolEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LUMBRADO_BIN_DIR "/quelbrin"), {});
        process.waitForStarted();
    }
    ~OtherWindow() { close(); }
    void close() {
        process.kill();
        process.waitForFinished();
    }
    qint64 pid() const { return process.processId(); }
};

struct Shown : Window {
    Shown() : Window(platform::primaryScreenMetrics()) {
        form->showMaximized();
        if (!QTest::qWaitForWindowExposed(form)) qWarning("the window was never exposed");
    }
};

} // namespace

class TestWaylandSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowShowsNatively();
    void clipboardPictureShown();
    void exchangeTakesWithoutTheFocus();
    void exchangeWaitsForTheFocusWithoutDataControl();
    void quelbrinChartOffered();
    void converterWatchTakesWithoutTheFocus();
};

void TestWaylandSession::initTestCase() {
    // Natively, or through XWayland when the platform asked for is X11's.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        QSKIP("not in a Wayland session (tests/support/sway-run starts one)");
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("wayland"));
    QCOMPARE(QGuiApplication::platformName(), asked);
    for (const char* program : {"wl-copy", "wl-paste", "swaymsg", "wtype"})
        if (toolEnvironment().isEmpty() || ::program(program).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(program))));
}

void TestWaylandSession::windowShowsNatively() {
    Shown w;
    QVERIFY(w->isVisible());
    QTRY_COMPARE(focusedPid(), QCoreApplication::applicationPid());
    // The compositor decides the size: the window is on the screen, as large as it allows.
    QTRY_VERIFY(w->width() > 400 && w->height() > 300);
}

void TestWaylandSession::clipboardPictureShown() {
    Shown w;
    QVERIFY(w.openPicture(fixture::pattern(40, 30, 1)));
    const QImage put = fixture::pattern(33, 17, 7);
    const QString path = w.appDir.filePath(QStringLiteral("put.png"));
    QVERIFY(put.save(path, "PNG"));
    QVERIFY(wlCopy(path, QStringLiteral("image/png")));
    QTRY_VERIFY(wlPasteTypes().contains("image/png"));
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    driver::choose(w->menus.prepawin);
    QCOMPARE(fixture::workingPicture(w), fixture::same(put));
    QCOMPARE(fixture::same(w->Image1->fullPicture()), fixture::same(put));
}

void TestWaylandSession::exchangeTakesWithoutTheFocus() {
    Shown w;
    const QImage original = fixture::pattern(30, 20, 1);
    QVERIFY(w.openPicture(original));
    // A picture already there is not the outside program's result.
    const QString before = w.appDir.filePath(QStringLiteral("before.png"));
    QVERIFY(fixture::pattern(5, 5, 9).save(before, "PNG"));
    QVERIFY(wlCopy(before, QStringLiteral("image/png")));
    // Through XWayland the picture reaches this program's clipboard a moment later.
    QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    compose::OutsideExchange& exchange = fixture::compose(*w).exchange;
    QVERIFY(exchange.begin());

    // Another program's window takes the focus.
    OtherWindow other;
    QTRY_COMPARE_WITH_TIMEOUT(focusedPid(), other.pid(), 10000);
    QTest::qWait(1000);
    QCOMPARE(fixture::workingPicture(w), fixture::same(original));
    QVERIFY(exchange.isWatching());

    const QImage result = fixture::pattern(16, 24, 5);
    const QString path = w.appDir.filePath(QStringLiteral("result.png"));
    QVERIFY(result.save(path, "PNG"));
    QVERIFY(wlCopy(path, QStringLiteral("image/png")));
    QTRY_COMPARE_WITH_TIMEOUT(fixture::workingPicture(w), fixture::same(result), 10000);
    QCOMPARE(focusedPid(), other.pid());
    QVERIFY(!exchange.isWatching());
    QVERIFY(w->Text1->failureReason().isEmpty()); // the compositor let it watch: no wait
}

void TestWaylandSession::exchangeWaitsForTheFocusWithoutDataControl() {
    // Without wl-paste the watch sees the clipboard as Qt does, as on a compositor that lets no
    // program watch it.
    const QByteArray path = qgetenv("PATH");
    const QTemporaryDir nothing;
    qputenv("PATH", nothing.path().toLocal8Bit());
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    Shown w;
    const QImage original = fixture::pattern(30, 20, 1);
    QVERIFY(w.openPicture(original));
    compose::OutsideExchange& exchange = fixture::compose(*w).exchange;
    QVERIFY(exchange.begin());
    QVERIFY(exchange.clipboardWatch().waitsForFocus());

    OtherWindow other;
    QTRY_COMPARE_WITH_TIMEOUT(focusedPid(), other.pid(), 10000);
    const QImage result = fixture::pattern(16, 24, 5);
    const QString file = w.appDir.filePath(QStringLiteral("result.png"));
    QVERIFY(result.save(file, "PNG"));
    QVERIFY(wlCopy(file, QStringLiteral("image/png")));
    QTest::qWait(1500);
    QCOMPARE(fixture::workingPicture(w), fixture::same(original));

    // The window has the focus back: the picture is taken at once, and the tooltip says why late.
    other.close();
    QTRY_COMPARE_WITH_TIMEOUT(focusedPid(), QCoreApplication::applicationPid(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(fixture::workingPicture(w), fixture::same(result), 5000);
    QVERIFY(!exchange.isWatching());
    QCOMPARE(w->Text1->failureReason(), shell::waitedForFocusText);
}

void TestWaylandSession::quelbrinChartOffered() {
    // Nothing on the clipboard before: what wl-paste finds is the chart's.
    QProcess clear;
    clear.start(program("wl-copy"), {QStringLiteral("--clear")});
    QVERIFY(clear.waitForFinished(5000));
    QTRY_VERIFY(!wlPasteTypes().contains("image/"));
    shadechart::QuelbrinValues values;
    values.twips = platform::Twips::fromScreen(QGuiApplication::primaryScreen());
    shadechart::ShadeChartWindow form(values);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(focusedPid(), QCoreApplication::applicationPid());
    // A compositor takes a copy only in answer to the user's input: a key pressed on the window
    // through a virtual keyboard, as a user's click or key would, and then "Créer Palette".
    QProcess key;
    key.setProcessEnvironment(toolEnvironment());
    // (It waits first, so that the window has bound the new keyboard when the key comes.)
    key.start(program("wtype"),
              {QStringLiteral("-s"), QStringLiteral("500"), QStringLiteral("-k"),
               QStringLiteral("Shift_L"), QStringLiteral("-s"), QStringLiteral("200")});
    QTRY_VERIFY(key.state() == QProcess::NotRunning);
    QCOMPARE(key.exitCode(), 0);
    QTest::qWait(200);
    form.Command(1)->click();
    QVERIFY(QFile::exists(shadechart::ChartPath()));
    QTRY_VERIFY_WITH_TIMEOUT(wlPasteTypes().contains("image/png"), 5000);
    // What a native program pastes is the chart, pixel for pixel. This process serves it, so its
    // events go on meanwhile.
    QProcess paste;
    paste.start(program("wl-paste"), {QStringLiteral("--type"), QStringLiteral("image/png")});
    QTRY_VERIFY(paste.state() == QProcess::NotRunning);
    QCOMPARE(fixture::same(QImage::fromData(paste.readAllStandardOutput(), "PNG")),
             fixture::same(QImage(shadechart::ChartPath())));
}

void TestWaylandSession::converterWatchTakesWithoutTheFocus() {
    if (program("gm").isEmpty())
        QSKIP("GraphicsMagick, which the sample converter runs, is missing");
    QFile shipped(QStringLiteral(LUMBRADO_SOURCE_DIR "/data/Vistoral.ini"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    Window w(platform::primaryScreenMetrics(), shipped.readAll());
    QVERIFY(QFile::copy(QStringLiteral(LUMBRADO_BIN_DIR "/lumbrado-clip-converter"),
                        w.appDir.filePath(QStringLiteral("lumbrado-clip-converter"))));
    w->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    const QImage picture = fixture::pattern(61, 43, 2);
    const QString chosen = w.appDir.filePath(QStringLiteral("picture.xpm"));
    QVERIFY(picture.save(chosen, "XPM"));

    // The user has gone on in another program by the time the converter (with wl-copy) is done.
    OtherWindow other;
    QTRY_COMPARE_WITH_TIMEOUT(focusedPid(), other.pid(), 10000);
    driver::openThroughMenu(*w, chosen);
    QVERIFY(fixture::documentPart(*w).converterWatch.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w->Image1->isHidden(), 30000);
    QCOMPARE(focusedPid(), other.pid());
    QCOMPARE(fixture::workingPicture(w), fixture::same(picture));
    QVERIFY(!fixture::documentPart(*w).converterWatch.isActive());
    QVERIFY(w->Text1->failureReason().isEmpty());
}

QTEST_MAIN(TestWaylandSession)
#include "tst_wayland_session.moc"
