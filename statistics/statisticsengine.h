// The statistics engine: month, slot and year averages of one section database, written into
// its tj_ tables, with the shares of the ship-type and length-class tables.
#pragma once

#include "platform/database.h"
#include "statistics/routinetransaction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <vector>

namespace statistics {

// The six all-ships values as shown in the window, in the order through, standard through,
// up, standard up, down, standard down.
using AverageTexts = std::array<QString, 6>;

class StatisticsEngine {
public:
    // The connection points at the section database; the sets are its t_yhxx cxlx and cdlx.
    StatisticsEngine(platform::DbConnection& connection, int sectionCxlx, int sectionCdlx);

    void setSectionSets(int sectionCxlx, int sectionCdlx);
    int sectionCxlx() const { return m_cxlx; }
    int sectionCdlx() const { return m_cdlx; }

    // A run of routine calls as one transaction: a run driver holds it from its first delete
    // to its last routine, so that the run commits once instead of once per routine (the
    // routines join it). An error that leaves it rolls it back, deletes included, so a failed
    // run leaves the stored results of its kind and period as they were.
    [[nodiscard]] RoutineTransaction runTransaction() {
        return RoutineTransaction(m_db, RoutineTransaction::OnError::RollBack);
    }

    // Runs pending window events between groups, inserts and share updates.
    void setPendingEvents(std::function<void()> pump) { m_pump = std::move(pump); }
    // Receives the six texts of a whole-day all-ships routine before its row is inserted.
    void setAveragesShown(std::function<void(const AverageTexts&)> shown) {
        m_shown = std::move(shown);
    }

    // Month 'yyyy-MM', whole day (sddm 0). The all-ships routine returns its six texts.
    AverageTexts TjOnMonthAVG(const QString& yearMonth);
    void TjOnMonthCX(const QString& yearMonth);
    void TjOnMonthCD(const QString& yearMonth);
    void TjOnMonthCXCD(const QString& yearMonth);
    // Month, one slot 1..24.
    void TjOnSddmAVG(const QString& yearMonth, int sddm);
    void TjOnSddmCX(const QString& yearMonth, int sddm);
    void TjOnSddmCD(const QString& yearMonth, int sddm);
    void TjOnSddmCXCD(const QString& yearMonth, int sddm);
    // Year 'yyyy', whole day.
    AverageTexts TjOnYearAVG(const QString& year);
    void TjOnYearCX(const QString& year);
    void TjOnYearCD(const QString& year);
    void TjOnYearCXCD(const QString& year);
    // Year, one slot.
    void TjOnYearSDAVG(const QString& year, int sddm);
    void TjOnYearSDCX(const QString& year, int sddm);
    void TjOnYearSDCD(const QString& year, int sddm);
    void TjOnYearSDCXCD(const QString& year, int sddm);

private:
    // What a call works on: the period key, the slot (0 the whole day) and month or year.
    struct Scope {
        QString key;
        int sddm = 0;
        bool year = false;
        QString table(const QString& monthTable) const;
    };
    struct Task {
        QString startDate;
        int startTime = 0;
        QString endDate;
        int endTime = 0;
        int tjDate = 0;
    };

    AverageTexts allShips(const Scope& scope);
    void byType(const Scope& scope);
    void byClass(const Scope& scope);
    void byPair(const Scope& scope);
    void shares(const Scope& scope, const QString& monthTable, const QString& codeColumn,
                const std::vector<QString>& valueColumns, const std::vector<QString>& shareColumns);

    std::vector<Task> tasksOf(const Scope& scope);
    std::vector<int> codes(const QString& sql, int set);
    // Records of a task: the natural sum n (of 记录数) and, when asked, the standard sum s
    // (of 记录数 x cdstd) per group of `groupColumns`; month routines group by the record
    // date first. Pass::ThroughAndUp reads the up sums nu (and su) of the hxmc = '上水'
    // records beside the through sums, in the same scan.
    enum class Sums { Natural, NaturalAndStandard };
    enum class Pass { Through, ThroughAndUp };
    QString taskSelect(const Scope& scope, const Task& task, QStringList groupColumns, Pass pass,
                       Sums sums = Sums::NaturalAndStandard) const;
    // A month select groups by the date only when the task window spans several dates: within
    // one date the groups are the same without it, and the sort behind them is cheaper.
    static bool byDate(const Scope& scope, const Task& task) {
        return !scope.year && task.startDate != task.endDate;
    }
    // Position of the first grouping column in a row of taskSelect (the record date leads when
    // grouped by); n and s follow the grouping columns. Rows are read by position, since a
    // lookup by name rebuilds the row's field list each time.
    static int firstGroup(const Scope& scope, const Task& task) {
        return byDate(scope, task) ? 1 : 0;
    }
    // A read-only, forward-only select: the results are read once, in order.
    platform::DbQuery select(const QString& sql, const QVariantList& params = {});
    // The day count: the sum of tjDate, a zero sum counting as one.
    static int dayCount(const std::vector<Task>& tasks);
    void insert(const QString& sql, const QVariantList& params);
    void pump() const;

    platform::DbConnection& m_db;
    int m_cxlx;
    int m_cdlx;
    std::function<void()> m_pump;
    std::function<void(const AverageTexts&)> m_shown;
};

} // namespace statistics
