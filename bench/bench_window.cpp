#include "bench_window.h"

#include "app/start_up.h"
#include "app/wiring.h"

#include <QFile>

namespace bench {

BenchWindow::BenchWindow(const QByteArray& configuration) {
    qputenv("LUMBRADO_TEMP", folder.filePath("temp").toUtf8());
    QFile config(folder.filePath("Vistoral.ini"));
    config.open(QIODevice::WriteOnly);
    config.write(configuration);
    config.close();
    form = std::make_unique<shell::Form1>(program);
    app::WireWindow(*form);
    app::StartUpEnvironment environment;
    environment.appDir = folder.path() + "/";
    environment.configHome = folder.filePath("config");
    environment.screen.twipsPerPixelX = environment.screen.twipsPerPixelY = 15;
    environment.screen.widthTwips = 1920 * 15;
    environment.screen.heightTwips = 1080 * 15;
    app::StartUp(*form, environment);
}

} // namespace bench
