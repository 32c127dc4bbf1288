#pragma once

// The display: the working file fitted to the window, with the status text.

#include "display_cache.h"
#include "window_layout.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

namespace shell {

class ImageView;
class PictureBuffer;
class Status;

// A number as the status texts write it: one leading blank for zero and positive numbers
// (where a sign would stand), "-" for negative ones.
QString SignedNumber(qint64 number);

// The status text: openedPath, seven blanks, the height in pixels, " x", the width in pixels,
// nine blanks, the size in K, " K", "       C: " and the colour label. Pixels are the twips
// sizes divided by the picture's twips per pixel of their axis, to the nearest whole pixel.
QString StatusText(const QString& openedPath, qint32 pictureHeight, qint32 pictureWidth,
                   float twipsPerPixelX, float twipsPerPixelY, qint64 sizeK,
                   const QString& colourDepthLabel);

// The fitting rule and the centring, in twips and single precision.
struct FitInput {
    float windowWidth = 0;
    float windowHeight = 0;
    float statusBottom = 0; // status-line top + height
    qint32 pictureWidth = 0;
    qint32 pictureHeight = 0;
    qint16 halftoneShown = 0;
    qint16 zoomPanelOpen = 0;
    float displayScale = 0; // kept when the picture is not fitted
};

struct FitResult {
    bool fitted = false; // stretch mode of Image1
    float displayScale = 0;
    float viewWidth = 0;
    float viewHeight = 0;
    float viewLeft = 0;
    float viewTop = 0;
};

FitResult FitView(const FitInput& in);

// What the status text names besides the picture's size.
struct DisplayLabels {
    QString openedPath;         // heads the status text
    QString colourDepthLabel;   // ends it
    bool halftoneShown = false; // a halftone result is shown at its own size
};

// The picture on the screen: the view Image1, fitted to the window when it is too big, the
// hidden full-size buffer Picture1, which always holds the picture the working file held at the
// last refresh (nothing else draws on it), and the status text that describes them.
class Display {
public:
    Display(const WindowLayout& layout, Status& status, ImageView& view, PictureBuffer& buffer);

    // RefreshDisplay: loads the working file into Picture1 and Image1, writes the status text
    // (dark blue), fits and centres the view, shows it and sets the arrow pointer. Any failure
    // ends it silently at that step. The file is read once per change: an unchanged file (same
    // size, nanosecond mtime, inode, and settled when read) reuses the pixels already read.
    void refresh(const QString& workingPath, const DisplayLabels& labels);

    // The picture the window has just written to the working file, so that the refresh that
    // follows shows it without reading the file back (the file holds exactly these pixels). Only
    // that refresh trusts it: later ones go by the file's stamp as usual.
    void adoptWritten(const QString& workingPath, const QImage& picture);

    // Forgets the pixels read last: the next refresh reads and scales the working file again
    // (what the benchmarks measure as a full refresh).
    void forgetPicture() { cache.clear(); }

    // A picture is shown: Image1 is not hidden, from the first display of a document until the
    // next reset.
    bool pictureShown() const;

    // For a new document: the view hidden and laid over the window again, the scale back to 1,
    // fitting on again.
    void reset();

    // From now until the next reset, pictures are shown at their own size, however large (the
    // zoom and resample panels ask for it).
    void keepActualSize();
    bool actualSizeKept() const { return fittingOff; }

    // Picture size / shown size: 1 for a new document, changed only when a picture is fitted.
    float scale() const { return displayScale; }

    // Picture1's picture: the working file's at the last refresh, at full size.
    const QImage& currentPicture() const;
    // The picture the view shows, at full size (what a copy of the view saves).
    const QImage& viewPicture() const;
    // The view cleared and hidden; the working file and the document stay.
    void clearView();

    // The picture's outer size in twips at the last refresh (Picture1's).
    qint32 pictureWidthTwips() const { return pictureWidth; }
    qint32 pictureHeightTwips() const { return pictureHeight; }

    const WindowLayout& layout() const { return windowLayout; }
    ImageView& view() { return Image1; }

private:
    bool workingPicture(const QString& workingPath, const platform::FileStamp& stamp,
                        QImage& picture);

    const WindowLayout& windowLayout;
    Status& status;
    ImageView& Image1;
    PictureBuffer& Picture1;
    DisplayCache cache;     // what the working file held when last read
    float displayScale = 0; // 1 from the first document on
    bool fittingOff = false;
    qint32 pictureHeight = 0;
    qint32 pictureWidth = 0;
};

} // namespace shell
