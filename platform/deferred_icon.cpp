/*
 * Builds a QIcon whose engine creates the real icon on the first query and keeps it. Painting,
 * sizes, pixmaps, name and nullness are all forwarded to that cached icon.
 */
#include "deferred_icon.h"

#include <QIconEngine>
#include <QPainter>

#include <optional>

namespace platform {

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The scale goes to QIcon's pixmap overload with a device pixel ratio, so high-density
        // screens get a pixmap of the matching density.
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    // The copy takes both the function and any icon already made. A clone taken before the first
    // query makes its own icon separately.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // made is empty until the first call here, so make runs at most once per engine, and the
    // result stays cached for the engine's lifetime.
    const QIcon& icon() {
        if (!made) made = make();
        return *made;
    }

    std::function<QIcon()> make;
    std::optional<QIcon> made;
};

} // namespace

QIcon DeferredIcon(std::function<QIcon()> make) {
    return QIcon(new DeferredIconEngine(std::move(make)));
}

} // namespace platform
