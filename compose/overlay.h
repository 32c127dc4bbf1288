#pragma once

// What colourising and merging share: the six boolean operators chosen with a panel's option
// buttons, and ApplyOverlay, which combines a source picture S into a destination D and makes the
// result the working picture.

#include "imaging/raster_operation.h"
#include "platform/twips.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <array>
#include <span>

class QRadioButton;
class QWidget;

namespace document {
class Document;
}

namespace shell {
class PanelFrame;
}

namespace compose {

// The operators' captions, in the order of their buttons on both panels.
extern const std::array<QString, 6> operatorCaptions;

// The raster operation of a panel's six option buttons, in the order "Positif ou Négatif",
// "Positif et Positif", "Négatif (Positif ou Positif)", "Négatif et Positif", "Positif et/ou
// Positif", "Positif ou Positif": the options are examined in that order and the first one
// selected wins; when none of the first five is, the last one's (SRCPAINT).
imaging::RasterOperation SelectedOperation(std::span<QRadioButton* const, 6> options);

// A panel's frame of operators, "Opérateurs booléens" in its colours, with its six buttons named
// Option<firstNumber> on, with the operators' captions and look (the panel places them).
struct OperatorFrame {
    shell::PanelFrame* frame;
    std::array<QRadioButton*, 6> buttons;
};
OperatorFrame MakeOperatorFrame(const QString& name, int firstNumber, QWidget* panel);

// Where a picture goes to be centred on a box, in twips: (box - picture) / 2 rounded to the
// nearest whole twip, halves to the even one. Negative when the picture is the larger.
qint32 CentredOffset(double boxTwips, double pictureTwips);

// A picture's width and height in twips.
double WidthInTwips(const platform::Twips& twips, const QImage& picture);
double HeightInTwips(const platform::Twips& twips, const QImage& picture);

// `picture` drawn onto `box` at its own size with its top-left corner at (xTwips, yTwips), through
// the operation: what a panel's sample shows. Null when it cannot be drawn.
QImage DrawnAtTwips(const platform::Twips& twips, const QImage& box, const QImage& picture,
                    qint32 xTwips, qint32 yTwips, imaging::RasterOperation op);

// `source` (S) drawn onto `destination` (D) with its top-left corner at (xTwips, yTwips),
// through the operation; the parts of S outside D are lost and the parts of D it does not cover
// keep their pixels. The result, of D's size in true colour, is written to the working file (a
// new file renamed over it), made the current picture and shown; the colour label does not
// change. The undo snapshot is the caller's. D is the caller's own picture, drawn on where it lies
// when nothing else shares its pixels. When the result cannot be made or written: failureText, and
// the working file, currentDib and the view stay as they were. True when the result stands.
bool ApplyOverlay(document::Document& document, QImage destination, const QImage& source,
                  qint32 xTwips, qint32 yTwips, imaging::RasterOperation op);

} // namespace compose
