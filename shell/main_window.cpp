#include "main_window.h"

#include "controls.h"
#include "picture_buffer.h"

#include "platform/fonts.h"
#include "platform/twips_placement.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace shell {

namespace {

using platform::sansFont;
using platform::serifFont;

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

QSlider* makeSlider(const QString& name, Qt::Orientation orientation, int minimum, int maximum,
                    QWidget* parent) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setAccessibleName(name);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    return slider;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QTimer* makeTimer(const QString& name, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(500);
    return timer;
}

void colourLabel(QLabel* label, const QColor& background) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
}

} // namespace

Form1::Form1(ProgramValues& programValues, QWidget* parent)
    : QMainWindow(parent), program(programValues) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Manipulation d'images avec divers logiciels"));
    setWindowIcon(makeWindowIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);

    menus.build(menuBar());
    buildControls();
    buildPanels();
    // Files dropped anywhere on the window come here; the status line, an editable line, would
    // otherwise take a dropped file's name as text.
    setAcceptDrops(true);
    Text1->setAcceptDrops(false);
}

Form1::~Form1() = default;

platform::Twips Form1::twips() const {
    platform::Twips t;
    if (state.twipsPerPixelX > 0) t.perPixelX = state.twipsPerPixelX;
    if (state.twipsPerPixelY > 0) t.perPixelY = state.twipsPerPixelY;
    return t;
}

void Form1::placeTwips(QWidget* control, double left, double top, double width, double height) {
    platform::placeInTwips(*control, twips(), left, top, width, height);
}

void Form1::applyTwipsPerPixel() {
    const auto controls = canvas->findChildren<QWidget*>();
    for (QWidget* control : controls)
        platform::placeAgainInTwips(*control, twips());
}

void Form1::closeEvent(QCloseEvent* event) {
    emit closing();
    event->accept();
}

void Form1::buildControls() {
    canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("Form1Canvas"));
    canvas->setFont(serifFont(13.5));
    setCentralWidget(canvas);

    Text1 = new StatusLine(canvas);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Text1"));
    Text1->setFont(sansFont(8.25));
    Text1->setFrame(true);
    placeTwips(Text1, -3840, -360, 6612, 288);

    Image1 = new ImageView(QStringLiteral("Image1"), canvas);
    Image1->setStretch(true);
    Image1->hide();
    placeTwips(Image1, 1080, 840, 972, 492);

    Picture1 = new PictureBuffer(QStringLiteral("Picture1"), this);
    Picture1->background = QColor(128, 128, 128);
    Picture1->autoRedraw = true;
    Picture2 = new PictureBuffer(QStringLiteral("Picture2"), this);
    Picture2->autoSize = true;
    Picture5 = new PictureBuffer(QStringLiteral("Picture5"), this);
    Picture5->background = QColor(0, 0, 0);
    Picture5->autoRedraw = true;
    Picture5->visible = false;

    Image3 = new ImageView(QStringLiteral("Image3"), canvas);
    Image3->hide();
    placeTwips(Image3, 8520, 240, 735, 735);

    CommonDialog1 = new QFileDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));
    CommonDialog2 = new PrinterSetup(this);

    Timer1 = makeTimer(QStringLiteral("Timer1"), this);
    Timer2 = makeTimer(QStringLiteral("Timer2"), this);
    Timer3 = makeTimer(QStringLiteral("Timer3"), this);
}

