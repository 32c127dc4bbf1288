#pragma once

#include "imaging/dib.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace shell {

using imaging::DibHandle;

// The main window's state record: everything its handlers share. Fields stand in their
// declaration order with their widths (16-bit = qint16, 32-bit = qint32, float = single
// precision). A new window starts with every field zero or empty; start-up fills the rest.
struct MainWindowState {
    QString colourDepthLabel;     // shown after "C:" on the status line
    QString undoColourDepthLabel; // colourDepthLabel before the last operation
    QString loadPath;             // file last read into currentDib
    QString openedPath;           // path chosen in the open dialog; heads the status text
    QString undoLoadPath;         // loadPath before the last operation; emptied by undo
    qint16 mergeState = 0;        // 0 idle, 1 second image loaded, -1 placing it
    DibHandle undoDib = 0;        // image before the last operation; 0: nothing to undo
    QString secondImagePath;      // second image of a merge
    QString secondWorkingPath;    // its working copy, tapm.bmp
    DibHandle fullColourDib = 0;  // full-colour copy kept by the 8-bit display option
    // Twips where a second picture or a colour layer is combined. 32 bits: a photo's width in
    // twips (6000 pixels at 15 twips each) is far beyond 16.
    qint32 overlayX = 0;
    qint32 overlayY = 0;
    DibHandle resultDib = 0;    // result of the last operation, waiting for CommitResult
    DibHandle auxDib = 0;       // second image or intermediate result
    qint16 lastWriteResult = 0; // low 16 bits of the last image write; nonzero = success
    qint16 mirrorDirection = 0;
    QString keptLoadPath;
    QString keptColourDepthLabel;
    float twipsPerPixelX = 0;
    float twipsPerPixelY = 0;
    qint16 clipState = 0; // 0 idle, 1 top-left, 2 bottom-right, 3 insertion point
    qint32 clipLeft = 0;
    qint32 clipTop = 0;
    qint32 pictureHeight = 0; // Picture1's outer height in twips
    qint32 pictureWidth = 0;  // Picture1's outer width in twips
    qint16 tiffCompression = 0;
    QString failureText;      // "Exécution imposible"
    qint16 halftoneShown = 0; // 1 while the image is a halftone result
    qint16 undoHalftoneShown = 0;
    float displayScale = 0;   // picture size / shown size
    qint16 zoomPanelOpen = 0; // 1: the display is never fitted in this document
    QString appDir;           // the program's folder followed by "/"
    QString openFilter;       // open dialog filter, pieces joined by "|"
    qint16 converterIndex = 0;
    qint16 programIndex = 0;
    QString picConverterCommand;
    std::array<QString, 51> programCaptions;
    std::array<QString, 51> programCommands;
    std::array<QString, 11> converterCaptions;
    std::array<QString, 11> converterCommands;
    std::array<QString, 11> filterParts;
    std::array<QString, 12> extensionLists; // cell k+1: "-" + list k + "-"
};

} // namespace shell
