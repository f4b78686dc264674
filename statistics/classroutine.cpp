// The length-class routines (tj_avgcd, tj_Yearavgcd): natural counts per class of the
// section's set, then the three shares.
#include "platform/database.h"
#include "statistics/accumulation.h"
#include "statistics/categorypositions.h"
#include "statistics/routinetransaction.h"
#include "statistics/statisticsengine.h"

#include <QStringList>

namespace statistics {

// Works out the per-class averages over every task of the scope and writes one row per class of
// the section's set. The share columns are then filled in, and everything commits together at the
// end.
void StatisticsEngine::byClass(const Scope& scope) {
    const std::vector<int> classes =
        codes(QStringLiteral("select cddm from tc_cbcd where cdlx = :0 order by cddm"), m_cdlx);
    // Maps the class code in column g of a fetched row to positions in `classes`. The loop below
    // adds the row's sums once for each position that of() yields.
    const CategoryPositions position(classes);
    // Both vectors start at zero and are indexed like `classes`. n takes result column g+1 and nu
    // takes g+2 of each row.
    std::vector<float> n(classes.size()), nu(classes.size());

    const std::vector<Task> tasks = tasksOf(scope);
    for (const Task& task : tasks) {
        const int g = firstGroup(scope, task);
        platform::DbQuery q = select(
            taskSelect(scope, task, {QStringLiteral("cddm")}, Pass::ThroughAndUp, Sums::Natural));
        while (q.next()) {
            pump();
            for (const size_t i : position.of(q, g)) {
                accumulate(n[i], q.number(g + 1));
                accumulate(nu[i], q.number(g + 2));
            }
        }
    }
    // A single day count over all tasks feeds every average written below.
    const int d = dayCount(tasks);

    const QString table = scope.table(QStringLiteral("tj_avgcd"));
    RoutineTransaction transaction(m_db);
    const QString sql = QStringLiteral("insert into %1 (cddm, avgcd, avgUpcd, avgDowncd, sddm, "
                                       "YearMonth) values (:0, :1, :2, :3, :4, :5)")
                            .arg(table);
    // Every class of the set gets a row, even one that no fetched row reached; its sums stay 0.
    for (size_t i = 0; i < classes.size(); ++i)
        insert(sql, {classes[i], average(n[i], d), average(nu[i], d), downAverage(n[i], nu[i], d),
                     scope.sddm, scope.key});
    // The average columns and the share columns are passed pairwise in the same order: avgcd with
    // percentcd, avgUpcd with percentUpcd, avgDowncd with percentDowncd.
    shares(scope, QStringLiteral("tj_avgcd"), QStringLiteral("cddm"),
           {"avgcd", "avgUpcd", "avgDowncd"}, {"percentcd", "percentUpcd", "percentDowncd"});
    transaction.commit();
}

} // namespace statistics
