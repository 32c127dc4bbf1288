#pragma once

// The window's own kinds of control: those that need an event the standard widgets do not
// report (a click on a text box or a frame) or a picture view that never scales on its own.

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include <memory>

class QFileDialog;
class QPrinter;
class QPushButton;
class QSlider;

namespace shell {

// Text1: the one-line status line. A click on it (a left-button press and release on the line)
// restarts the periodic refresh. Its tooltip gives the reason behind the failure it reports.
class StatusLine : public QLineEdit {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);
    // The reason behind the failure the line shows now, as its tooltip (none when empty). Any
    // other text takes it away.
    void setFailureReason(const QString& reason);
    QString failureReason() const { return reason; }
    // Sets the text and shows its beginning: a status text longer than the line starts with the
    // path, which is what the user must see. (Hides QLineEdit::setText, which shows the end.)
    void setText(const QString& text);
    void setTextColour(const QColor& colour);
    QColor textColour() const;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool leftPressed = false;
    QString reason;
};

// An image view (Image1) or picture box (Picture3, Picture4). It shows its picture at its
// top-left corner one picture pixel per device pixel, whatever the desktop's scale (dot for dot:
// at 200 % a 300 x 200 picture covers 150 x 100 pixels); with stretch on, a picture that does not
// cover the view so is drawn over its whole area. The display scales pictures once when they are
// set, not on every paint, and the view keeps the full-size picture it was given too: that is "the
// view's picture" a command saves, never the scaled copy. Mouse positions are the event's own,
// fractions of a pixel included (a desktop scaled by 1.5 gives them).
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(const QString& name, QWidget* parent = nullptr);
    // Shows the picture as it is (it is its own full-size picture).
    void setImage(const QImage& image);
    // Shows `shown`, a copy of `full` scaled for the view.
    void setImage(const QImage& shown, const QImage& full);
    // The picture as shown, scaled when the display fitted it.
    const QImage& image() const { return picture; }
    // The full-size picture the view shows; null when it shows none.
    const QImage& fullPicture() const { return full; }
    void setStretch(bool on);
    bool stretch() const { return stretched; }
    // The colour the view fills its area with before the picture (invalid: none).
    void setBackground(const QColor& colour);
    QColor background() const { return backgroundColour; }
signals:
    void mousePressed(Qt::MouseButton button, QPointF position);
    void mouseMoved(Qt::MouseButtons buttons, QPointF position);
    void mouseReleased(Qt::MouseButton button, QPointF position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture;
    QImage full;
    bool stretched = false;
    QColor backgroundColour;
};

// A panel frame (Frame1..Frame7) that reports clicks and double clicks on itself: a left-button
// press and release on the frame's own surface. A press on a control inside it (a slider, a
// label, a button), or with another button, is no click on the frame.
class PanelFrame : public QGroupBox {
    Q_OBJECT
public:
    PanelFrame(const QString& name, const QString& caption, QWidget* parent = nullptr);
    // Background and caption colours, and the caption's font.
    void setLook(const QColor& background, const QColor& caption, const QFont& font);
signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool onSurface(const QMouseEvent* event) const;
    bool leftPressed = false;
};

// CommonDialog1: the shared file dialog of the opening and saving commands. The QFileDialog is
// made on first use, a child of the window: built with the window, it and its file-system model
// cost a start 40 to 50 ms and a scan of the program's folder.
class FileDialogHolder : public QObject {
    Q_OBJECT
public:
    explicit FileDialogHolder(QWidget* window);
    QFileDialog& dialog();

private:
    QWidget* window;
    QFileDialog* theDialog = nullptr; // owned by the window
};

// CommonDialog2: the printer set-up. The printer is made on first use, so that a window (and a
// test) that never prints never asks the print system anything.
class PrinterSetup : public QObject {
    Q_OBJECT
public:
    explicit PrinterSetup(QObject* parent = nullptr);
    ~PrinterSetup() override;
    QPrinter& printer();

private:
    std::unique_ptr<QPrinter> thePrinter;
};

// A panel's slider under its name (also its accessible name: it shows no caption), with the steps
// every slider of the program has: 1 for a small step, 5 for a large one.
QSlider* MakeSlider(const QString& name, Qt::Orientation orientation, int minimum, int maximum,
                    QWidget* parent);
// A button under its name, with its caption.
QPushButton* MakeButton(const QString& name, const QString& caption, QWidget* parent);
// The widget's background filled with the colour.
void FillBackground(QWidget& widget, const QColor& colour);

} // namespace shell
