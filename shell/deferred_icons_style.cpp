#include "deferred_icons_style.h"

#include "platform/deferred_icon.h"

#include <QPointer>
#include <QWidget>

namespace shell {

QIcon DeferredIconsStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                       const QWidget* widget) const {
    if (option) return QProxyStyle::standardIcon(icon, option, widget);
    // Both may be gone by the time the icon shows: the icon is then made without them.
    const QPointer<QStyle> beneath = baseStyle();
    const QPointer<QWidget> asking = const_cast<QWidget*>(widget);
    return platform::DeferredIcon([beneath, asking, icon] {
        return beneath ? beneath->standardIcon(icon, nullptr, asking.data()) : QIcon();
    });
}

} // namespace shell
