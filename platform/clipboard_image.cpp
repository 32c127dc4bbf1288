#include "clipboard_image.h"

#include <QByteArrayList>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>

namespace platform {

namespace {

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// The image types on offer that this program reads, PNG first (lossless and what most programs
// offer), then in the order the owner lists them. Qt's own clipboard data knows these through
// hasImage(); data this process put as bare bytes (image/png alone) and some window systems do
// not, so the types are looked at one by one too.
QStringList readableImageTypes(const QMimeData& data) {
    static const QByteArrayList readable = QImageReader::supportedMimeTypes();
    QStringList types;
    for (const QString& format : data.formats())
        if (readable.contains(format.toLatin1())) types.append(format);
    const qsizetype png = types.indexOf(QStringLiteral("image/png"));
    if (png > 0) types.move(png, 0);
    return types;
}

// Counts the changes of the clipboard from its creation on. It lives as a child of the
// application, so a change is counted even while no window asks.
class ChangeCounter : public QObject {
public:
    ChangeCounter() : QObject(QCoreApplication::instance()) {
        connect(clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) ++changes;
        });
    }
    quint64 changes = 0;
};

ChangeCounter& counter() {
    static QPointer<ChangeCounter> the;
    if (the.isNull()) the = new ChangeCounter;
    return *the;
}

} // namespace

bool ClipboardHasImage() {
    const QMimeData* data = clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) return false;
    return data->hasImage() || !readableImageTypes(*data).isEmpty();
}

QImage ClipboardImage() {
    const QMimeData* data = clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr) return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) return image;
    }
    for (const QString& type : readableImageTypes(*data)) {
        const QImage image = QImage::fromData(data->data(type));
        if (!image.isNull()) return image;
    }
    return {};
}

void PutClipboardImage(const QImage& picture) {
    clipboard()->setImage(picture, QClipboard::Clipboard);
}

void ClearClipboard() {
    // Qt clears only a clipboard this program owns; one another program holds is first taken
    // over with nothing in it, then given up.
    clipboard()->setMimeData(new QMimeData, QClipboard::Clipboard);
    clipboard()->clear(QClipboard::Clipboard);
}

void ClipboardMark::set() {
    seen = counter().changes;
}

bool ClipboardMark::changedSince() const {
    return counter().changes != seen;
}

ClipboardWatch::ClipboardWatch(const QString& name, QObject* parent)
    : QObject(parent), timer(this), background(this) {
    timer.setObjectName(name);
    timer.setInterval(500);
    connect(&timer, &QTimer::timeout, this, &ClipboardWatch::check);
    connect(&background, &DataControlWatch::pictureDelivered, this, [this](const QImage& picture) {
        if (!timer.isActive()) return;
        delivered = picture;
        check();
    });
}

void ClipboardWatch::check() {
    if (!delivered.isNull() || (mark.changedSince() && ClipboardHasImage())) emit pictureArrived();
}

QImage ClipboardWatch::picture() const {
    return delivered.isNull() ? ClipboardImage() : delivered;
}

bool ClipboardWatch::waitsForFocus() const {
    return InWaylandSession() && (!watchingInBackground || background.failed());
}

void ClipboardWatch::start() {
    delivered = QImage();
    mark.set();
    timer.start();
    watchingInBackground = background.start();
}

void ClipboardWatch::stop() {
    timer.stop();
    background.stop();
}

bool ClipboardWatch::isActive() const {
    return timer.isActive();
}

} // namespace platform
