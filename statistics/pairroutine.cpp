// The type x length-class routines (tj_avgcxcd, tj_Yearavgcxcd): natural counts per pair of
// the section's sets, types outside and classes inside; no shares.
#include "platform/database.h"
#include "statistics/accumulation.h"
#include "statistics/categorypositions.h"
#include "statistics/routinetransaction.h"
#include "statistics/statisticsengine.h"

#include <QStringList>

namespace statistics {

// Applies the same per-task accumulation to each pair of ship type and length class of the
// section's sets. It writes every pair and has no share step.
void StatisticsEngine::byPair(const Scope& scope) {
    const std::vector<int> types =
        codes(QStringLiteral("select cxdm from tc_cx where cxlx = :0 order by cxdm"), m_cxlx);
    const std::vector<int> classes =
        codes(QStringLiteral("select cddm from tc_cbcd where cdlx = :0 order by cddm"), m_cdlx);
    // taskSelect is asked for cddm first and cxdm second. So the class code is read at column g,
    // the type code at g+1, and the two sums follow at g+2 and g+3.
    const CategoryPositions typeAt(types), classAt(classes);
    // [type position][class position]
    std::vector<std::vector<float>> n(types.size(), std::vector<float>(classes.size()));
    // nu copies the all-zero shape of n, type positions outside and class positions inside.
    auto nu = n;

    const std::vector<Task> tasks = tasksOf(scope);
    for (const Task& task : tasks) {
        const int g = firstGroup(scope, task);
        platform::DbQuery q =
            select(taskSelect(scope, task, {QStringLiteral("cddm"), QStringLiteral("cxdm")},
                              Pass::ThroughAndUp, Sums::Natural));
        while (q.next()) {
            pump();
            // The class positions are fetched once per row. Each type position is then crossed
            // with each class position, so a row with two type positions and one class position
            // adds its sums to two cells.
            const std::vector<size_t>& classPositions = classAt.of(q, g);
            for (const size_t i : typeAt.of(q, g + 1))
                for (const size_t j : classPositions) {
                    accumulate(n[i][j], q.number(g + 2));
                    accumulate(nu[i][j], q.number(g + 3));
                }
        }
    }
    const int d = dayCount(tasks);

    const QString table = scope.table(QStringLiteral("tj_avgcxcd"));
    RoutineTransaction transaction(m_db);
    const QString sql = QStringLiteral("insert into %1 (cxdm, cddm, avgcxcd, avgUpcxcd, "
                                       "avgDowncxcd, sddm, YearMonth) values "
                                       "(:0, :1, :2, :3, :4, :5, :6)")
                            .arg(table);
    // The full cross product is written. For example, 5 types and 4 classes give 20 rows, and a
    // pair without traffic gets zero averages.
    for (size_t i = 0; i < types.size(); ++i)
        for (size_t j = 0; j < classes.size(); ++j)
            insert(sql, {types[i], classes[j], average(n[i][j], d), average(nu[i][j], d),
                         downAverage(n[i][j], nu[i][j], d), scope.sddm, scope.key});
    transaction.commit();
}

} // namespace statistics
