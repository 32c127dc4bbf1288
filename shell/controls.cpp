/*
 * Small widgets and factories for the shell's window. StatusLine is a line edit that reports left
 * clicks and carries a failure reason in its tooltip; the reason is cleared whenever the text
 * changes. ImageView paints a picture either stretched or at one device pixel per picture pixel,
 * and passes its mouse events on as signals. PanelFrame is a styled group box that reports clicks
 * and double clicks on its own surface. The factories make named sliders and buttons, and the two
 * holders create their file dialog and printer on first use.
 */
#include "controls.h"

#include "platform/twips.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>

namespace shell {

StatusLine::StatusLine(QWidget* parent) : QLineEdit(parent) {
    // Any change of text clears the reason, so setFailureReason must be called after setText, not
    // before.
    connect(this, &QLineEdit::textChanged, this, [this] { setFailureReason(QString()); });
}

void StatusLine::setFailureReason(const QString& why) {
    reason = why;
    // A path may hold what the tooltip would take for markup: such a reason is shown escaped.
    setToolTip(Qt::mightBeRichText(why) ? QStringLiteral("<p style='white-space:pre'>") +
                                              why.toHtmlEscaped() + QStringLiteral("</p>")
                                        : why);
}

void StatusLine::setText(const QString& text) {
    QLineEdit::setText(text);
    // Putting the cursor at 0 scrolls a long text, such as a path, back to its beginning.
    setCursorPosition(0);
}

void StatusLine::setTextColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

QColor StatusLine::textColour() const {
    return palette().color(QPalette::Text);
}

void StatusLine::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    leftPressed = event->button() == Qt::LeftButton;
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // A release outside the line edit cancels the click, so dragging away from it does not count
    // as one.
    const bool click = leftPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftPressed = false;
    if (click) emit clicked();
}

ImageView::ImageView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setAccessibleName(name);
}

void ImageView::setImage(const QImage& image) {
    // The same image serves as both the shown and the full-size picture.
    setImage(image, image);
}

void ImageView::setImage(const QImage& shown, const QImage& fullSize) {
    picture = shown;
    full = fullSize;
    update();
}

void ImageView::setStretch(bool on) {
    stretched = on;
    update();
}

void ImageView::setBackground(const QColor& colour) {
    backgroundColour = colour;
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With the default, invalid colour, nothing is painted beneath the picture.
    if (backgroundColour.isValid()) painter.fillRect(rect(), backgroundColour);
    if (picture.isNull()) return;
    // For example, at ratio 2, an unstretched 200x100 picture is drawn into a 100x50 logical
    // rectangle.
    const qreal ratio = devicePixelRatioF();
    if (stretched && platform::coveringSize(picture.size(), ratio) != size()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture);
    } else {
        // Its own size in pixels is its size in device pixels over the ratio, so that the
        // platform's scaling brings it back to one device pixel per picture pixel, unresampled.
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture.size()) / ratio), picture,
                          QRectF(picture.rect()));
    }
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    // Press and release carry the single button that changed. Move carries every button held down.
    emit mousePressed(event->button(), event->position());
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->position());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), event->position());
}

PanelFrame::PanelFrame(const QString& name, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(name);
}

void PanelFrame::setLook(const QColor& background, const QColor& caption, const QFont& font) {
    setFont(font);
    // The #name selector limits these rules to the widget with this frame's object name, and the
    // background, caption colour and name are filled in by arg.
    setStyleSheet(QStringLiteral("QGroupBox#%1 { background-color: %2; color: %3;"
                                 " border: 1px solid rgb(64,64,64); margin-top: 0px;"
                                 " padding-top: 0px; }"
                                 "QGroupBox#%1::title { subcontrol-origin: padding;"
                                 " subcontrol-position: top left; left: 6px; top: 2px; }")
                      .arg(objectName(), background.name(), caption.name()));
}

// A press that a control inside the frame ignored (a label does) reaches the frame too; only
// one on the frame's own surface counts.
bool PanelFrame::onSurface(const QMouseEvent* event) const {
    const QPoint at = event->position().toPoint();
    // childAt returns null when no child lies under the point.
    return rect().contains(at) && childAt(at) == nullptr;
}

void PanelFrame::mousePressEvent(QMouseEvent* event) {
    QGroupBox::mousePressEvent(event);
    // Only a left press on the frame's own surface starts a click.
    leftPressed = event->button() == Qt::LeftButton && onSurface(event);
}

void PanelFrame::mouseReleaseEvent(QMouseEvent* event) {
    QGroupBox::mouseReleaseEvent(event);
    const bool click = leftPressed && event->button() == Qt::LeftButton && onSurface(event);
    leftPressed = false;
    if (click) emit clicked();
}

// The second press of a double click: the double click, and no second click at its release.
void PanelFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    // Clearing the flag here keeps the release that follows from also emitting clicked.
    leftPressed = false;
    if (event->button() == Qt::LeftButton && onSurface(event)) emit doubleClicked();
}

QSlider* MakeSlider(const QString& name, Qt::Orientation orientation, int minimum, int maximum,
                    QWidget* parent) {
    auto* slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setAccessibleName(name);
    slider->setRange(minimum, maximum);
    // Arrow keys move the slider by 1 and Page Up or Page Down by 5.
    slider->setSingleStep(1);
    slider->setPageStep(5);
    return slider;
}

QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

void FillBackground(QWidget& widget, const QColor& colour) {
    // Without autoFillBackground, the Window colour set in the palette would not be painted.
    widget.setAutoFillBackground(true);
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

// The window is the QObject parent, so the holder is deleted with the window.
FileDialogHolder::FileDialogHolder(QWidget* window) : QObject(window), window(window) {
    setObjectName(QStringLiteral("CommonDialog1"));
}

QFileDialog& FileDialogHolder::dialog() {
    // The dialog is created on the first call and reused afterwards, so state such as its current
    // folder carries over between uses.
    if (!theDialog) {
        theDialog = new QFileDialog(window);
        theDialog->setObjectName(QStringLiteral("CommonDialog1"));
    }
    return *theDialog;
}

PrinterSetup::PrinterSetup(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("CommonDialog2"));
}

// The destructor is defaulted here, where QPrinter's definition is included, so the unique_ptr can
// delete it.
PrinterSetup::~PrinterSetup() = default;

QPrinter& PrinterSetup::printer() {
    // The printer is created only when it is first asked for, and the holder owns it.
    if (!thePrinter) thePrinter = std::make_unique<QPrinter>();
    return *thePrinter;
}

} // namespace shell
