// What the numeric fields hold: digits; digits and "." in decimal quantities; digits and "-"
// in telephone numbers. The windows' key filters and the checks on save (which catch pasted
// text) use the same rules.
#pragma once

#include <QString>
#include <algorithm>

namespace platform {

inline bool isDigitKey(QChar c) {
    return c >= u'0' && c <= u'9';
}
inline bool isDecimalKey(QChar c) {
    return isDigitKey(c) || c == u'.';
}
inline bool isTelephoneKey(QChar c) {
    return isDigitKey(c) || c == u'-';
}
// Only characters the telephone field's keys let through (an empty text passes).
inline bool isTelephoneText(const QString& text) {
    return std::all_of(text.begin(), text.end(), isTelephoneKey);
}

} // namespace platform
