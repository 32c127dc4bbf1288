/*
 * Keeps the edited picture, its labels and the working file in step. Handles move through assign,
 * which frees an image only once none of currentDib, undoDib and fullColourDib names it, so the
 * three may share one. Commit, taking a picture and undo write the working file before the picture
 * becomes current; loadImage makes the read picture current first. DisplayRefresher's ticks call
 * refresh until the status line reports a missing program.
 */
#include "document.h"

#include "platform/temp_folder.h"
#include "shell/controls.h"
#include "shell/status_line.h"

#include <QImage>

namespace document {

DisplayRefresher::DisplayRefresher(QObject* parent) : QObject(parent), timer(this) {
    timer.setObjectName(QStringLiteral("Timer1"));
    timer.setInterval(500);
    connect(&timer, &QTimer::timeout, this, &DisplayRefresher::tick);
}

void DisplayRefresher::start() {
    timer.start();
}

void DisplayRefresher::stop() {
    timer.stop();
}

bool DisplayRefresher::isActive() const {
    return timer.isActive();
}

Document::Document(shell::Display& display, shell::Status& status, QObject* parent)
    : QObject(parent), view(display), statusLine(status), displayRefresher(this) {
    connect(&displayRefresher, &DisplayRefresher::tick, this, &Document::refresh);
    // The message that a program is missing stays until the user clicks the status line.
    connect(&statusLine, &shell::Status::programMissingShown, &displayRefresher,
            &DisplayRefresher::stop);
}

Document::~Document() {
    releaseImages();
}

void Document::releaseImages() {
    // The fields are emptied before anything is freed, and a handle named twice is freed once:
    // with current and undo both 7 and full-colour 0, i = 0 frees 7, i = 1 skips it and i = 2
    // skips the 0.
    const DibHandle images[] = {currentDib, undoDib, fullColourDib};
    currentDib = undoDib = fullColourDib = 0;
    for (int i = 0; i < 3; ++i) {
        bool releasedAlready = false;
        for (int j = 0; j < i; ++j)
            releasedAlready = releasedAlready || images[j] == images[i];
        if (images[i] != 0 && !releasedAlready) imaging::DIBFree(images[i]);
    }
}

void Document::setFolder(std::unique_ptr<platform::WindowFolder> claimed) {
    folder = std::move(claimed);
    working = tempFile(QStringLiteral("tmp.bmp"));
}

void Document::claimWindowFolder() {
    auto claimed = std::make_unique<platform::WindowFolder>();
    imaging::SetErrorReportFolder(claimed->path());
    setFolder(std::move(claimed));
}

QString Document::tempFile(const QString& name) const {
    return folder ? folder->file(name) : platform::tempFile(name);
}

QString Document::tempFolder() const {
    return folder ? folder->path() : platform::tempFolder();
}

void Document::release(DibHandle dib) {
    if (dib != 0 && dib != currentDib && dib != undoDib && dib != fullColourDib)
        imaging::DIBFree(dib);
}

void Document::assign(DibHandle& field, DibHandle dib) {
    // The field takes the new handle before the old one is offered to release, so the check sees
    // the new state: with undo and current both 5, setCurrent(6) keeps 5 because undoDib still
    // names it. Assigning the same handle releases nothing.
    const DibHandle before = field;
    field = dib;
    if (before != dib) release(before);
}

void Document::setCurrent(DibHandle dib) {
    assign(currentDib, dib);
}

void Document::keepFullColourCopy(DibHandle dib) {
    assign(fullColourDib, dib);
}

bool Document::pictureShown() const {
    return view.pictureShown();
}

bool Document::failureOrHalftone() const {
    return statusLine.failureShown() || labels.halftoneShown;
}

void Document::takeUndoSnapshot() {
    // Every label is copied, the opened path too, and the undo field shares the current handle
    // rather than a copy; the former undo image goes only if no field names it.
    undo = labels;
    assign(undoDib, currentDib);
}

void Document::dropUndo() {
    assign(undoDib, 0);
}

bool Document::writeWorkingFile(DibHandle dib) {
    // The result is kept, truncated to 16 bits, even on failure; zero returns here before the
    // display is touched.
    lastWrite = qint16(imaging::WriteDIBToFile(dib, working, imaging::FormatBmp));
    if (lastWrite == 0) return false;
    view.adoptWritten(working, imaging::DIBImage(dib));
    return true;
}

bool Document::commit(DibHandle result, const ResultState& state) {
    // The state's labels are taken before setCurrent and refresh, so the display shows the result
    // with its own labels.
    if (result != 0 && writeWorkingFile(result)) {
        if (state.colourDepthLabel) labels.colourDepthLabel = *state.colourDepthLabel;
        if (state.halftoneShown) labels.halftoneShown = *state.halftoneShown;
        setCurrent(result);
        refresh();
        emit pictureChanged();
        return true;
    }
    // A failed result is freed unless a field already names it, so committing currentDib itself
    // never frees it.
    release(result);
    statusLine.showFailure();
    return false;
}

bool Document::commitPicture(const QImage& picture) {
    // A 24-bit picture is shared with the new handle, not copied.
    return commit(picture.isNull() ? 0 : imaging::DIBFromImage(picture));
}

void Document::refresh() {
    view.refresh(working, {labels.openedPath, labels.colourDepthLabel, labels.halftoneShown});
}

void Document::reloadCurrent() {
    emit reloaded();
    if (pictureShown()) {
        // A failed read sets currentDib to 0, and the image named before is released unless the
        // undo or full-colour field still names it.
        setCurrent(imaging::ReadFileIntoDIB(working));
        if (currentDib != 0) {
            if (statusLine.failureShown()) {
                statusLine.clear();
                statusLine.hide();
            }
            return;
        }
    }
    statusLine.showFailure();
}

void Document::reset() {
    // The previous document's images go with it, its undo picture and full-colour copy too.
    releaseImages();
    labels.halftoneShown = false;
    labels.colourDepthLabel = QStringLiteral("d'origine");
    view.reset();
    statusLine.clear();
    statusLine.hide();
    emit began();
}

// The 8-bit display option on the picture just made current: kept in full colour, reduced to
// 256 colours with the label " 256". False, with the message shown, when the copy or the
// reduction fails.
bool Document::applyEightBitOption() {
    // A failed copy leaves fullColourDib at 0 and releases any earlier copy that no field names.
    keepFullColourCopy(imaging::CopyDIB(currentDib));
    if (fullColourDib == 0) {
        statusLine.showNotice(QStringLiteral("Erreur lecture Dib"));
        return false;
    }
    labels.colourDepthLabel = shell::SignedNumber(256);
    const DibHandle reduced = imaging::ReduceDIB(currentDib, 256, -1);
    if (reduced == 0) {
        statusLine.showNotice(QStringLiteral("Erreur réduction 8 bits"));
        return false;
    }
    // The unreduced image is released unless another field names it; its colours stay in the
    // full-colour copy.
    setCurrent(reduced);
    return true;
}

bool Document::loadImage(const QString& path) {
    labels.loadPath = path;
    // Dropping the snapshot first lets setCurrent release the previous picture when nothing else
    // names it; on a failed read currentDib is 0.
    dropUndo();
    setCurrent(imaging::ReadFileIntoDIB(path));
    if (currentDib == 0) {
        statusLine.showNotice(QStringLiteral("Erreur lecture Dib"));
        return false;
    }
    if (eightBit && !applyEightBitOption()) return false;
    if (!writeWorkingFile(currentDib)) {
        statusLine.showNotice(QStringLiteral("Erreur écriture Bmp"));
        return false;
    }
    refresh();
    emit pictureChanged();
    return true;
}

bool Document::loadTakenPicture(const QImage& picture, const TakenPictureLabels& taken) {
    // Programs put pictures with transparency on the clipboard (PNG with alpha): shown on white.
    const DibHandle dib = imaging::DIBFromImage(imaging::FlattenedOnWhite(picture));
    // The taken picture is written before the document changes, so on this failure the current
    // picture, undo and labels stay as they were.
    if (dib == 0 || !writeWorkingFile(dib)) {
        imaging::DIBFree(dib);
        statusLine.showFailure();
        return false;
    }
    dropUndo();
    setCurrent(dib);
    bool loaded = true;
    if (eightBit) {
        loaded = applyEightBitOption();
        // The first write held the full-colour picture; after the reduction the working file is
        // written again so it holds what currentDib holds.
        if (loaded && !writeWorkingFile(currentDib)) {
            statusLine.showNotice(QStringLiteral("Erreur écriture Bmp"));
            loaded = false;
        }
    }
    // The status text and its reason are captured before the labels change and refresh runs, and
    // shown again below when a step failed.
    const QString failure = statusLine.text();
    const QString reason = statusLine.line().failureReason();
    labels.openedPath = taken.openedPath;
    labels.loadPath = taken.loadPath;
    labels.colourDepthLabel = taken.colourDepthLabel;
    refresh();
    // After a failure the view still shows what the working file holds, the picture taken, and
    // the status line keeps saying what failed, and why.
    if (!loaded) {
        statusLine.showNotice(failure);
        statusLine.line().setFailureReason(reason);
    }
    emit pictureChanged();
    return loaded;
}

void Document::undoLastOperation() {
    if (statusLine.failureShown()) return;
    if (undoDib != 0) {
        statusLine.showBusy();
        // The picture is written first: the state follows only a working file that holds it.
        if (writeWorkingFile(undoDib)) {
            setCurrent(undoDib);
            const QString undoneLoadPath = undo.loadPath;
            labels.colourDepthLabel = undo.colourDepthLabel;
            labels.loadPath = undoneLoadPath;
            labels.halftoneShown = undo.halftoneShown;
            refresh();
            // The snapshot's load path is cleared after use, so a second undo without a new
            // snapshot restores the picture with an empty load path.
            undo.loadPath.clear();
            emit pictureChanged();
            return;
        }
    }
    statusLine.showFailure();
}

} // namespace document
