#pragma once

// The working-file protocol: every change to the image goes through it. The working file is the
// reference copy of the image; the display is always loaded from it.
//
// Handles: several fields may name one image (currentDib, resultDib, auxDib, undoDib,
// fullColourDib). An image is released when the last field naming it lets go of it, and never
// while a field still names it. Operations put their results in place with AssignDib.

#include "imaging/dib.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace shell {
class Form1;
}

namespace document {

using imaging::DibHandle;
using shell::Form1;

// True when a field of the window (or the program's currentDib) names the image.
bool DibIsNamed(const Form1& form, DibHandle dib);

// Releases the image unless a field still names it (0 is ignored).
void ReleaseIfUnnamed(Form1& form, DibHandle dib);

// field = dib, then releases the image the field named before if no field names it any more.
// For example AssignDib(form, form.state.resultDib, RotateDIB(...)).
void AssignDib(Form1& form, DibHandle& field, DibHandle dib);

// A picture is shown: Image1 is not hidden, from the first display of a document until the next
// ResetDocument.
bool PictureShown(const Form1& form);

// currentDib = dib: the picture an operation goes on from (a panel's snapshot, an intermediate
// result). The picture it named before is released when no field names it any more.
void SetCurrent(Form1& form, DibHandle dib);

// Saves the undoable state: colourDepthLabel, undoDib = currentDib (the same image, not a copy),
// loadPath, halftoneShown.
void TakeUndoSnapshot(Form1& form);

// Writes a picture to the working file (lastWriteResult); on success the refresh that follows
// shows it without reading the file back. False when the write failed.
bool WriteWorkingFile(Form1& form, DibHandle dib);

// What the result of an operation is, taken on by the document when its commit succeeds.
struct ResultState {
    std::optional<QString> colourDepthLabel = {};
    std::optional<qint16> halftoneShown = {};
};

// Writes resultDib to the working file, makes it current with the result's state (label,
// halftone flag), then refreshes the display from the picture just written. On a 0 result or a
// failed write: ShowFailure, and nothing else changes (currentDib, the label and the halftone
// flag keep their values from before the operation). True when the result was committed.
bool CommitResult(Form1& form, const ResultState& result = {});

// Re-reads the working file into currentDib when a picture is shown (mergeState = 0 first);
// empties a failure text on success. No picture shown, or an unreadable file: ShowFailure.
void ReloadCurrent(Form1& form);

// Before a new file is opened: releases every image of the document, nothing to undo, fresh
// document state, Image1 hidden, status line emptied and hidden.
void ResetDocument(Form1& form);

// Releases the images named by currentDib, resultDib and auxDib (each once) and zeroes them.
void FreeImages(Form1& form);

// The Click of "Annuler la dernière opération" (defaire): puts back the image before the last
// operation with its label, load path and halftone flag. One level deep; undoDib is kept. A
// failed write of the working file changes nothing but the failure text.
void Undo(Form1& form);

} // namespace document
