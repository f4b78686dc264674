// Statistics rounding. long double is the x87 80-bit format on x86-64 Linux, which the results
// depend on: the tiny excess of the double 0.001 must survive the division.
#include "statistics/statisticsrounding.h"

#include <cmath>

namespace statistics {

static_assert(sizeof(long double) > sizeof(double), "80-bit extended precision is required");

double statisticsRound(double v) {
    const long double step = static_cast<long double>(0.001);
    // nearbyintl follows the default rounding mode: nearest, ties to even.
    const long double units = std::nearbyintl(static_cast<long double>(v) / step);
    return static_cast<double>(units * step);
}

QString generalText(double v) {
    if (v == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(v, 'g', 15);
}

} // namespace statistics
