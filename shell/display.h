#pragma once

// RefreshDisplay: shows the working file fitted to the window, with the status text.

#include <QImage>
#include <QString>
#include <QtGlobal>

namespace shell {

class Form1;

// A number as the status texts write it: one leading blank for zero and positive numbers
// (where a sign would stand), "-" for negative ones.
QString SignedNumber(qint64 number);

// The status text: openedPath, seven blanks, the height in pixels, " x", the width in pixels,
// nine blanks, the size in K, " K", "       C: " and the colour label. Pixels are the twips
// sizes divided by the twips per pixel of their axis, to the nearest whole pixel.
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

// Loads the working file into Picture1 and Image1, writes the status text (dark blue), fits and
// centres the view, shows it and sets the arrow pointer. Any failure ends it silently at that
// step. The file is read once per change: an unchanged file (same size, nanosecond mtime, inode,
// and settled when read) reuses the pixels already read.
void RefreshDisplay(Form1& form);

// The picture this window has just written to the working file, so that the refresh that
// follows shows it without reading the file back (the file holds exactly these pixels). Only
// that refresh trusts it: later ones go by the file's stamp as usual.
void AdoptWrittenPicture(Form1& form, const QImage& picture);

} // namespace shell
