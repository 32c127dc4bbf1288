// The yardstick of the start-up figures: an empty Qt Widgets main window, shown maximised as
// lumbrado's is, and nothing else.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bench_empty_window"));
    window.showMaximized();
    return application.exec();
}
