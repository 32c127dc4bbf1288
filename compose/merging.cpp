#include "merging.h"

#include "overlay.h"
#include "reduced_copy.h"

#include "document/document.h"
#include "imaging/file_removal.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/twips_placement.h"
#include "shell/controls.h"
#include "shell/display.h"
#include "shell/long_step.h"
#include "shell/open_dialog.h"
#include "shell/status_line.h"
#include "shell/window_layout.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace compose {

using platform::serifFont;

void MergeSession::end() {
    state = MergeState::Idle;
    second = QImage();
}

MergePanel::MergePanel(QWidget* canvas, const shell::WindowLayout& windowLayout)
    : layout(windowLayout) {
    const platform::Twips t = layout.twips();
    Frame6 = new shell::PanelFrame(QStringLiteral("Frame6"),
                                   QStringLiteral("Fusion de deux images"), canvas);
    Frame6->setLook(QColor(128, 255, 255), QColor(0, 0, 255), serifFont(13.5, true));
    platform::placeInTwips(*Frame6, t, 4080, 1800, 5775, 3735);
    const OperatorFrame operators = MakeOperatorFrame(QStringLiteral("Frame7"), 7, Frame6);
    Frame7 = operators.frame;
    platform::placeInTwips(*Frame7, t, 120, 360, 2655, 3255);
    for (int i = 7; i <= 12; ++i) {
        Option[size_t(i)] = operators.buttons[size_t(i - 7)];
        if (i == 9)
            Option[size_t(i)]->setFont(serifFont(8.25, true));
        else if (i == 11)
            Option[size_t(i)]->setFont(serifFont(9.75, true));
        else
            Option[size_t(i)]->setFont(serifFont(9.75));
        platform::placeInTwips(*Option[size_t(i)], t, 120, 360 + 480 * (i - 7), 2415, 375);
    }
    Command3 = shell::MakeButton(QStringLiteral("Command3"),
                                 QStringLiteral("Charger la seconde image"), Frame6);
    Command3->setFont(serifFont(9.75, true));
    platform::placeInTwips(*Command3, t, 2880, 360, 2775, 375);
    Command4 = shell::MakeButton(QStringLiteral("Command4"), QStringLiteral("Annuler"), Frame6);
    platform::placeInTwips(*Command4, t, 2880, 840, 2775, 375);
    Command5 = shell::MakeButton(QStringLiteral("Command5"), QStringLiteral("Confirmer"), Frame6);
    platform::placeInTwips(*Command5, t, 2880, 1320, 2775, 375);
    Label4 = new QLabel(Frame6);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAccessibleName(QStringLiteral("Label4"));
    shell::FillBackground(*Label4, QColor(128, 255, 255));
    platform::placeInTwips(*Label4, t, 2880, 1800, 2775, 1815);
    Picture4 = new shell::ImageView(QStringLiteral("Picture4"), Frame6);
    platform::placeInTwips(*Picture4, t, 2880, 1800, 2775, 1815);
    Frame6->hide();
}

void MergePanel::place() {
    platform::placeInTwips(*Frame6, layout.twips(), 20, 600, 5775, 3735);
}

namespace {

std::span<QRadioButton* const, 6> operators(const MergePanel& panel) {
    return std::span<QRadioButton* const, 6>(&panel.Option[7], 6);
}

// A handle of the library released when it goes out of scope (0 when a read failed).
struct ScratchDib {
    imaging::DibHandle dib;
    ~ScratchDib() { imaging::DIBFree(dib); }
};

// Picture4 takes the reduced current picture, sizes itself to it and is centred on Label4.
void showReducedCurrent(MergePanel& panel, const QImage& reduced) {
    const platform::Twips twips = panel.layout.pictureTwips();
    panel.Picture4->setImage(reduced);
    const QRectF label = platform::twipsPlace(*panel.Label4);
    const double width = WidthInTwips(twips, reduced);
    const double height = HeightInTwips(twips, reduced);
    platform::placeSizedInTwips(*panel.Picture4, panel.layout.twips(),
                                QPointF(label.left() + (label.width() - width) / 2,
                                        label.top() + (label.height() - height) / 2),
                                panel.layout.pictureCovering(reduced.size()));
}

qint32 wholeTwips(double twips) {
    return qint32(std::clamp(platform::roundHalfEven(twips), double(INT_MIN), double(INT_MAX)));
}

// Where the second picture goes at confirmation on one axis: centred when it is the smaller,
// from the edge when it is as large or larger.
qint32 confirmedOffset(double currentTwips, double secondTwips) {
    return currentTwips - secondTwips <= 0 ? 0 : CentredOffset(currentTwips, secondTwips);
}

// The second picture combined into `base` at (overlayX, overlayY) with the selected operator.
bool applyMergeOperator(MergePanel& panel, document::Document& document, const QImage& base) {
    const MergeSession& s = panel.session;
    return ApplyOverlay(document, base, s.second, s.overlayX, s.overlayY,
                        SelectedOperation(operators(panel)));
}

} // namespace

QString SecondWorkingPath(const document::Document& document) {
    return document.tempFile(QStringLiteral("tapm.bmp"));
}

void OpenMergePanel(MergePanel& panel, document::Document& document) {
    shell::Status& status = document.status();
    if (status.failureShown()) return;
    status.set(mergePanelPrompt, shell::colours::darkBlue);
    const QRectF label = platform::twipsPlace(*panel.Label4);
    platform::placeInTwips(*panel.Picture4, panel.layout.twips(), label);
    panel.Picture4->setImage(QImage());
    panel.session.secondLoaded = false;
    panel.Frame6->show();
    panel.Frame6->raise();
    // Its preview does nothing yet: no second picture has been asked for.
    panel.Option[7]->setChecked(true);
}

