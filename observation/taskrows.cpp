/*
 * Reads and writes the task rows of a section database in t_gcdatetime, one row per task, found by
 * its start date and start slot. It also deletes a task's records from t_qvclgcb. readTask maps
 * the columns by name into a TaskRow, and storedTasks and findTask select the same shared column
 * list, so every name readTask asks for is present.
 */
#include "observation/taskrows.h"

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

namespace {
TaskRow readTask(const DbQuery& q) {
    TaskRow row;
    row.window.startDate = q.text(QStringLiteral("StartDate"));
    row.window.startSlot = q.integer(QStringLiteral("StartTime"));
    row.window.endDate = q.text(QStringLiteral("EndDate"));
    row.window.endSlot = q.integer(QStringLiteral("EndTime"));
    row.days = q.integer(QStringLiteral("tjDate"));
    return row;
}

const QString kTaskColumns = QStringLiteral("StartDate, StartTime, EndDate, EndTime, tjDate");
} // namespace

QList<TaskRow> storedTasks(DbConnection& section) {
    QList<TaskRow> rows;
    DbQuery q(section, QStringLiteral("select %1 from t_gcdatetime").arg(kTaskColumns));
    while (q.next())
        rows.append(readTask(q));
    return rows;
}

// When several rows share the start, only the first one the query returns is given back.
std::optional<TaskRow> findTask(DbConnection& section, const QString& startDate, int startSlot) {
    DbQuery q(section,
              QStringLiteral("select %1 from t_gcdatetime where StartDate = :0 and StartTime = :1")
                  .arg(kTaskColumns),
              {startDate, startSlot});
    if (!q.next())
        return std::nullopt;
    return readTask(q);
}

void insertTask(DbConnection& section, const TaskWindow& w, int days) {
    // gctable is always written as t_qvclgcb, the table from which clearTaskRecords deletes the
    // task's records.
    section.exec(
        QStringLiteral("insert into t_gcdateTime(gctable,Startdate,Starttime,EndDate,"
                       "EndTime,tjDate) values(:0,:1,:2,:3,:4,:5)"),
        {QStringLiteral("t_qvclgcb"), w.startDate, w.startSlot, w.endDate, w.endSlot, days});
}

// The row is found by its unchanged start; when no row has that start, nothing is written.
void updateTaskLength(DbConnection& section, const TaskWindow& w, int days) {
    section.exec(QStringLiteral("update t_gcdatetime set tjDate = :0, EndDate = :1, EndTime = :2 "
                                "where StartDate = :3 and StartTime = :4"),
                 {days, w.endDate, w.endSlot, w.startDate, w.startSlot});
}

// The condition comes from taskWindowCondition, applied to the record's date column gcrq and slot
// column sddm.
void clearTaskRecords(DbConnection& section, const TaskWindow& window) {
    section.exec(QStringLiteral("delete from t_qvclgcb where ") +
                 taskWindowCondition(window, QStringLiteral("gcrq"), QStringLiteral("sddm")));
}

} // namespace observation
