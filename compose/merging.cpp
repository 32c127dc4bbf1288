#include "merging.h"

#include "overlay.h"
#include "reduced_copy.h"

#include "document/open_dialog.h"
#include "document/working_file.h"
#include "shell/controls.h"
#include "shell/long_step.h"
#include "shell/main_window.h"
#include "shell/picture_buffer.h"
#include "shell/status_line.h"

#include "platform/twips.h"
#include "platform/twips_placement.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace compose {

using shell::Form1;

namespace {

// What the merge of one window remembers beyond the state record, as a child of the window.
class MergeSession : public QObject {
public:
    explicit MergeSession(QObject* parent) : QObject(parent) {
        setObjectName(QStringLiteral("MergeSession"));
    }
    // The second picture's BMP copy was written in this opening of the panel and not yet used.
    bool secondLoaded = false;
    // The second picture at full size, read at confirmation: the source of every placement.
    QImage second;
};

MergeSession& sessionOf(Form1& form) {
    auto* session =
        form.findChild<MergeSession*>(QStringLiteral("MergeSession"), Qt::FindDirectChildrenOnly);
    if (session == nullptr) session = new MergeSession(&form);
    return *session;
}

// A handle of the library released when it goes out of scope (0 when a read failed).
struct ScratchDib {
    imaging::DibHandle dib;
    ~ScratchDib() { imaging::DIBFree(dib); }
};

// Picture4 takes the reduced current picture, sizes itself to it and is centred on Label4.
void showReducedCurrent(Form1& form, const QImage& reduced) {
    form.Picture4->setImage(reduced);
    const QRectF label = platform::twipsPlace(*form.Label4);
    const double width = WidthInTwips(form, reduced);
    const double height = HeightInTwips(form, reduced);
    platform::placeSizedInTwips(*form.Picture4, form.twips(),
                                QPointF(label.left() + (label.width() - width) / 2,
                                        label.top() + (label.height() - height) / 2),
                                reduced.size());
}

void holdReducedSecond(Form1& form, const QImage& reduced) {
    form.Image2->setImage(reduced);
    form.Image2->resize(reduced.size());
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
bool applyMergeOperator(Form1& form, const QImage& base) {
    return ApplyOverlay(form, base, sessionOf(form).second, form.state.overlayX,
                        form.state.overlayY, SelectedOperation(form, 7));
}

} // namespace

QString SecondWorkingPath(const Form1& form) {
    return form.program.tempFile(QStringLiteral("tapm.bmp"));
}

void OpenMergePanel(Form1& form) {
    if (shell::FailureShown(form)) return;
    shell::SetStatus(form, mergePanelPrompt, shell::colours::darkBlue);
    const QRectF label = platform::twipsPlace(*form.Label4);
    form.placeTwips(form.Picture4, label.left(), label.top(), label.width(), label.height());
    form.Picture4->setImage(QImage());
    sessionOf(form).secondLoaded = false;
    form.Frame6->show();
    form.Frame6->raise();
    // Its preview does nothing yet: no second picture has been asked for.
    form.Option[7]->setChecked(true);
}

void LoadSecondImage(Form1& form) {
    shell::MainWindowState& s = form.state;
    MergeSession& session = sessionOf(form);
    s.mergeState = 1;
    form.program.workingFormat = 0;
    s.secondWorkingPath = SecondWorkingPath(form);
    s.secondImagePath = document::OpenDialogOf(form).choose(form, secondImageFilter);
    const shell::WaitPointer busy(form);
    const auto removePreviewFile = qScopeGuard([&form] { QFile::remove(PreviewPath(form)); });

    // A cancelled dialog or an unreadable file changes nothing: a picture loaded before in this
    // opening stays, with its copy and its preview.
    const ScratchDib second{imaging::ReadFileIntoDIB(s.secondImagePath)};
    if (second.dib == 0) return;
    session.secondLoaded = false;
    holdReducedSecond(form, QImage());
    s.lastWriteResult = qint16(
        imaging::WriteDIBToFile(second.dib, s.secondWorkingPath, form.program.workingFormat));
    if (s.lastWriteResult == 0) return;
    session.secondLoaded = true;

    // Both pictures by the same percentages, so the preview keeps their relative sizes.
    const QRectF box = platform::twipsPlace(*form.Picture4);
    const QImage& current = form.Picture1->image();
    const qint32 percent = std::min(FitPercent(box.width(), WidthInTwips(form, current)),
                                    FitPercent(box.height(), HeightInTwips(form, current)));
    form.program.zoomPercentX = form.program.zoomPercentY = percent;
    const ScratchDib working{imaging::ReadFileIntoDIB(form.program.workingPath)};
    if (working.dib == 0) return;
    const QImage reducedCurrent = ReducedThroughPreviewFile(form, working.dib, percent, percent);
    if (reducedCurrent.isNull()) return;
    showReducedCurrent(form, reducedCurrent);
    const QImage reducedSecond = ReducedThroughPreviewFile(form, second.dib, percent, percent);
    if (reducedSecond.isNull()) return;
    holdReducedSecond(form, reducedSecond);

    // Loading always ends on "Positif ou Négatif", with its preview.
    form.Option[7]->setChecked(true);
    DrawMergePreview(form);
}

void DrawMergePreview(Form1& form) {
    shell::MainWindowState& s = form.state;
    if (s.mergeState == 0) return;
    const QImage base = form.Picture4->fullPicture();
    if (base.isNull()) return;
    const QImage& second = form.Image2->image();
    s.overlayX = CentredOffset(WidthInTwips(form, base), WidthInTwips(form, second));
    s.overlayY = CentredOffset(HeightInTwips(form, base), HeightInTwips(form, second));
    const QImage preview =
        DrawnAtTwips(form, base, second, s.overlayX, s.overlayY, SelectedOperation(form, 7));
    form.Picture4->setImage(preview.isNull() ? base : preview, base);
}

void CancelMerge(Form1& form) {
    form.Frame6->hide();
    form.Text1->clear();
    form.state.mergeState = 0;
}

void ConfirmMerge(Form1& form) {
    shell::MainWindowState& s = form.state;
    MergeSession& session = sessionOf(form);
    // Nothing of this opening to combine: a copy left by an earlier, cancelled merge is never
    // taken for the second picture, and the panel stays as it is.
    if (!session.secondLoaded) return;
    // The hourglass while the second picture is read and the whole picture combined; the
    // refresh, or the failure, brings the arrow back.
    const shell::WaitPointer busy(form);
    // Read before anything changes, so that a copy gone from the disk leaves the picture, the
    // undo snapshot and the panel as they were.
    const QImage second = PictureOfFile(SecondWorkingPath(form));
    if (second.isNull()) return shell::ShowFailure(form);
    document::TakeUndoSnapshot(form);
    s.mergeState = -1;
    session.second = second;
    QFile::remove(SecondWorkingPath(form));
    session.secondLoaded = false;
    form.Text1->clear();
    const QImage current = form.Picture1->image();
    s.overlayX = confirmedOffset(WidthInTwips(form, current), WidthInTwips(form, second));
    s.overlayY = confirmedOffset(HeightInTwips(form, current), HeightInTwips(form, second));
    form.Frame6->hide();
    // The base of every placement: the picture from before the merge.
    form.Picture4->setImage(current);
    // The panel is gone from the screen while the picture is combined.
    shell::PaintNow(form);
    applyMergeOperator(form, current);
}

void ShowPlacementHint(Form1& form) {
    shell::SetStatus(form, placementHintText, shell::colours::darkBlue);
}

void DropSecondImage(Form1& form, QPointF twips) {
    shell::MainWindowState& s = form.state;
    s.overlayX = wholeTwips(twips.x());
    s.overlayY = wholeTwips(twips.y());
    const shell::WaitPointer busy(form);
    // Each placement starts again from the base, which wipes the one before. When it fails the
    // working file and the view keep the last placement, and the failure stays on the status line.
    if (applyMergeOperator(form, form.Picture4->fullPicture())) ShowPlacementHint(form);
}

} // namespace compose