void LoadSecondImage(MergePanel& panel, document::Document& document, shell::OpenDialog& dialog) {
    MergeSession& s = panel.session;
    const platform::Twips twips = panel.layout.pictureTwips();
    s.state = MergeState::Previewing;
    s.secondWorkingPath = SecondWorkingPath(document);
    s.secondImagePath = dialog.choose(secondImageFilter);
    const shell::WaitPointer busy(document.status().window());
    const QString previewPath = PreviewPath(document);
    const auto removePreviewFile = qScopeGuard([&previewPath] { QFile::remove(previewPath); });

    // A cancelled dialog or an unreadable file changes nothing: a picture loaded before in this
    // opening stays, with its copy and its preview.
    const ScratchDib second{imaging::ReadFileIntoDIB(s.secondImagePath)};
    if (second.dib == 0) return;
    s.secondLoaded = false;
    s.reducedSecond = QImage();
    if (qint16(imaging::WriteDIBToFile(second.dib, s.secondWorkingPath, imaging::FormatBmp)) == 0)
        return;
    s.secondLoaded = true;

    // Both pictures by the same percentages, so the preview keeps their relative sizes.
    const QRectF box = platform::twipsPlace(*panel.Picture4);
    const QImage& current = document.display().currentPicture();
    s.percent = std::min(FitPercent(box.width(), WidthInTwips(twips, current)),
                         FitPercent(box.height(), HeightInTwips(twips, current)));
    const ScratchDib working{imaging::ReadFileIntoDIB(document.workingPath())};
    if (working.dib == 0) return;
    const QImage reducedCurrent =
        ReducedThroughPreviewFile(previewPath, working.dib, s.percent, s.percent);
    if (reducedCurrent.isNull()) return;
    showReducedCurrent(panel, reducedCurrent);
    const QImage reducedSecond =
        ReducedThroughPreviewFile(previewPath, second.dib, s.percent, s.percent);
    if (reducedSecond.isNull()) return;
    s.reducedSecond = reducedSecond;

    // Loading always ends on "Positif ou Négatif", with its preview.
    panel.Option[7]->setChecked(true);
    DrawMergePreview(panel);
}

void DrawMergePreview(MergePanel& panel) {
    MergeSession& s = panel.session;
    if (s.state == MergeState::Idle) return;
    const platform::Twips twips = panel.layout.pictureTwips();
    const QImage base = panel.Picture4->fullPicture();
    if (base.isNull()) return;
    const QImage& second = s.reducedSecond;
    s.overlayX = CentredOffset(WidthInTwips(twips, base), WidthInTwips(twips, second));
    s.overlayY = CentredOffset(HeightInTwips(twips, base), HeightInTwips(twips, second));
    const QImage preview = DrawnAtTwips(twips, base, second, s.overlayX, s.overlayY,
                                        SelectedOperation(operators(panel)));
    panel.Picture4->setImage(preview.isNull() ? base : preview, base);
}

void CancelMerge(MergePanel& panel, document::Document& document) {
    panel.Frame6->hide();
    document.status().clear();
    panel.session.end();
}

void ConfirmMerge(MergePanel& panel, document::Document& document) {
    MergeSession& s = panel.session;
    const platform::Twips twips = panel.layout.pictureTwips();
    // Nothing of this opening to combine: a copy left by an earlier, cancelled merge is never
    // taken for the second picture, and the panel stays as it is.
    if (!s.secondLoaded) return;
    // The hourglass while the second picture is read and the whole picture combined; the
    // refresh, or the failure, brings the arrow back.
    const shell::WaitPointer busy(document.status().window());
    // Read before anything changes, so that a copy gone from the disk leaves the picture, the
    // undo snapshot and the panel as they were.
    const QImage second = PictureOfFile(SecondWorkingPath(document));
    if (second.isNull()) return document.status().showFailure();
    document.takeUndoSnapshot();
    s.state = MergeState::Placing;
    s.second = second;
    imaging::RemoveFileLater(SecondWorkingPath(document));
    s.secondLoaded = false;
    document.status().clear();
    const QImage current = document.display().currentPicture();
    s.overlayX = confirmedOffset(WidthInTwips(twips, current), WidthInTwips(twips, second));
    s.overlayY = confirmedOffset(HeightInTwips(twips, current), HeightInTwips(twips, second));
    panel.Frame6->hide();
    // The base of every placement: the picture from before the merge.
    panel.Picture4->setImage(current);
    // The panel is gone from the screen while the picture is combined.
    shell::PaintNow(document.status().window());
    applyMergeOperator(panel, document, current);
}

void ShowPlacementHint(document::Document& document) {
    document.status().set(placementHintText, shell::colours::darkBlue);
}

void DropSecondImage(MergePanel& panel, document::Document& document, QPointF twips) {
    MergeSession& s = panel.session;
    s.overlayX = wholeTwips(twips.x());
    s.overlayY = wholeTwips(twips.y());
    const shell::WaitPointer busy(document.status().window());
    // Each placement starts again from the base, which wipes the one before. When it fails the
    // working file and the view keep the last placement, and the failure stays on the status line.
    if (applyMergeOperator(panel, document, panel.Picture4->fullPicture()))
        ShowPlacementHint(document);
}

} // namespace compose
