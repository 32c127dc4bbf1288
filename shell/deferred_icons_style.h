#pragma once

// The desktop's widget style with its standard icons made when first shown: the menu bar's
// button for the items that do not fit, made with every window, cost a start the decoding of its
// pictures and the loading of every image format plug-in of Qt, some 10 ms, while it shows only
// on a window too narrow for its menus.

#include <QProxyStyle>

namespace shell {

class DeferredIconsStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style the application would have had (its -style option included) beneath.
    DeferredIconsStyle() = default;

    // A standard icon asked without a style option is made by the style beneath when it is
    // first shown; one asked with an option, which may not outlive the call, at once.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace shell
