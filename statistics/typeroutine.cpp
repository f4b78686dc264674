// The ship-type routines (tj_avgcx, tj_Yearavgcx): natural and standard counts per type of the
// section's set, then the six shares.
#include "platform/database.h"
#include "statistics/accumulation.h"
#include "statistics/categorypositions.h"
#include "statistics/routinetransaction.h"
#include "statistics/statisticsengine.h"

#include <QStringList>

namespace statistics {

void StatisticsEngine::byType(const Scope& scope) {
    const std::vector<int> types =
        codes(QStringLiteral("select cxdm from tc_cx where cxlx = :0 order by cxdm"), m_cxlx);
    const CategoryPositions position(types);
    std::vector<float> n(types.size()), s(types.size()), nu(types.size()), su(types.size());

    // Groups of a type outside the set are read and left out. One select per task gives the
    // through and the up sums of each group. Its scan hands the up records of a group over in
    // the order of their length classes, as the scan of an up-only select does, and a record's
    // standard value depends on its class alone: the standard up sums are the doubles an
    // up-only select would give.
    const std::vector<Task> tasks = tasksOf(scope);
    for (const Task& task : tasks) {
        const int g = firstGroup(scope, task);
        platform::DbQuery q =
            select(taskSelect(scope, task, {QStringLiteral("cxdm")}, Pass::ThroughAndUp));
        while (q.next()) {
            pump();
            for (const size_t i : position.of(q, g)) {
                accumulate(n[i], q.number(g + 1));
                accumulate(s[i], q.number(g + 2));
                accumulate(nu[i], q.number(g + 3));
                accumulate(su[i], q.number(g + 4));
            }
        }
    }
    const int d = dayCount(tasks);

    const QString table = scope.table(QStringLiteral("tj_avgcx"));
    RoutineTransaction transaction(m_db);
    const QString sql =
        QStringLiteral("insert into %1 (cxdm, avgcx, avgstdcx, avgUpcx, avgUpstdcx, "
                       "avgDowncx, avgDownstdcx, sddm, YearMonth) values "
                       "(:0, :1, :2, :3, :4, :5, :6, :7, :8)")
            .arg(table);
    for (size_t i = 0; i < types.size(); ++i)
        insert(sql,
               {types[i], average(n[i], d), average(s[i], d), average(nu[i], d), average(su[i], d),
                downAverage(n[i], nu[i], d), downAverage(s[i], su[i], d), scope.sddm, scope.key});
    shares(scope, QStringLiteral("tj_avgcx"), QStringLiteral("cxdm"),
           {"avgcx", "avgstdcx", "avgUpcx", "avgUpstdcx", "avgDowncx", "avgDownstdcx"},
           {"percentcx", "percentstdcx", "percentUpcx", "percentUpstdcx", "percentDowncx",
            "percentDownstdcx"});
    transaction.commit();
}

} // namespace statistics
