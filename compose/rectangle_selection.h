#pragma once

// The rectangle selection: "Couper la sélection" (Clipcpb), then two right-clicks on the view,
// top-left corner first. The rectangle is cut out of the working file as it lies on disk, made
// 24-bit, and becomes the current picture and the special clipboard's clip. Nothing is drawn on
// the view while selecting; every prompt goes to the status line.
//
// clipState: 1 after the command, 2 after the first corner, back to 0 only by a successful cut
// (or a new document). A refused second point and a failed cut keep 2, so the next right-click
// is the second corner again; opening menus in between changes nothing.

#include <QPointF>
#include <QString>
#include <QtGlobal>

namespace shell {
class Form1;
}

namespace compose {

inline const QString firstCornerPrompt =
    QStringLiteral("Cliquez à droite sur le coin supérieur gauche du Clip.");
inline const QString refusedSecondPointText =
    QStringLiteral("Le second point doit être à droite et en bas du premier!");

// The status texts of the two corners, numbers with their sign blank (" 12", "-3").
QString FirstCornerText(qint32 clipLeft, qint32 clipTop);
QString SelectionText(qint32 clipLeft, qint32 clipTop, qint32 width, qint32 height);

// Clipcpb: the prompt in dark blue, clipState 1, the upward-arrow pointer. Given again while a
// selection is pending, it starts over.
void StartSelection(shell::Form1& form);

// The first right-click (clipState 1): clipLeft and clipTop from the click (in twips of the
// view), the coordinates and the next prompt in dark blue, clipState 2.
void FirstCorner(shell::Form1& form, QPointF twips);

// The second right-click (clipState 2). A point left of or above the first is refused: the
// message in dark red, the default pointer, nothing else changes. Otherwise: busy, undo snapshot,
// the rectangle's coordinates and size in dark cyan, then the cut. On a failed read, expansion,
// cut or write: failureText, and currentDib, the working file, the view and the clip stay.
// When the cut is committed but the clip cannot be written, the cut stands, the earlier clip
// and its labels stay, and failureText says the clip is missing.
void SecondCorner(shell::Form1& form, QPointF twips);

} // namespace compose
