// The operation log t_log: which files were exchanged, when and by which computer.
#pragma once

#include "platform/database.h"

namespace observation {

inline const QString kLogKindExport = QStringLiteral("上报数据");
inline const QString kLogKindImport = QStringLiteral("点击接收数据");

// Writes one row into t_log of the database the connection points at, creating the table
// when it is missing. A failing insert is raised to the caller.
void writeLogRow(platform::DbConnection& db, const QString& logTime, const QString& kind,
                 const QString& content, const QString& operatorName);

} // namespace observation
