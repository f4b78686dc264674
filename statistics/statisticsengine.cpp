// The engine's entry points and the steps its routines share: the tasks of a period, the
// category lists and the per-task select over t_qvclgcbTJ.
#include "statistics/statisticsengine.h"

#include "observation/taskwindow.h"
#include "platform/database.h"
#include "statistics/periodkey.h"
#include "statistics/taskselect.h"

#include <QStringList>

namespace statistics {

// Stores the sets only; until the setters are called there is no event pump or text receiver, and
// pump() does nothing.
StatisticsEngine::StatisticsEngine(platform::DbConnection& connection, int sectionCxlx,
                                   int sectionCdlx)
    : m_db(connection), m_cxlx(sectionCxlx), m_cdlx(sectionCdlx) {}

// Affects only the routine calls made after it.
void StatisticsEngine::setSectionSets(int sectionCxlx, int sectionCdlx) {
    m_cxlx = sectionCxlx;
    m_cdlx = sectionCdlx;
}

// Month tables are named tj_avg...; their year twins tj_Yearavg...
QString StatisticsEngine::Scope::table(const QString& monthTable) const {
    // mid(3) drops the leading "tj_", so "tj_avgX" becomes "tj_YearavgX"; month scopes keep the
    // name unchanged.
    if (!year)
        return monthTable;
    return QStringLiteral("tj_Year") + monthTable.mid(3);
}

// Each entry point builds a Scope of key, slot and year flag and passes it to one of four workers.
// The whole-day routines pass slot 0, and only the two whole-day all-ships routines return the
// texts.
AverageTexts StatisticsEngine::TjOnMonthAVG(const QString& k) {
    return allShips({k, 0, false});
}
void StatisticsEngine::TjOnMonthCX(const QString& k) {
    byType({k, 0, false});
}
void StatisticsEngine::TjOnMonthCD(const QString& k) {
    byClass({k, 0, false});
}
void StatisticsEngine::TjOnMonthCXCD(const QString& k) {
    byPair({k, 0, false});
}
void StatisticsEngine::TjOnSddmAVG(const QString& k, int s) {
    allShips({k, s, false});
}
void StatisticsEngine::TjOnSddmCX(const QString& k, int s) {
    byType({k, s, false});
}
void StatisticsEngine::TjOnSddmCD(const QString& k, int s) {
    byClass({k, s, false});
}
void StatisticsEngine::TjOnSddmCXCD(const QString& k, int s) {
    byPair({k, s, false});
}
AverageTexts StatisticsEngine::TjOnYearAVG(const QString& k) {
    return allShips({k, 0, true});
}
void StatisticsEngine::TjOnYearCX(const QString& k) {
    byType({k, 0, true});
}
void StatisticsEngine::TjOnYearCD(const QString& k) {
    byClass({k, 0, true});
}
void StatisticsEngine::TjOnYearCXCD(const QString& k) {
    byPair({k, 0, true});
}
void StatisticsEngine::TjOnYearSDAVG(const QString& k, int s) {
    allShips({k, s, true});
}
void StatisticsEngine::TjOnYearSDCX(const QString& k, int s) {
    byType({k, s, true});
}
void StatisticsEngine::TjOnYearSDCD(const QString& k, int s) {
    byClass({k, s, true});
}
void StatisticsEngine::TjOnYearSDCXCD(const QString& k, int s) {
    byPair({k, s, true});
}

// Tasks are matched by start date against the likePrefix pattern of the key, with the key bound
// rather than spliced, and come back sorted by start date and time.
std::vector<StatisticsEngine::Task> StatisticsEngine::tasksOf(const Scope& scope) {
    // A task counts for the period in which it starts. The key may come from the user.
    platform::DbQuery q =
        select(QStringLiteral("select StartDate, StartTime, EndDate, EndTime, tjDate "
                              "from t_gcdatetime where StartDate like :0") +
                   kLikeEscape + QStringLiteral(" order by StartDate, StartTime"),
               {likePrefix(scope.key)});
    std::vector<Task> tasks;
    while (q.next())
        tasks.push_back({q.text(0), q.integer(1), q.text(2), q.integer(3), q.integer(4)});
    return tasks;
}

// The caller's sql binds the set as its only parameter, and each row gives one code from its first
// column.
std::vector<int> StatisticsEngine::codes(const QString& sql, int set) {
    platform::DbQuery q = select(sql, {set});
    std::vector<int> out;
    while (q.next())
        out.push_back(q.integer(0));
    return out;
}

// The task's start and end become the record window; byDate and the two enums choose the date
// grouping, the standard sums and the up pass.
QString StatisticsEngine::taskSelect(const Scope& scope, const Task& task, QStringList groupColumns,
                                     Pass pass, Sums sums) const {
    const observation::TaskWindow window{task.startDate, task.startTime, task.endDate,
                                         task.endTime};
    return taskSelectSql({window, scope.sddm, byDate(scope, task), std::move(groupColumns), false,
                          sums == Sums::NaturalAndStandard, pass == Pass::ThroughAndUp});
}

// For tjDate values 1, 2 and 0 the count is 3; no tasks, or an all-zero sum, gives 1, so the count
// is never 0.
int StatisticsEngine::dayCount(const std::vector<Task>& tasks) {
    // Every task of the period counts, with or without records.
    qint32 d = 0;
    for (const Task& t : tasks)
        d += t.tjDate;
    return d == 0 ? 1 : d;
}

// Forward-only is set before the query is opened, since it must be set before execution; the open
// query is returned to the caller.
platform::DbQuery StatisticsEngine::select(const QString& sql, const QVariantList& params) {
    platform::DbQuery q(m_db);
    q.raw().setForwardOnly(true);
    q.open(sql, params);
    return q;
}

// Lets pending events run before each write.
void StatisticsEngine::insert(const QString& sql, const QVariantList& params) {
    pump();
    m_db.exec(sql, params);
}

// Does nothing until setPendingEvents has supplied a pump.
void StatisticsEngine::pump() const {
    if (m_pump)
        m_pump();
}

} // namespace statistics
