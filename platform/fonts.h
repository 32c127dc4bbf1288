#pragma once

#include <QFont>

namespace platform {

// The windows' serif ("MS Serif") and sans-serif ("MS Sans Serif") faces at a size in points: the
// the faces themselves when installed, else the families that stand for them (Liberation, else
// DejaVu, else whatever the system offers of that style).
QFont serifFont(double points, bool bold = false);
QFont sansFont(double points, bool bold = false);

} // namespace platform
