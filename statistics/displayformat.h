// Number display of the statistics window: the patterns "0.###" of the grids and "0.##" of
// the all-ships edit boxes, i.e. at most that many decimals, trailing zeros dropped, no
// thousands separator, the decimal point '.', a value that rounds to zero shown as 0.
#pragma once

#include <QString>
#include <QVariant>

namespace statistics {

// The value's shortest decimal form rounded half away from zero to `maxDecimals` decimals.
QString formatFloat(double value, int maxDecimals);

inline QString gridText(double value) {
    return formatFloat(value, 3);
}
inline QString editBoxText(double value) {
    return formatFloat(value, 2);
}

// True for the field values that carry a number display (integers and floating point);
// text and dates keep their own.
bool isNumeric(const QVariant& value);

} // namespace statistics
