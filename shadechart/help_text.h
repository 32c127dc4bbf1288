#pragma once

#include <QString>
#include <QStringList>

namespace shadechart {

// The French help text of HelpWindow, line by line.
QStringList HelpLines();

// The same text with every line ended by CR LF.
QString HelpText();

} // namespace shadechart
