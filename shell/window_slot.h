#pragma once

// A subsystem's own memory for one window that has no place in the state record (the mark a
// clipboard watch started from, say): kept as a named child object of the window, so that it
// lives and dies with the window and a fresh window starts with a fresh value.

#include <QObject>
#include <QString>

namespace shell {

namespace detail {
template <typename T> class SlotHolder : public QObject {
public:
    SlotHolder(QObject* owner, const QString& name) : QObject(owner) { setObjectName(name); }
    T value{};
};
} // namespace detail

// The window's value under that name, made (value-initialised) on first use.
template <typename T> T& WindowSlot(QObject& window, const QString& name) {
    for (QObject* child : window.children())
        if (child->objectName() == name)
            if (auto* holder = dynamic_cast<detail::SlotHolder<T>*>(child)) return holder->value;
    return (new detail::SlotHolder<T>(&window, name))->value;
}

} // namespace shell
