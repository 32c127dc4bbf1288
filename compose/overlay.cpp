#include "overlay.h"

#include "document/working_file.h"
#include "imaging/dib.h"
#include "shell/display.h"
#include "shell/main_window.h"
#include "shell/status_line.h"

#include "platform/twips.h"

#include <QRadioButton>

#include <algorithm>
#include <climits>

namespace compose {

using imaging::RasterOperation;
using shell::Form1;

RasterOperation SelectedOperation(const Form1& form, int firstOption) {
    static constexpr RasterOperation firstFive[] = {
        RasterOperation::MergePaint, RasterOperation::SourceAnd, RasterOperation::NotSourceErase,
        RasterOperation::SourceErase, RasterOperation::SourceInvert};
    for (int i = 0; i < 5; ++i)
        if (form.Option[firstOption + i]->isChecked()) return firstFive[i];
    return RasterOperation::SourcePaint;
}

qint32 CentredOffset(double boxTwips, double pictureTwips) {
    const double offset = platform::roundHalfEven((boxTwips - pictureTwips) / 2);
    return qint32(std::clamp(offset, double(INT_MIN), double(INT_MAX)));
}

double WidthInTwips(const Form1& form, const QImage& picture) {
    return form.twips().fromPixelsX(picture.width());
}

double HeightInTwips(const Form1& form, const QImage& picture) {
    return form.twips().fromPixelsY(picture.height());
}

QImage DrawnAtTwips(const Form1& form, const QImage& box, const QImage& picture, qint32 xTwips,
                    qint32 yTwips, RasterOperation op) {
    const platform::Twips t = form.twips();
    return imaging::DrawWithRasterOperation(box, picture, t.toPixelsX(xTwips), t.toPixelsY(yTwips),
                                            op);
}

bool ApplyOverlay(Form1& form, QImage destination, const QImage& source, qint32 xTwips,
                  qint32 yTwips, RasterOperation op) {
    const platform::Twips t = form.twips();
    const bool drawn = imaging::DrawOnWithRasterOperation(destination, source, t.toPixelsX(xTwips),
                                                          t.toPixelsY(yTwips), op);
    const imaging::DibHandle dib = drawn ? imaging::DIBFromImage(destination) : 0;
    if (dib == 0 || !document::WriteWorkingFile(form, dib)) {
        imaging::DIBFree(dib);
        shell::ShowFailure(form);
        return false;
    }
    // Made the current picture too, not only written: a command that works on currentDib
    // without a menu opening first (the 8-bit display option, a pending clip insertion) must
    // find the combined picture, or it would bring back the one from before and lose this work.
    document::SetCurrent(form, dib);
    shell::RefreshDisplay(form);
    return true;
}

} // namespace compose
