// The month copy of a section database, built from the rows it keeps. It holds what copying the
// whole file, deleting every task of another month with the records inside its window and
// compacting the copy would leave: the same schema text, every other table's rows with their
// rowids, the planner statistics and AUTOINCREMENT counters, the page size and the version
// numbers. Its cost follows the month: the records are read only in the stretches that no other
// month's task window covers, and their indexes are written in their own order from the
// section's indexes instead of sorted anew.
#pragma once

#include "exchange/rowcopy.h"
#include "observation/taskwindow.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace exchange {

// Writes the month copy of `sectionFile` for the month text 'yyyy-MM' as the new file
// `copyFile`; `step` is called about every 50 ms while it works. Throws platform::DbError naming
// the section file.
void writeMonthCopy(const QString& sectionFile, const QString& copyFile, const QString& monthText,
                    const std::function<void()>& step = {});

// The stretches, of date ranges and of slots on the first and last days of windows, that hold
// exactly the records lying in none of `windows`. A record's date compares as text and its
// slot as a number; a record without date or slot lies in no window it would need them for.
QList<RecordStretch> recordsOutside(const QList<observation::TaskWindow>& windows);

} // namespace exchange
