/*
 * Builds fonts from a list of families tried in order, with a style hint that picks a system face
 * of the right kind when no listed family is installed.
 */
#include "fonts.h"

#include <QStringList>

namespace platform {

namespace {
// The size is set in points, as a fraction, so a size such as 8.25 is kept.
QFont font(const QStringList& families, QFont::StyleHint style, double points, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(style);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
} // namespace

QFont serifFont(double points, bool bold) {
    return font({QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"),
                 QStringLiteral("DejaVu Serif")},
                QFont::Serif, points, bold);
}

QFont sansFont(double points, bool bold) {
    return font({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("DejaVu Sans")},
                QFont::SansSerif, points, bold);
}

} // namespace platform
