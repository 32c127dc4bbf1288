#include "accessible_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* markProperty = "accessibleWindow";

// Asked for each class of a widget's hierarchy, the most derived first: the marked window gets
// its interface at its own class, before Qt's factory gives a plain QWidget the filler's role.
QAccessibleInterface* windowInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || !widget->isWindow() || !widget->property(markProperty).toBool() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QAccessible::Role role =
        widget->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    return new QAccessibleWidget(widget, role);
}

} // namespace

void MakeAccessibleWindow(QWidget& window) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    (void)installed;
    window.setProperty(markProperty, true);
}

} // namespace platform
