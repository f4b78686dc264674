// The only two schema changes the program makes at run time, each run on its own.
#pragma once

#include "platform/database.h"

namespace observation {

inline const QString kAddSaveTimeColumn =
    QStringLiteral("alter table t_qvclgcb add czsj varchar(19) ");
inline const QString kCreateLogTable =
    QStringLiteral("create table t_log (logtime varchar(19),czfs varchar(50),cznr memo,czr "
                   "varchar(20))");

// Its failure (the column exists already) is ignored.
inline void addSaveTimeColumn(platform::DbConnection& db) {
    db.tryExec(kAddSaveTimeColumn);
}
// Made only where it is missing, so that a failure to make it (a file that cannot be written)
// is the caller's error and not hidden behind a later "missing table".
inline void createLogTable(platform::DbConnection& db) {
    if (!db.hasTable(QStringLiteral("t_log")))
        db.exec(kCreateLogTable);
}

} // namespace observation
