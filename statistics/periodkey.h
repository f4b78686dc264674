// Period keys of the statistics tables: 'yyyy' for a year, 'yyyy-MM' for a month. A key is
// matched as a prefix of YearMonth (or of a task's StartDate) by the deletes and the views of
// a whole year, so it is checked before anything is deleted and its LIKE wildcards are
// escaped wherever it is matched: a stray "_" or "%" would reach other periods.
#pragma once

#include <QString>

namespace statistics {

// Four ASCII digits, or four digits, '-' and a month 01 to 12.
bool validPeriodKey(const QString& key);

// The LIKE pattern of the texts that begin with `prefix`, its wildcards and the escape
// character taken literally; the statement says kLikeEscape after the pattern.
QString likePrefix(const QString& prefix);
inline const QString kLikeEscape = QStringLiteral(" escape '\\'");

} // namespace statistics
