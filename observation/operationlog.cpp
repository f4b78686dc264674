/*
 * Appends one t_log row, creating the table first when it is missing, so the insert does not fail
 * only because the log table is absent.
 */
#include "observation/operationlog.h"

#include "observation/schemastatements.h"

namespace observation {

void writeLogRow(platform::DbConnection& db, const QString& logTime, const QString& kind,
                 const QString& content, const QString& operatorName) {
    createLogTable(db);
    db.exec(QStringLiteral("insert into t_log (logtime,czfs,cznr,czr) values(:0,:1,:2,:3)"),
            {logTime, kind, content, operatorName});
}

} // namespace observation
