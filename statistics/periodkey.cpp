// Period key checks and prefix patterns.
#include "statistics/periodkey.h"

#include <algorithm>

namespace statistics {

namespace {
// True for an empty view as well, since all_of over nothing holds; validPeriodKey checks the
// length before calling it.
bool digits(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

// A four-character key must be all digits. A seven-character key must also have its month in
// range, so a month part of 00 or 13 fails, and any other length fails.
bool validPeriodKey(const QString& key) {
    if (key.size() == 4)
        return digits(key);
    if (key.size() != 7 || key[4] != u'-' || !digits(QStringView(key).left(4)) ||
        !digits(QStringView(key).mid(5)))
        return false;
    const int month = QStringView(key).mid(5).toInt();
    return month >= 1 && month <= 12;
}

// Puts a backslash before each backslash, % or _ and appends %. For example, "20_1" becomes
// "20\_1%".
QString likePrefix(const QString& prefix) {
    QString pattern;
    pattern.reserve(prefix.size() + 1);
    for (QChar c : prefix) {
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

} // namespace statistics