void Form1::buildPanels() {
    const QColor darkBlue(0, 0, 128);
    const QColor blue(0, 0, 255);

    Frame1 = new PanelFrame(QStringLiteral("Frame1"), QStringLiteral("Ajustement de la Luminosité"),
                            canvas);
    Frame1->setLook(QColor(0, 255, 0), darkBlue, serifFont(13.5, true));
    placeTwips(Frame1, 1200, 2040, 5055, 975);
    Slider1 = makeSlider(QStringLiteral("Slider1"), Qt::Horizontal, 0, 200, Frame1);
    placeTwips(Slider1, 120, 360, 4815, 495);

    Frame2 =
        new PanelFrame(QStringLiteral("Frame2"), QStringLiteral("De 2 à 256 couleurs"), canvas);
    Frame2->setLook(QColor(255, 255, 0), darkBlue, serifFont(13.5, true));
    placeTwips(Frame2, 1560, 4560, 5055, 975);
    Slider2 = makeSlider(QStringLiteral("Slider2"), Qt::Horizontal, 2, 256, Frame2);
    placeTwips(Slider2, 120, 360, 4815, 495);

    Frame3 = new PanelFrame(QStringLiteral("Frame3"), QStringLiteral("Zoom (10% à 200%)"), canvas);
    Frame3->setLook(QColor(0, 255, 255), darkBlue, serifFont(13.5, true));
    placeTwips(Frame3, 2880, 480, 5055, 975);
    Slider7 = makeSlider(QStringLiteral("Slider7"), Qt::Horizontal, 10, 200, Frame3);
    placeTwips(Slider7, 120, 360, 4815, 495);
    Slider3 = makeSlider(QStringLiteral("Slider3"), Qt::Horizontal, 10, 200, Frame3);
    placeTwips(Slider3, 120, 360, 4815, 495);

    // The colourising panel.
    Frame4 = new PanelFrame(QStringLiteral("Frame4"), QStringLiteral("Couleur"), canvas);
    Frame4->setLook(QColor(128, 255, 255), blue, serifFont(13.5, true));
    placeTwips(Frame4, 840, 2280, 4695, 5175);
    const struct {
        QLabel** label;
        const char* name;
        const char* caption;
        QColor colour;
        int left;
    } labels[] = {{&Label1, "Label1", " R", QColor(255, 0, 0), 120},
                  {&Label2, "Label2", " V", QColor(0, 192, 0), 600},
                  {&Label3, "Label3", " B", QColor(0, 0, 192), 1080}};
    for (const auto& l : labels) {
        *l.label = new QLabel(QString::fromLatin1(l.caption), Frame4);
        (*l.label)->setObjectName(QString::fromLatin1(l.name));
        (*l.label)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        colourLabel(*l.label, l.colour);
        placeTwips(*l.label, l.left, 360, 495, 3855);
    }
    Slider4 = makeSlider(QStringLiteral("Slider4"), Qt::Vertical, 0, 255, Frame4);
    placeTwips(Slider4, 120, 720, 390, 3495);
    Slider5 = makeSlider(QStringLiteral("Slider5"), Qt::Vertical, 0, 255, Frame4);
    placeTwips(Slider5, 600, 720, 390, 3495);
    Slider6 = makeSlider(QStringLiteral("Slider6"), Qt::Vertical, 0, 255, Frame4);
    placeTwips(Slider6, 1080, 720, 390, 3495);

    const QString operatorCaptions[6] = {
        QStringLiteral("Positif ou Négatif"),           QStringLiteral("Positif et Positif"),
        QStringLiteral("Négatif (Positif ou Positif)"), QStringLiteral("Négatif et Positif"),
        QStringLiteral("Positif et/ou Positif"),        QStringLiteral("Positif ou Positif")};
    const QString optionLook =
        QStringLiteral("QRadioButton { background-color: rgb(255,255,128); color: rgb(255,0,0); }");

    Frame5 =
        new PanelFrame(QStringLiteral("Frame5"), QStringLiteral("Opérateurs booléens"), Frame4);
    Frame5->setLook(QColor(128, 128, 255), QColor(64, 0, 0), serifFont(13.5, true));
    placeTwips(Frame5, 1680, 360, 2895, 2655);
    for (int i = 1; i <= 6; ++i) {
        Option[i] = new QRadioButton(operatorCaptions[i - 1], Frame5);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        Option[i]->setStyleSheet(optionLook);
        Option[i]->setFont(serifFont(i == 3 ? 8.25 : 9.75, i == 3));
        placeTwips(Option[i], 120, 360 * i, 2655, i == 6 ? 375 : 315);
    }
    Picture3 = new ImageView(QStringLiteral("Picture3"), Frame4);
    Picture3->setBackground(Qt::white);
    // The sample is drawn at the box's size in pixels.
    platform::placeSizedInTwips(*Picture3, twips(), QRectF(1680, 3120, 2895, 1935));
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Annuler"), Frame4);
    placeTwips(Command1, 120, 4320, 1455, 315);
    Command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("Confirmer"), Frame4);
    placeTwips(Command2, 120, 4680, 1455, 375);
    Image2 = new ImageView(QStringLiteral("Image2"), Frame4);
    Image2->hide();

    // The merging panel.
    Frame6 =
        new PanelFrame(QStringLiteral("Frame6"), QStringLiteral("Fusion de deux images"), canvas);
    Frame6->setLook(QColor(128, 255, 255), blue, serifFont(13.5, true));
    placeTwips(Frame6, 4080, 1800, 5775, 3735);
    Frame7 =
        new PanelFrame(QStringLiteral("Frame7"), QStringLiteral("Opérateurs booléens"), Frame6);
    Frame7->setLook(QColor(128, 128, 255), QColor(64, 0, 0), serifFont(13.5, true));
    placeTwips(Frame7, 120, 360, 2655, 3255);
    for (int i = 7; i <= 12; ++i) {
        Option[i] = new QRadioButton(operatorCaptions[i - 7], Frame7);
        Option[i]->setObjectName(QStringLiteral("Option%1").arg(i));
        Option[i]->setStyleSheet(optionLook);
        if (i == 9)
            Option[i]->setFont(serifFont(8.25, true));
        else if (i == 11)
            Option[i]->setFont(serifFont(9.75, true));
        else
            Option[i]->setFont(serifFont(9.75));
        placeTwips(Option[i], 120, 360 + 480 * (i - 7), 2415, 375);
    }
    Command3 =
        makeButton(QStringLiteral("Command3"), QStringLiteral("Charger la seconde image"), Frame6);
    Command3->setFont(serifFont(9.75, true));
    placeTwips(Command3, 2880, 360, 2775, 375);
    Command4 = makeButton(QStringLiteral("Command4"), QStringLiteral("Annuler"), Frame6);
    placeTwips(Command4, 2880, 840, 2775, 375);
    Command5 = makeButton(QStringLiteral("Command5"), QStringLiteral("Confirmer"), Frame6);
    placeTwips(Command5, 2880, 1320, 2775, 375);
    Label4 = new QLabel(Frame6);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAccessibleName(QStringLiteral("Label4"));
    colourLabel(Label4, QColor(128, 255, 255));
    placeTwips(Label4, 2880, 1800, 2775, 1815);
    Picture4 = new ImageView(QStringLiteral("Picture4"), Frame6);
    placeTwips(Picture4, 2880, 1800, 2775, 1815);
}

} // namespace shell
