// The only two schema changes the program makes at run time. Each runs on its own and its
// failure (the column or table exists already) is ignored.
#pragma once

#include "platform/database.h"

namespace observation {

inline const QString kAddSaveTimeColumn =
    QStringLiteral("alter table t_qvclgcb add czsj varchar(19) ");
inline const QString kCreateLogTable =
    QStringLiteral("create table t_log (logtime varchar(19),czfs varchar(50),cznr memo,czr "
                   "varchar(20))");

inline void addSaveTimeColumn(platform::DbConnection& db) {
    db.tryExec(kAddSaveTimeColumn);
}
inline void createLogTable(platform::DbConnection& db) {
    db.tryExec(kCreateLogTable);
}

} // namespace observation
