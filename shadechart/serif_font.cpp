/*
 * Builds a bold font of the given point size from a list of families tried in order, with a serif
 * style hint as the last fallback.
 */
#include "serif_font.h"

#include <QStringList>

namespace shadechart {

QFont msSerifFont(double pointSize) {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"),
                                 QStringLiteral("DejaVu Serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

} // namespace shadechart
