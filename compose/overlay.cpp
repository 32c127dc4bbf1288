/*
 * Shared pieces of the colour and merge panels: the operator option buttons and the raster
 * operation they select, twip helpers for placing the panels' samples, and ApplyOverlay, which
 * draws a source onto the destination and commits the result. MakeOperatorFrame builds its buttons
 * in the order of operatorCaptions, and SelectedOperation relies on that order when it maps a
 * checked index to an operation. Positions stay in twips, as CentredOffset computes them, and
 * become pixels through the Twips scale only at the drawing call.
 */
#include "overlay.h"

#include "document/document.h"
#include "imaging/dib.h"
#include "platform/fonts.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/status_line.h"

#include <QRadioButton>

#include <algorithm>
#include <climits>

namespace compose {

using imaging::RasterOperation;

// Index i here is button i in MakeOperatorFrame and operation i in SelectedOperation, so the three
// must change together.
const std::array<QString, 6> operatorCaptions = {
    QStringLiteral("Positif ou Négatif"),           QStringLiteral("Positif et Positif"),
    QStringLiteral("Négatif (Positif ou Positif)"), QStringLiteral("Négatif et Positif"),
    QStringLiteral("Positif et/ou Positif"),        QStringLiteral("Positif ou Positif")};

RasterOperation SelectedOperation(std::span<QRadioButton* const, 6> options) {
    static constexpr RasterOperation firstFive[] = {
        RasterOperation::MergePaint, RasterOperation::SourceAnd, RasterOperation::NotSourceErase,
        RasterOperation::SourceErase, RasterOperation::SourceInvert};
    // Only the first five buttons are tested; the sixth checked, or none checked at all, both fall
    // through to SourcePaint.
    for (int i = 0; i < 5; ++i)
        if (options[size_t(i)]->isChecked()) return firstFive[i];
    return RasterOperation::SourcePaint;
}

OperatorFrame MakeOperatorFrame(const QString& name, int firstNumber, QWidget* panel) {
    OperatorFrame made{new shell::PanelFrame(name, QStringLiteral("Opérateurs booléens"), panel),
                       {}};
    made.frame->setLook(QColor(128, 128, 255), QColor(64, 0, 0), platform::serifFont(13.5, true));
    const QString look =
        QStringLiteral("QRadioButton { background-color: rgb(255,255,128); color: rgb(255,0,0); }");
    for (int i = 0; i < 6; ++i) {
        auto* button = new QRadioButton(operatorCaptions[size_t(i)], made.frame);
        // Names run on from firstNumber: with 7, the buttons are Option7 to Option12.
        button->setObjectName(QStringLiteral("Option%1").arg(firstNumber + i));
        button->setStyleSheet(look);
        made.buttons[size_t(i)] = button;
    }
    return made;
}

qint32 CentredOffset(double boxTwips, double pictureTwips) {
    // Example: a 5550-twip box and a 2775-twip picture give 1387.5, which rounds to the even 1388;
    // a 1000-twip box and a 2001-twip picture give -500.5, which rounds to -500.
    const double offset = platform::roundHalfEven((boxTwips - pictureTwips) / 2);
    // Clamped before the cast, since converting a double outside the qint32 range is undefined.
    return qint32(std::clamp(offset, double(INT_MIN), double(INT_MAX)));
}

double WidthInTwips(const platform::Twips& twips, const QImage& picture) {
    return twips.fromPixelsX(picture.width());
}

double HeightInTwips(const platform::Twips& twips, const QImage& picture) {
    return twips.fromPixelsY(picture.height());
}

QImage DrawnAtTwips(const platform::Twips& twips, const QImage& box, const QImage& picture,
                    qint32 xTwips, qint32 yTwips, RasterOperation op) {
    return imaging::DrawWithRasterOperation(box, picture, twips.toPixelsX(xTwips),
                                            twips.toPixelsY(yTwips), op);
}

bool ApplyOverlay(document::Document& document, QImage destination, const QImage& source,
                  qint32 xTwips, qint32 yTwips, RasterOperation op) {
    const platform::Twips twips = document.display().layout().pictureTwips();
    // Positions go from twips to pixels with the picture scale of the display's layout; when the
    // draw fails, a null picture is committed instead of the destination.
    const bool drawn = imaging::DrawOnWithRasterOperation(
        destination, source, twips.toPixelsX(xTwips), twips.toPixelsY(yTwips), op);
    // Made the current picture too, not only written: a command that works on currentDib
    // without a menu opening first (the 8-bit display option, a pending clip insertion) must
    // find the combined picture, or it would bring back the one from before and lose this work.
    return document.commitPicture(drawn ? destination : QImage());
}

} // namespace compose
