// Long steps show that they have begun before they hold the event loop. Chosen as a user chooses
// them (Qt closes the menus before the item runs; a panel's button is clicked), each step has the
// whole window painted while it runs: no menu open, the wait pointer on the window and, for the
// steps that write one, the busy text on the status line. A panel a step closes is gone from the
// screen while the step works. Nothing handles events inside a step: no timer tick runs there.
#include "busy_fixture.h"

#include "operations/wave_items.h"
#include "operations/wave_window.h"
#include "shell/controls.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"

#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

using busy::chooseAsUser;
using busy::pixelsOf;
using busy::showWithPicture;
using busy::solid;
using fixture::Window;

namespace {

// The window as it was each time all of it had been painted.
struct Painted {
    QString status;
    bool statusShown = false;
    Qt::CursorShape pointer = Qt::ArrowCursor;
    bool menuOpen = false;
};

// Watches what is painted of a window while it lives: each widget paints its own part (a widget
// leaves out what its opaque children cover), so the window is painted whole once the parts
// painted cover it.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(shell::MainWindow& watched) : form(watched) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    QList<Painted> whole; // each time the window had been painted whole, in order

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() != QEvent::Paint || widget == nullptr || widget->window() != &form)
            return false;
        painted |= static_cast<QPaintEvent*>(event)->region().translated(
            widget->mapTo(&form, QPoint(0, 0)));
        if ((QRegion(form.rect()) - painted).isEmpty()) {
            whole.append({form.Text1->text(), form.Text1->isVisible(), form.cursor().shape(),
                          QApplication::activePopupWidget() != nullptr});
            painted = QRegion();
        }
        return false;
    }

private:
    shell::MainWindow& form;
    QRegion painted;
};

// The window as the screen shows it now (the offscreen platform's screen holds what the window
// painted last), without handling any event.
QImage onScreen(shell::MainWindow& form) {
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestBusySteps : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(platform::tempFile(QStringLiteral("tmp.bmp"))); }
    void stepsPaintTheWindowFirst_data();
    void stepsPaintTheWindowFirst();
    void closedPanelLeavesTheScreen_data();
    void closedPanelLeavesTheScreen();
    void waitPointerGoesWhenNothingElseEndsIt();
};

void TestBusySteps::stepsPaintTheWindowFirst_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("busyText"); // the step writes "Opération en cours. Patientez"
    QTest::newRow("rotation") << "Cadix" << true;
    QTest::newRow("horizontal mirror") << "Horizon" << true;
    QTest::newRow("smoothing") << "Adoucir" << true;
    QTest::newRow("grey levels") << "Echgris" << true;
    QTest::newRow("16 colours") << "Seize" << true;
    QTest::newRow("256 colours") << "Deucen" << true;
    QTest::newRow("halftone") << "Demiton" << true;
    QTest::newRow("undo") << "defaire" << true;
    QTest::newRow("opening") << "Aut" << true;
    QTest::newRow("saving as BMP") << "Bitmap" << true;
    QTest::newRow("saving as TIFF") << "Defaut" << true;
    QTest::newRow("negative") << "negatif" << false;
    QTest::newRow("printing") << "Impression" << false;
    QTest::newRow("colourising panel") << "colori" << false;
    QTest::newRow("copy to the special clipboard") << "copier" << false;
    QTest::newRow("wave window") << "Deform" << false;
}

