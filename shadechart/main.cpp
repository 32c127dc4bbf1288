// Quelbrin: the shade-chart generator. Takes no arguments; ends when its last window closes.
#include "form1.h"
#include "quelbrin_values.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quelbrin"));
    QApplication::setQuitOnLastWindowClosed(true);

    shadechart::QuelbrinValues values;
    values.twips = platform::Twips::fromScreen(QGuiApplication::primaryScreen());
    shadechart::Form1 form(values);
    form.show();
    return app.exec();
}
