// The all-ships routines (tj_avg, tj_Yearavg): through, up and down, natural and standard.
// Down comes from the "下水" records, not from through minus up, so records of any other
// direction text count in the through values only.
#include "observation/taskwindow.h"
#include "platform/database.h"
#include "statistics/accumulation.h"
#include "statistics/routinetransaction.h"
#include "statistics/statisticsengine.h"

#include <QStringList>

namespace statistics {

AverageTexts StatisticsEngine::allShips(const Scope& scope) {
    float n = 0, s = 0, nu = 0, su = 0, nd = 0, sd = 0;
    const std::vector<Task> tasks = tasksOf(scope);
    for (const Task& task : tasks) {
        // Two scans: the through sums follow one index order and the direction sums another,
        // and one scan cannot reproduce both standard sums to the last bit.
        const int g = firstGroup(scope, task);
        platform::DbQuery through = select(taskSelect(scope, task, {}, Pass::Through));
        while (through.next()) {
            pump();
            accumulate(n, through.number(g));
            accumulate(s, through.number(g + 1));
        }
        platform::DbQuery direction =
            select(taskSelect(scope, task, {QStringLiteral("hxmc")}, Pass::Through));
        while (direction.next()) {
            pump();
            const QString hxmc = direction.text(g);
            if (hxmc == QStringLiteral("上水")) {
                accumulate(nu, direction.number(g + 1));
                accumulate(su, direction.number(g + 2));
            } else if (hxmc == QStringLiteral("下水")) {
                accumulate(nd, direction.number(g + 1));
                accumulate(sd, direction.number(g + 2));
            }
        }
    }
    const int d = dayCount(tasks);
    std::array<double, 6> values{average(n, d),  average(s, d),  average(nu, d),
                                 average(su, d), average(nd, d), average(sd, d)};

    AverageTexts texts;
    if (scope.sddm == 0) {
        // The window shows the six values and the row takes the values read back from there.
        for (size_t i = 0; i < values.size(); ++i)
            texts[i] = generalText(values[i]);
        if (m_shown)
            m_shown(texts);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = texts[i].toDouble();
    }

    RoutineTransaction transaction(m_db);
    insert(
        QStringLiteral("insert into %1 (avgThrough, avgStdThrough, avgUp, avgStdUp, avgDown, "
                       "avgStdDown, sddm, YearMonth) values (:0, :1, :2, :3, :4, :5, :6, :7)")
            .arg(scope.table(QStringLiteral("tj_avg"))),
        {values[0], values[1], values[2], values[3], values[4], values[5], scope.sddm, scope.key});
    transaction.commit();
    return texts;
}

} // namespace statistics
