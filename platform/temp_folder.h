#pragma once

#include <QString>

namespace platform {

// The private folder that holds the temporary files of both programs: the palette and the chart
// of Quelbrin, and the files of the first main window (see WindowFolder).
// It is $LUMBRADO_TEMP when set, else $XDG_CACHE_HOME/lumbrado/temp (~/.cache/lumbrado/temp).
// Never a fixed name in a shared folder: another user could plant a file or a link there.
QString tempFolder();

// Creates the folder (and its parents) with mode 0700. Returns false when it cannot be made
// or is not a folder; an existing folder is left as it is.
bool ensureTempFolder();

// tempFolder() + "/" + name.
QString tempFile(const QString& name);

// The temporary folder one running main window holds for its life, for the files it alone
// writes and deletes (the working file, the converter's picture, the special clipboard, the
// image library's report). The first window takes the usual folder, so a single window works
// exactly there; a window started while another runs takes the next free sibling: "temp-2",
// "temp-3"... A lock file in the folder, held while the window lives, tells the others it is
// taken; the lock goes with the process, so the folder of a window that crashed is free again.
class WindowFolder {
public:
    // Claims the first free folder, creating it with mode 0700. When no folder can be made or
    // locked, the usual folder without a lock (writes there then fail as they would anyway).
    WindowFolder();
    ~WindowFolder(); // the lock is released, the folder and its files stay
    WindowFolder(const WindowFolder&) = delete;
    WindowFolder& operator=(const WindowFolder&) = delete;

    const QString& path() const { return folder; }
    QString file(const QString& name) const { return folder + "/" + name; }
    bool locked() const { return lockFd >= 0; }

    // The name of the lock file in each folder.
    static QString lockName();

private:
    QString folder;
    int lockFd = -1;
};

} // namespace platform
