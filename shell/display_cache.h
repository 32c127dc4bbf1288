#pragma once

#include "platform/file_stamp.h"

#include <QImage>

namespace shell {

// What RefreshDisplay last read from the working file, so that a refresh of an unchanged file
// (every Timer1 tick) does not decode it again. The picture is trusted only while the file's
// stamp is the same and was settled when it was read (see platform::stampIsSettled).
struct DisplayCache {
    platform::FileStamp stamp;
    bool settled = false;
    bool justWritten = false; // the picture is the one this window just wrote to the file
    QImage picture;           // as read, never drawn on (Picture1 gets a shared copy)
    QImage view;              // the picture scaled for Image1, valid for viewFor
    QSize viewFor;

    void clear() { *this = DisplayCache{}; }
};

} // namespace shell