void TestBusySteps::stepsPaintTheWindowFirst() {
    QFETCH(QString, item);
    QFETCH(bool, busyText);
    Window w(fixture::screen(1024, 768));
    showWithPicture(w, fixture::pattern(900, 700, 5));
    // What some steps need: a step to undo, a file to open, a name to save under, a printer.
    if (item == QLatin1String("defaire")) {
        driver::choose(w->menus.Cadix);
        QTest::qWait(20);
    }
    const QString photo = w.appDir.filePath(QStringLiteral("other.bmp"));
    QVERIFY(fixture::pattern(800, 600, 9).save(photo, "BMP"));
    (*w).fileDialog.script = [photo](const QString&, const QString&) { return photo; };
    const QString saved = w.appDir.filePath(QStringLiteral("saved"));
    (*w).fileDialog.saveScript = [saved](const QString& filter, const QString&) {
        return saved + (filter.contains(QLatin1String("tif")) ? ".tif" : ".bmp");
    };
    QPrinter& printer = w->CommonDialog2->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(w.appDir.filePath(QStringLiteral("page.pdf")));

    bool ticked = false;
    QObject tickReceiver;
    QTimer::singleShot(0, &tickReceiver, [&ticked] { ticked = true; });
    PaintWatch watch(*w);
    chooseAsUser(*w, driver::item(*w, item));
    const QList<Painted> whole = watch.whole;
    // Only what the step did itself is recorded: it handled no event, so the tick waits.
    QVERIFY(!ticked);

    QVERIFY2(!whole.isEmpty(), "the window was not painted while the step ran");
    const Painted& first = whole.first();
    QVERIFY(!first.menuOpen);
    QCOMPARE(first.pointer, Qt::WaitCursor);
    if (busyText) {
        QVERIFY(first.statusShown);
        QCOMPARE(first.status, shell::busyText);
    }
    // The step did its work.
    if (item == QLatin1String("Bitmap") || item == QLatin1String("Defaut"))
        QVERIFY(w->Text1->text().startsWith(QStringLiteral("Fichier sauvegardé: ")));
    else if (item != QLatin1String("colori"))
        QVERIFY(w->Text1->text() != shell::failureText);
    if (operations::WaveWindow* waves = fixture::operations(*w).wave.window.data()) waves->close();
    QTest::qWait(20);
    QVERIFY(ticked);
}

void TestBusySteps::closedPanelLeavesTheScreen_data() {
    QTest::addColumn<QString>("panel");
    QTest::newRow("colourising, Confirmer") << "Frame4";
    QTest::newRow("merging, Confirmer") << "Frame6";
}

void TestBusySteps::closedPanelLeavesTheScreen() {
    QFETCH(QString, panel);
    Window w(fixture::screen(1024, 768));
    const QColor red(200, 0, 0);
    showWithPicture(w, solid(900, 620, red));
    QPushButton* confirm = nullptr;
    if (panel == QLatin1String("Frame4")) {
        driver::choose(w->menus.colori);
        confirm = fixture::compose(*w).colourPanel.Command2;
    } else {
        driver::choose(w->menus.fusion);
        const QString second = w.appDir.filePath(QStringLiteral("second.bmp"));
        QVERIFY(solid(200, 150, QColor(0, 0, 200)).save(second, "BMP"));
        (*w).fileDialog.script = [second](const QString&, const QString&) { return second; };
        QTest::mouseClick(fixture::compose(*w).mergePanel.Command3, Qt::LeftButton);
        confirm = fixture::compose(*w).mergePanel.Command5;
    }
    auto* frame = w->findChild<shell::PanelFrame*>(panel);
    QVERIFY(frame->isVisible());
    QTest::qWait(20);
    // Both panels are painted in this colour around their controls, which the red picture under
    // them does not have.
    const QColor panelColour(128, 255, 255);
    const QRect area(frame->mapTo(w.form, QPoint(0, 0)), frame->size());
    QVERIFY(pixelsOf(onScreen(*w), area, panelColour) > 1000);

    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(frame->isHidden());
    // Before any event is handled: the screen already shows the window without the panel.
    QCOMPARE(pixelsOf(onScreen(*w), area, panelColour), 0);
}

void TestBusySteps::waitPointerGoesWhenNothingElseEndsIt() {
    // Copying to the special clipboard writes no status text: the pointer it had comes back.
    Window w(fixture::screen(1024, 768));
    showWithPicture(w, fixture::pattern(300, 200, 2));
    w->setCursor(Qt::UpArrowCursor);
    PaintWatch watch(*w);
    chooseAsUser(*w, w->menus.copier);
    QVERIFY(!watch.whole.isEmpty());
    QCOMPARE(watch.whole.first().pointer, Qt::WaitCursor);
    QCOMPARE(w->cursor().shape(), Qt::UpArrowCursor);
    QVERIFY(QFile::exists(platform::tempFile(QStringLiteral("prespap.bmp"))));
}

QTEST_MAIN(TestBusySteps)
#include "tst_busy_steps.moc"
