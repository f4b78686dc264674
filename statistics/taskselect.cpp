// Builds the per-task select: the task-window predicate, and beside it a plain range on gcrq
// (same records) that lets SQLite serve the select from the record index. Within one date the
// predicate reduces to the date and the slot bounds, which every record then costs less to
// test; the bounds are written +sddm so that the planner keeps choosing the index it chooses
// for the full predicate.
#include "statistics/taskselect.h"

namespace statistics {

QString taskSelectSql(const TaskSelect& t) {
    const observation::TaskWindow& w = t.window;
    // The predicate refuses malformed dates, so they are safe to quote below.
    QString where = observation::taskWindowCondition(w);
    if (w.startDate == w.endDate)
        where = QStringLiteral("gcrq = '%1' and +sddm >= %2 and +sddm <= %3")
                    .arg(w.startDate)
                    .arg(w.startSlot)
                    .arg(w.endSlot);
    else
        where += QStringLiteral(" and gcrq >= '%1' and gcrq <= '%2'").arg(w.startDate, w.endDate);
    if (t.sddm != 0)
        where += QStringLiteral(" and sddm = %1").arg(t.sddm);
    if (t.upOnly)
        where += QStringLiteral(" and hxmc = '上水'");

    QStringList groupColumns = t.groupColumns;
    if (t.byDate)
        groupColumns.prepend(QStringLiteral("gcrq"));
    const QString groups = groupColumns.join(QStringLiteral(", "));
    QString sql = QStringLiteral("select ");
    if (!groups.isEmpty())
        sql += groups + QStringLiteral(", ");
    sql += QStringLiteral("sum(记录数) as n");
    if (t.withStandard)
        sql += QStringLiteral(", sum(记录数 * cdstd) as s");
    // An up sum adds the very values the up pass's own select would add, in the order of the
    // scan; the other records give NULL, which sum() skips, so the up sums stay the same
    // doubles as long as the scan keeps their records in the up pass's order.
    if (t.withUp) {
        sql += QStringLiteral(", sum(case when hxmc = '上水' then 记录数 end) as nu");
        if (t.withStandard)
            sql += QStringLiteral(", sum(case when hxmc = '上水' then 记录数 * cdstd end) as su");
    }
    sql += QStringLiteral(" from t_qvclgcbTJ where ") + where;
    if (!groups.isEmpty())
        sql += QStringLiteral(" group by %1 order by %1").arg(groups);
    return sql;
}

} // namespace statistics
