// The run plan of the statistics window: for a statistics kind, a period mode and the
// show-last box, which rows are deleted, which engine routines run in which order, how the
// progress bar moves and which result view shows the outcome. The window walks it; the
// report dialog runs the same plans on a hidden window; the benchmark times it without one.
// A plan touches only its kind's table and period, so stored results of other kinds stay.
#pragma once

#include "statistics/periodkey.h"
#include "statistics/resultview.h"
#include "statistics/statisticsengine.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

namespace platform {
class DbConnection;
}

namespace statistics {

// The eight statistics kinds, in the order the run driver tests their buttons.
enum class Kind {
    Avg,       // rbavg: all ships, whole day
    AvgCX,     // rbavgCX: by ship type, whole day
    AvgCD,     // rbavgCD: by length class, whole day
    AvgCXCD,   // rbavgCXCD: by type x length class, whole day
    AvgSD,     // rbavgsd: all ships, per slot
    AvgSDCX,   // rbavgSDCX
    AvgSDCD,   // rbavgSDCD
    AvgSDCXCD, // rbavgSDCXCD
};
inline constexpr int kKindCount = 8;

enum class Mode {
    MonthsOfYear, // every month of a year in turn ('Y-01' .. 'Y-12'); the view gets Y
    Month,        // one month 'Y-MM'
    Year,         // one year 'Y' into the year tables
};

bool perSlot(Kind kind);
Breakdown breakdownOf(Kind kind);

// The sixteen engine routines.
enum class Routine {
    TjOnMonthAVG,
    TjOnMonthCX,
    TjOnMonthCD,
    TjOnMonthCXCD,
    TjOnSddmAVG,
    TjOnSddmCX,
    TjOnSddmCD,
    TjOnSddmCXCD,
    TjOnYearAVG,
    TjOnYearCX,
    TjOnYearCD,
    TjOnYearCXCD,
    TjOnYearSDAVG,
    TjOnYearSDCX,
    TjOnYearSDCD,
    TjOnYearSDCXCD,
};
QString routineName(Routine routine);

// The ten result panels of the statistics window.
enum class Panel {
    PavgMonth,
    PavgMonthSD,
    PavgMonthYear,
    PavgMonthYearSD,
    PavgCX,
    PavgCD,
    PavgCXCD,
    PavgSDCX,
    PavgSDCD,
    PavgSDCXCD,
};
inline constexpr int kPanelCount = 10;
QString panelName(Panel panel);
// The panel a run of the kind shows (for rbavg it depends on the mode).
Panel runPanel(Kind kind, Mode mode);
// The panel a click on the kind's button shows (the per-slot all-ships kind differs from
// the run: its edit-box panel in month and year mode).
Panel choicePanel(Kind kind, Mode mode);

// One delete of the rows a plan rebuilds.
struct PlanDelete {
    QString table;
    bool slotRows = false;  // sddm <> 0 instead of sddm = 0
    bool wholeYear = false; // YearMonth like 'Y%' instead of YearMonth = key
    QString key;
    QString sql() const; // the key is a positional parameter
    QVariantList params() const;
};

// One routine call of a plan.
struct PlanStep {
    enum class Advance { None, Before, After };
    Routine routine = Routine::TjOnMonthAVG;
    QString key;
    int sddm = 0; // the slot of a slot routine, 0 for a whole-day routine
    // Let pending window events run before the call.
    bool pendingFirst = false;
    // When the progress bar moves by one: before or after the call, or not at all.
    Advance advance = Advance::None;
};

struct RunPlan {
    Kind kind = Kind::Avg;
    Mode mode = Mode::Month;
    bool showLast = false;
    // The key of the single period ('Y-MM' or 'Y'), or Y in months-of-year mode.
    QString period;
    std::vector<PlanDelete> deletes; // empty on the show-last path
    std::vector<PlanStep> steps;     // empty on the show-last path
    int progressMaximum = 0;         // the bar runs from 0 to this
    Panel panel = Panel::PavgMonth;
    ViewId view;
    // The question asked when the show-last view finds no stored row.
    QString noRowsQuestion;
};

// The refusal of a plan whose period key is malformed (a year list filled from a damaged
// task date), empty when every key of the plan is well formed.
QString periodRefusal(const RunPlan& plan);

// The slots of tc_gcsd (sddm <> 0) in sddm order.
std::vector<int> slotCodes(platform::DbConnection& db);

// The plan for a kind and mode. `year` and `month` are the texts of the year list and the
// month list (trimmed here; the month is ignored in year mode and empty in months-of-year
// mode); `slotList` is the slot list, used by the per-slot kinds.
RunPlan buildRunPlan(Kind kind, Mode mode, const QString& year, const QString& month, bool showLast,
                     const std::vector<int>& slotList);

// Calls one routine of the engine.
void runStep(StatisticsEngine& engine, const PlanStep& step);

// What a plan's execution tells its host.
struct PlanObserver {
    // The deletes are done and the computation begins: show the bar at 0 of `maximum`.
    std::function<void(int maximum)> started;
    // Let pending window events run, before the steps that ask for it.
    std::function<void()> pendingEvents;
    // The bar moved to `position`.
    std::function<void(int position)> progressed;
    // The six texts of a whole-day all-ships routine (the edit boxes of PavgMonth).
    std::function<void(const AverageTexts&)> averagesShown;
};

// Runs the deletes and the steps of a plan on the section database, with the section's
// ship-type and length-class sets; the routines also let pending events run through the
// observer between groups, inserts and share updates. A malformed period is refused with a
// DbError before anything is deleted. A database error ends the run and passes on; the run's
// transaction is rolled back, so the stored results of the kind and period stay as they were.
void executePlan(const RunPlan& plan, platform::DbConnection& db, int sectionCxlx, int sectionCdlx,
                 const PlanObserver& observer = {});
// The same on an engine the host keeps, with the sets, pump and text receiver it has.
// The observer's averagesShown is not used here: the engine's own receiver gets the texts.
void executePlan(const RunPlan& plan, platform::DbConnection& db, StatisticsEngine& engine,
                 const PlanObserver& observer = {});

// The tables and views a plan reads or writes that the section database lacks (an old,
// foreign or damaged file), the tables behind the record view included.
QStringList missingTables(platform::DbConnection& db, const RunPlan& plan);
inline const QString kMissingTablesMessage =
    QStringLiteral("断面数据库中缺少统计所需的表：%1，不能统计。");

} // namespace statistics
