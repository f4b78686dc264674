// Arithmetic of the accumulators: 32-bit float sums, averages worked in extended precision
// and rounded by the statistics rounding.
#pragma once

#include "statistics/statisticsrounding.h"

namespace statistics {

// Adds a group sum read from the database; the result is kept at 32 bits.
inline void accumulate(float& sum, double groupSum) {
    sum = static_cast<float>(static_cast<long double>(sum) + groupSum);
}

// R(sum / d), the quotient taken in extended precision and handed on as a double.
inline double average(float sum, int days) {
    return statisticsRound(static_cast<double>(static_cast<long double>(sum) / days));
}

// R((through - up) / d) from the unrounded sums.
inline double downAverage(float through, float up, int days) {
    const long double down = static_cast<long double>(through) - static_cast<long double>(up);
    return statisticsRound(static_cast<double>(down / days));
}

} // namespace statistics
