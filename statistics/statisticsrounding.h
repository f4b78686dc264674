// The rounding and number texts shared by every statistics value.
#pragma once

#include <QString>

namespace statistics {

// Round(v / 0.001) x 0.001 with 0.001 the nearest double, worked in 80-bit extended precision
// and rounding an exact half to the even neighbour: 3/16 gives 0.187, not 0.188.
double statisticsRound(double v);

// General format: up to 15 significant digits, '.' as the decimal point, no thousands
// separator ("12.345", "0"). Used for the totals written into statements and the all-ships texts.
QString generalText(double v);

} // namespace statistics
