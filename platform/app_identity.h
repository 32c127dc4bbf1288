#pragma once

// The identity a desktop shows for a program: the desktop entry its windows belong to (the
// Wayland app id, which a compositor matches with the launcher) and the icon of its windows.

#include <QIcon>
#include <QString>

namespace platform {

// Makes desktopId (a desktop entry's name without ".desktop", also the name of its icon) the
// program's desktop entry. Call it right after the QApplication is made, before any window is.
void SetDesktopEntry(const QString& desktopId);

// Gives every window without an icon of its own the icon named desktopId: the icon theme's when
// one is installed, so that a theme can restyle it, else the copy built into the program (a
// program run from its build folder), looked up when a window first shows it. A window made
// before the call is made without it: a program whose main window has an icon of its own calls
// it once that window is made, which then never looks the program's icon up.
void SetProgramIcon(const QString& desktopId);

// Both, right after the QApplication is made: for a program whose windows show its icon.
void SetApplicationIdentity(const QString& desktopId);

// The icon built into the program for desktopId, one picture per size kept (16 to 256 pixels);
// a null icon for an id the program has no icon for.
QIcon BuiltInIcon(const QString& desktopId);

} // namespace platform
