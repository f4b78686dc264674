// Where the data browser puts its workbook: a folder the caller gives (the temporary folder),
// under a name the user can read and find again: the section, then the task's dates. An
// earlier export of the same task is never written over; the user may still have it open.
#pragma once

#include <QString>

namespace observation {

// <folder>/<section>观测数据<start>至<end>.xlsx, one date when the task starts and ends on the
// same day, none when no task is shown; "(2)", "(3)" … before the extension when the name is
// taken.
QString browserExportPath(const QString& folder, const QString& section, const QString& startDate,
                          const QString& endDate);

} // namespace observation
