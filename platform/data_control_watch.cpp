#include "data_control_watch.h"

#include "temp_folder.h"

#include <QFile>
#include <QStandardPaths>

#include <utility>

namespace platform {

namespace {

QString wlPaste() {
    return QStandardPaths::findExecutable(QStringLiteral("wl-paste"));
}

// Whether the clipboard offers a picture now, asked through the protocol itself.
bool pictureOnOffer(const QString& program) {
    QProcess ask;
    ask.start(program, {QStringLiteral("--list-types")});
    if (!ask.waitForFinished(3000) || ask.exitStatus() != QProcess::NormalExit ||
        ask.exitCode() != 0)
        return false;
    return ask.readAllStandardOutput().contains("image/");
}

} // namespace

bool InWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

DataControlWatch::DataControlWatch(QObject* parent) : QObject(parent) {
    connect(&helper, &QProcess::readyReadStandardOutput, this, &DataControlWatch::readLines);
    connect(&helper, &QProcess::finished, this, &DataControlWatch::helperEnded);
    connect(&helper, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) helperEnded();
    });
}

DataControlWatch::~DataControlWatch() {
    stop();
}

bool DataControlWatch::start() {
    stop();
    helperFailed = false;
    if (!InWaylandSession()) return false;
    const QString program = wlPaste();
    if (program.isEmpty() || !ensureTempFolder()) return false;
    deliveryPath = tempFile(QStringLiteral("wayland-clipboard.img"));
    QFile::remove(deliveryPath);
    // wl-paste runs the command at once for a picture already there, then once per new one.
    skipFirst = pictureOnOffer(program);
    // Only pictures ("--type image": any image type the owner offers, texts are skipped). The
    // shell writes each one whole beside the delivery file and renames it over, then says so on
    // a line of its own; the path reaches it as an argument, never as part of the command.
    stopping = false;
    helper.start(program, {QStringLiteral("--type"), QStringLiteral("image"),
                           QStringLiteral("--watch"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("cat > \"$0.part\" && mv -f \"$0.part\" \"$0\" && echo"),
                           deliveryPath});
    return true;
}

void DataControlWatch::stop() {
    if (helper.state() == QProcess::NotRunning) return;
    stopping = true;
    helper.kill();
    helper.waitForFinished(1000);
    stopping = false;
}

void DataControlWatch::readLines() {
    while (helper.canReadLine()) {
        helper.readLine();
        if (std::exchange(skipFirst, false)) continue;
        const QImage picture(deliveryPath);
        QFile::remove(deliveryPath);
        if (!picture.isNull()) emit pictureDelivered(picture);
    }
}

void DataControlWatch::helperEnded() {
    if (!stopping) helperFailed = true;
}

} // namespace platform
