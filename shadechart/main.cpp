// Quelbrin: the shade-chart generator. Takes no arguments; ends when its last window closes.
#include "form1.h"
#include "quelbrin_values.h"

#include "imaging/dib.h"
#include "platform/app_identity.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::SetApplicationIdentity(QStringLiteral("org.lumbrado.quelbrin"));
    QApplication::setApplicationName(QStringLiteral("quelbrin"));
    QApplication::setQuitOnLastWindowClosed(true);

    shadechart::QuelbrinValues values;
    values.twips = platform::Twips::fromScreen(QGuiApplication::primaryScreen());
    shadechart::Form1 form(values);
    form.show();
    const int status = app.exec();
    // The chart bitmap is written like every picture of the image library: complete at once,
    // on the disk once this returns.
    imaging::FlushPendingWrites();
    return status;
}
