#pragma once

// The rectangle selection: "Couper la sélection" (Clipcpb), then two right-clicks on the view,
// top-left corner first. The rectangle is cut out of the working file as it lies on disk, made
// 24-bit, and becomes the current picture and the special clipboard's clip. Nothing is drawn on
// the view while selecting; every prompt goes to the status line.
//
// The selection waits for its first corner after the command, for its second after the first
// corner, and is idle again only after a successful cut (or in a new document). A refused second
// point and a failed cut keep it waiting for the second corner, so the next right-click is the
// second corner again; opening menus in between changes nothing.

#include <QPointF>
#include <QString>
#include <QtGlobal>

namespace document {
class Document;
}

namespace shell {
class Status;
struct WindowLayout;
} // namespace shell

namespace compose {

struct SpecialClipboard;

// What the next right-click on the view is for (clipState 0 to 3).
enum class ClipState {
    Idle,
    FirstCorner,    // of a rectangle selection
    SecondCorner,   // of a rectangle selection
    InsertionPoint, // where a clip of either clipboard is inserted
};

// The rectangle selection and the insertion point, shared by both clipboards' insertions.
struct Selection {
    ClipState state = ClipState::Idle;
    qint32 clipLeft = 0; // the first corner, or the insertion point, in pixels of the view
    qint32 clipTop = 0;
};

inline const QString firstCornerPrompt =
    QStringLiteral("Cliquez à droite sur le coin supérieur gauche du Clip.");
inline const QString refusedSecondPointText =
    QStringLiteral("Le second point doit être à droite et en bas du premier!");

// The status texts of the two corners, numbers with their sign blank (" 12", "-3").
QString FirstCornerText(qint32 clipLeft, qint32 clipTop);
QString SelectionText(qint32 clipLeft, qint32 clipTop, qint32 width, qint32 height);

// Clipcpb: the prompt in dark blue, waiting for the first corner, the upward-arrow pointer. Given
// again while a selection is pending, it starts over.
void StartSelection(Selection& selection, shell::Status& status);

// The first right-click: clipLeft and clipTop from the click (in twips of the view), the
// coordinates and the next prompt in dark blue, waiting for the second corner.
void FirstCorner(Selection& selection, shell::Status& status, const shell::WindowLayout& layout,
                 QPointF twips);

// The second right-click. A point left of or above the first is refused: the
// message in dark red, the default pointer, nothing else changes. Otherwise: busy, undo snapshot,
// the rectangle's coordinates and size in dark cyan, then the cut. On a failed read, expansion,
// cut or write: failureText, and currentDib, the working file, the view and the clip stay.
// When the cut is committed but the clip cannot be written, the cut stands, the earlier clip
// and its labels stay, and failureText says the clip is missing.
void SecondCorner(Selection& selection, document::Document& document, SpecialClipboard& clip,
                  const shell::WindowLayout& layout, QPointF twips);

} // namespace compose
