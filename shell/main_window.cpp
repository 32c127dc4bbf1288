/*
 * Builds the main window: a canvas holding the status line and the image view, a hidden picture
 * buffer, dialogs made on first use, and the display that joins them. Sizes are in twips, turned
 * into pixels with the layout's ratios; layOut fits the window to the screen's work area and
 * places every control again. Placing and hiding the panels, and closing, are only signalled to
 * connected handlers.
 */
#include "main_window.h"

#include "controls.h"
#include "picture_buffer.h"

#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>

namespace shell {

namespace {

using platform::sansFont;
using platform::serifFont;

// Drawn at run time, so the window needs no icon file: a rounded square with a dark-to-cyan
// gradient and a white letter.
QIcon makeWindowIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 32, 32);
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, QColor(0, 255, 255));
    p.setBrush(gradient);
    p.setPen(QColor(0, 0, 64));
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    p.setPen(Qt::white);
    p.setFont(serifFont(16, true));
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("L"));
    return QIcon(pixmap);
}

// Every placed control is a child of this canvas, so applyTwipsPerPixel finds them all, and each
// takes this font unless given its own.
QWidget* makeCanvas(QWidget* window) {
    auto* canvas = new QWidget(window);
    canvas->setObjectName(QStringLiteral("Form1Canvas"));
    canvas->setFont(serifFont(13.5));
    return canvas;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), canvas(makeCanvas(this)), Text1(new StatusLine(canvas)),
      Image1(new ImageView(QStringLiteral("Image1"), canvas)),
      Picture1(new PictureBuffer(QStringLiteral("Picture1"), this)),
      CommonDialog1(new FileDialogHolder(this)), CommonDialog2(new PrinterSetup(this)),
      status(*Text1, *this), display(layout, status, *Image1, *Picture1),
      fileDialog(*CommonDialog1) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Manipulation d'images avec divers logiciels"));
    setWindowIcon(makeWindowIcon());
    // Closing only hides the window and keeps the object, so references held into it stay valid.
    setAttribute(Qt::WA_DeleteOnClose, false);

    menus.build(menuBar());
    setCentralWidget(canvas);
    buildControls();
    // Files dropped anywhere on the window come here; the status line, an editable line, would
    // otherwise take a dropped file's name as text.
    setAcceptDrops(true);
    Text1->setAcceptDrops(false);
}

MainWindow::~MainWindow() = default;

void MainWindow::layOut(const platform::ScreenMetrics& screen) {
    layout.twipsPerPixelX = screen.twipsPerPixelX;
    layout.twipsPerPixelY = screen.twipsPerPixelY;
    layout.devicePixelRatio = screen.devicePixelRatio;
    // Runs after the ratios are set, so each control is placed again with them before the window
    // is moved and sized.
    applyTwipsPerPixel();
    const QRectF workArea = screen.workArea();
    layout.heightTwips = float(workArea.height());
    layout.widthTwips = float(workArea.width());
    const platform::Twips t = twips();
    move(t.toPixelsX(workArea.left()), t.toPixelsY(workArea.top()));
    resize(t.toPixelsX(layout.widthTwips), t.toPixelsY(layout.heightTwips));

    // Centred with 500 twips on each side: a 28800-twip work area gives a 27800-twip line at left
    // 500, 288 twips high (19.2 pixels at 15 twips per pixel).
    const float statusWidth = layout.widthTwips - 1000;
    placeTwips(Text1, (layout.widthTwips - statusWidth) / 2, 60, statusWidth, 288);
    Text1->hide();

    placePanels();
    hidePanels();
}

void MainWindow::placeTwips(QWidget* control, double left, double top, double width,
                            double height) {
    platform::placeInTwips(*control, twips(), left, top, width, height);
}

void MainWindow::applyTwipsPerPixel() {
    // findChildren searches the whole tree below the canvas, so controls inside panel frames are
    // placed again too.
    const auto controls = canvas->findChildren<QWidget*>();
    for (QWidget* control : controls)
        platform::placeAgainInTwips(*control, twips());
}

void MainWindow::hidePanels() {
    emit hidingPanels();
}

void MainWindow::placePanels() {
    emit placingPanels();
}

// Listeners run before the close is accepted, while the window still stands.
void MainWindow::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

void MainWindow::buildControls() {
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Text1->setFont(sansFont(8.25));
    Text1->setFrame(true);
    // Placed off the canvas until layOut centres it at the top.
    placeTwips(Text1, -3840, -360, 6612, 288);

    Image1->setStretch(true);
    Image1->hide();
    placeTwips(Image1, 1080, 840, 972, 492);

    // Never on screen; it sizes itself to each picture it receives and keeps what is drawn on it.
    Picture1->background = QColor(128, 128, 128);
    Picture1->autoRedraw = true;
    Picture1->autoSize = true;
    Picture1->visible = false;
}

} // namespace shell
