#pragma once

// The document: the picture being edited and everything that describes it. The working file is
// the reference copy of the picture: every change is written there first, and the display is
// always loaded from it. The document owns
// - currentDib, the picture an operation goes on from;
// - the one-level undo snapshot (the picture, its colour label, load path and halftone flag);
// - the colour label, the halftone flag, the opened path and the load path;
// - the full-colour copy kept by the 8-bit display option;
// - the working file in the window's temporary folder, and the display refresher (Timer1).
//
// Handles: the document names up to three images (the current one, the undo snapshot's and the
// full-colour copy), often the same one. An image is released when the document names it no
// more, never while it still does. A handle given to the document (setCurrent, commit) is the
// document's from then on.
//
// Other subsystems follow it through its signals: began() when a new document begins (a pending
// selection or merge ends), reloaded() when an operation menu re-reads the working file (a merge
// ends), pictureChanged() after every change of the picture it committed.

#include "imaging/dib.h"
#include "shell/display.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace platform {
class WindowFolder;
}

namespace shell {
class Status;
}

namespace document {

using imaging::DibHandle;

// What the result of an operation is, taken on by the document when its commit succeeds.
struct ResultState {
    std::optional<QString> colourDepthLabel = {};
    std::optional<bool> halftoneShown = {};
};

// What a picture taken from elsewhere than a file is shown with.
struct TakenPictureLabels {
    QString openedPath;       // heads the status line
    QString loadPath;         // where it is said to come from
    QString colourDepthLabel; // ends the status line, also after the 8-bit option reduced it
};

// Timer1: every 500 ms while it runs, the display is loaded again from the working file, so
// that what an outside program writes there shows.
class DisplayRefresher : public QObject {
    Q_OBJECT
public:
    explicit DisplayRefresher(QObject* parent = nullptr);
    void start();
    void stop();
    bool isActive() const;
signals:
    void tick();

private:
    QTimer timer;
};

class Document : public QObject {
    Q_OBJECT
public:
    Document(shell::Display& display, shell::Status& status, QObject* parent = nullptr);
    ~Document() override; // releases every image the document names

    // The window's own temporary folder, claimed at start-up: the working file ("tmp.bmp") and
    // the other temporary files live there. Before, files are named in the usual folder, and
    // there is no working file (its path is empty).
    void setFolder(std::unique_ptr<platform::WindowFolder> folder);
    // Start-up's claim: the first free folder (platform::WindowFolder), which also takes the image
    // library's report of failures (ilerr.out).
    void claimWindowFolder();
    QString tempFile(const QString& name) const;
    QString tempFolder() const;
    const QString& workingPath() const { return working; }

    // Every image the document names released (at shut-down); the labels stay.
    void releaseImages();

    // The picture an operation goes on from (0: none). setCurrent takes the handle; the image
    // named before is released when the document names it no more.
    DibHandle current() const { return currentDib; }
    void setCurrent(DibHandle dib);

    const QString& colourDepthLabel() const { return labels.colourDepthLabel; }
    void setColourDepthLabel(const QString& label) { labels.colourDepthLabel = label; }
    // A halftone result is on display: shown at its own size, refused by the colour operations.
    bool halftoneShown() const { return labels.halftoneShown; }
    void setHalftoneShown(bool shown) { labels.halftoneShown = shown; }
    // The path chosen in the open dialog; heads the status text.
    const QString& openedPath() const { return labels.openedPath; }
    void setOpenedPath(const QString& path) { labels.openedPath = path; }
    // The file last read into currentDib.
    const QString& loadPath() const { return labels.loadPath; }
    void setLoadPath(const QString& path) { labels.loadPath = path; }

    // A picture is shown: from the first display of a document until the next reset.
    bool pictureShown() const;
    // The guard of most colour operations: the failure state, or a halftone result on display.
    bool failureOrHalftone() const;

