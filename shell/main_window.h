#pragma once

// The main window of lumbrado, Form1: the controls every subsystem shares (the status line Text1,
// the view Image1, the hidden full-size buffer Picture1, the shared file dialog, the printer),
// the menu bar, and the doors the subsystems reach them through (the status operations, the
// display and the shared file dialog). The panels, the timers and every subsystem's state belong to
// their own subsystems, which build them on this window and wire them (app::Workbench).

#include "display.h"
#include "menu_bar.h"
#include "open_dialog.h"
#include "status_line.h"
#include "window_layout.h"

#include "platform/twips.h"

#include <QMainWindow>
#include <QPointer>

namespace shell {

class ImageView;
class PictureBuffer;
class FileDialogHolder;
class PrinterSetup;
class StatusLine;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window's size and twips per pixel (15 until start-up has read the screen's).
    WindowLayout layout;

    MenuBar menus;

    QWidget* canvas = nullptr; // the client area the controls and panels are placed on
    StatusLine* Text1 = nullptr;
    ImageView* Image1 = nullptr;
    PictureBuffer* Picture1 = nullptr;
    FileDialogHolder* CommonDialog1 = nullptr;
    PrinterSetup* CommonDialog2 = nullptr;

    // The doors: what a command reaches instead of the window.
    Status status;
    Display display;
    OpenDialog fileDialog; // CommonDialog1 as the opening and saving commands use it

    // Start-up's layout for the screen: its twips per pixel, the window over the desktop's work
    // area (the whole screen but for the panels and bars the desktop keeps for itself, which
    // would hide the window's edges; the program shows it maximised, which keeps it there), the
    // status line centred 1000 twips narrower than the window and hidden until an operation shows
    // it, every subsystem's panels placed, then hidden (HidePanels).
    void layOut(const platform::ScreenMetrics& screen);

    platform::Twips twips() const { return layout.twips(); }
    // Places a control by its twips geometry, converted with the window's twips per pixel.
    void placeTwips(QWidget* control, double left, double top, double width, double height);
    // Places every control again from its twips geometry, after the twips per pixel changed.
    void applyTwipsPerPixel();

    // HidePanels: every subsystem hides its panels, puts its sliders back without running their
    // handlers and stops its timers (each listens to hidingPanels).
    void hidePanels();
    // Start-up, once the window has its size: every subsystem places its panels on it (each
    // listens to placingPanels).
    void placePanels();

signals:
    void hidingPanels();
    void placingPanels();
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
};

} // namespace shell
