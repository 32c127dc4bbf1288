#pragma once

#include "imaging/dib.h"
#include "platform/temp_folder.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace shell {

// The program-wide values every window may read. The application owns one and hands it to the
// main window, so that no value outlives or escapes the program that made it and a test can
// build a fresh window with fresh values.
struct ProgramValues {
    imaging::DibHandle currentDib = 0; // the image being edited, the one shown
    QString workingPath;               // the working file, tmp.bmp in the temporary folder
    qint16 workingFormat = 0;          // format code of every write of the working file: BMP
    qint32 reduceColourCount = 0;
    qint16 reduceFlag = 0;
    qint16 brightnessLevel = 0;
    qint32 zoomPercentX = 0;
    qint32 zoomPercentY = 0;
    qint16 rotationAngle = 0;

    // The temporary folder this program's window holds while it runs (claimed at start-up), and a
    // file in it. Before the claim, files are named in the usual temporary folder.
    std::unique_ptr<platform::WindowFolder> folder;
    QString tempFile(const QString& name) const {
        return folder ? folder->file(name) : platform::tempFile(name);
    }
    // The folder itself.
    QString tempFolder() const { return folder ? folder->path() : platform::tempFolder(); }
};

} // namespace shell