    // The undo snapshot: colourDepthLabel, the current picture (the same image, not a copy),
    // loadPath, halftoneShown.
    void takeUndoSnapshot();
    DibHandle undoPicture() const { return undoDib; }
    const QString& undoColourDepthLabel() const { return undo.colourDepthLabel; }
    const QString& undoLoadPath() const { return undo.loadPath; }
    // Nothing left to undo (a picture opened or taken from a clipboard).
    void dropUndo();
    // "Annuler la dernière opération": puts back the picture before the last operation with its
    // label, load path and halftone flag. One level deep; the snapshot is kept. Nothing in the
    // failure state; a failed write of the working file changes nothing but the failure text.
    void undoLastOperation();

    // The full-colour copy the 8-bit display option keeps (0: none).
    DibHandle fullColourCopy() const { return fullColourDib; }
    void keepFullColourCopy(DibHandle dib);
    // The 8-bit display option ("Afficher en Couleurs 8 bits"): every picture opened or taken
    // is reduced to 256 colours, its full colours kept aside.
    bool eightBitDisplay() const { return eightBit; }
    void setEightBitDisplay(bool on) { eightBit = on; }

    // Writes a picture to the working file (lastWriteResult); on success the refresh that
    // follows shows it without reading the file back. False when the write failed.
    bool writeWorkingFile(DibHandle dib);
    // The low 16 bits of the last write of the working file; nonzero: success.
    qint16 lastWriteResult() const { return lastWrite; }

    // CommitResult: writes the result to the working file, makes it current with the result's
    // state (label, halftone flag), then refreshes the display from the picture just written. On
    // a 0 result or a failed write: failureText, and nothing else changes (the current picture,
    // the label and the halftone flag keep their values from before the operation). The result
    // is the document's either way. True when the result was committed.
    bool commit(DibHandle result, const ResultState& state = {});
    // The same for a picture drawn outside the image library (a combination, the negative).
    bool commitPicture(const QImage& picture);

    // RefreshDisplay with the document's labels.
    void refresh();
    DisplayRefresher& refresher() { return displayRefresher; }

    // ReloadCurrent: re-reads the working file into currentDib when a picture is shown
    // (reloaded() first); empties a failure text on success. No picture shown, or an unreadable
    // file: failureText.
    void reloadCurrent();

    // ResetDocument, before a new file is opened: every image of the document released, nothing
    // to undo, a fresh document's labels, the view hidden, the status line emptied and hidden;
    // then began().
    void reset();

    // LoadCurrentImage: reads the file into currentDib (its load path), reduces it to 256
    // colours when the 8-bit option is on, writes the working file and refreshes the display;
    // "Erreur lecture Dib", "Erreur réduction 8 bits" or "Erreur écriture Bmp" on failure. True
    // when the picture was loaded, written and shown.
    bool loadImage(const QString& path);

    // The same for a picture taken from elsewhere than a file (a clipboard): it is written to
    // the working file first, and only then becomes currentDib with nothing left to undo, the
    // 8-bit option applied and the labels given; the display is refreshed. Transparency is laid
    // on white. A picture that cannot be taken or written: failureText, and nothing else changes
    // (the working file keeps the older picture). A failure of the 8-bit step: its message stays
    // on the status line while the view shows what the working file holds. True when shown.
    bool loadTakenPicture(const QImage& picture, const TakenPictureLabels& labels);

    shell::Display& display() { return view; }
    const shell::Display& display() const { return view; }
    shell::Status& status() { return statusLine; }
    const shell::Status& status() const { return statusLine; }

signals:
    void began();
    void reloaded();
    void pictureChanged();

private:
    struct Labels {
        QString colourDepthLabel;
        QString openedPath;
        QString loadPath;
        bool halftoneShown = false;
    };

    bool applyEightBitOption();
    void release(DibHandle dib);
    void assign(DibHandle& field, DibHandle dib);

    shell::Display& view;
    shell::Status& statusLine;
    std::unique_ptr<platform::WindowFolder> folder;
    QString working;
    DibHandle currentDib = 0;
    DibHandle undoDib = 0;
    DibHandle fullColourDib = 0;
    Labels labels;
    Labels undo;
    bool eightBit = false;
    qint16 lastWrite = 0;
    DisplayRefresher displayRefresher;
};

} // namespace document
