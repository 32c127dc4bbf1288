#pragma once

#include <QFont>

namespace shadechart {

// The windows' "MS Serif" at the given size, bold: the installed serif family that stands for it
// (Liberation Serif or DejaVu Serif, else whatever serif the system offers).
QFont msSerifFont(double pointSize);

} // namespace shadechart
