#pragma once

// Form1, the main window of lumbrado: its controls under their names, its menu bar, its timers
// and its state record. The window only builds and holds them; the handlers live with their
// subsystems (shell/ status and display, document/ working file, operations/, output/,
// compose/, launcher/) and are wired by the application.
//
// Sliders: every position a user gives applies, whichever way it comes (mouse, keys, wheel, the
// accessibility layer); the program's own settings stay silent because it makes them under a
// QSignalBlocker (HidePanels does).

#include "display_cache.h"
#include "main_window_state.h"
#include "menu_bar.h"
#include "program_values.h"

#include "platform/twips.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class QFileDialog;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace shell {

class ImageView;
class PanelFrame;
class PictureBuffer;
class PrinterSetup;
class StatusLine;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(ProgramValues& program, QWidget* parent = nullptr);
    ~Form1() override;

    MainWindowState state;
    ProgramValues& program;

    // The window's outer size in twips, which start-up makes the screen's work area. Positions of
    // the controls are twips inside the client area (below the menu bar).
    float windowWidthTwips = 0;
    float windowHeightTwips = 0;

    MenuBar menus;

    QWidget* canvas = nullptr; // the client area the controls are placed on
    StatusLine* Text1 = nullptr;
    ImageView* Image1 = nullptr;
    PictureBuffer* Picture1 = nullptr;
    PictureBuffer* Picture2 = nullptr;
    PictureBuffer* Picture5 = nullptr;
    ImageView* Image3 = nullptr;

    PanelFrame* Frame1 = nullptr; // brightness
    QSlider* Slider1 = nullptr;
    PanelFrame* Frame2 = nullptr; // colour count
    QSlider* Slider2 = nullptr;
    PanelFrame* Frame3 = nullptr; // zoom and resample
    QSlider* Slider7 = nullptr;
    QSlider* Slider3 = nullptr;
    PanelFrame* Frame4 = nullptr; // colourising
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* Slider4 = nullptr;
    QSlider* Slider5 = nullptr;
    QSlider* Slider6 = nullptr;
    PanelFrame* Frame5 = nullptr;
    std::array<QRadioButton*, 13> Option{}; // Option[1..12]
    ImageView* Picture3 = nullptr;
    ImageView* Image2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    PanelFrame* Frame6 = nullptr; // merging
    PanelFrame* Frame7 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Label4 = nullptr;
    ImageView* Picture4 = nullptr;

    QFileDialog* CommonDialog1 = nullptr;
    PrinterSetup* CommonDialog2 = nullptr;
    QTimer* Timer1 = nullptr; // display refresher
    QTimer* Timer2 = nullptr; // clipboard catcher
    QTimer* Timer3 = nullptr; // converter watch

    // The other windows of the program (print progress, wave deformation) that shut-down closes.
    QList<QPointer<QWidget>> companionWindows;

    // RefreshDisplay's memory of the working file (shell/display.cpp).
    DisplayCache displayCache;

    // The window's twips per pixel (15 until start-up has read the screen's).
    platform::Twips twips() const;
    // Places a control by its twips geometry, converted with the window's twips per pixel.
    void placeTwips(QWidget* control, double left, double top, double width, double height);
    // Places every control again from its twips geometry, after the twips per pixel changed.
    void applyTwipsPerPixel();

signals:
    // The window is closing: shut-down runs on it.
    void closing();
    // A local file was dropped on the window (the first of several): the document opens it.
    // Emitted once the drop has ended.
    void fileDropped(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    // A drag of a local file is taken as a copy; anything else is refused (shell/file_drop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildPanels();
};

} // namespace shell
