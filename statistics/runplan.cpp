// Building and executing run plans. The order of the steps is the one the statistics
// window has always used: per-slot kinds walk the slots outside and, in months-of-year
// mode, the twelve months inside each slot.
#include "statistics/runplan.h"

#include "platform/database.h"

#include <QStringList>

namespace statistics {

namespace {

// The months-of-year mode runs one step per month for each slot, and the bar moves this many times
// per slot.
constexpr int kMonths = 12;

// Pads the month to two digits, so month 3 gives 'Y-03' and month 11 gives 'Y-11', the 'Y-MM' form
// of a month key.
QString monthKey(const QString& year, int month) {
    return year + u'-' + QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
}

// Month, slot, year and year-slot routines each come in the four breakdowns' order.
Routine routineFor(Kind kind, Mode mode) {
    // Families are 0 month, 1 slot, 2 year and 3 year-slot; months-of-year mode uses the month
    // families because its steps pass month keys. For AvgSDCD in year mode, per-slot gives family
    // 3 and breakdown 6 % 4 = 2, so the routine is 3 * 4 + 2 = 14, TjOnYearSDCD.
    int family = 0;
    if (perSlot(kind))
        family = mode == Mode::Year ? 3 : 1;
    else
        family = mode == Mode::Year ? 2 : 0;
    return Routine(family * 4 + int(breakdownOf(kind)));
}

// Only year mode writes the year tables; months-of-year mode writes month rows. Whole-day and slot
// rows of a breakdown share one table and are told apart by sddm, as PlanDelete's filter shows.
QString tableOf(Kind kind, Mode mode) {
    return statisticsTable(breakdownOf(kind), mode == Mode::Year);
}

// Each mode has a whole-day shape and a per-slot shape; year is reached after the switch.
PeriodShape shapeOf(Kind kind, Mode mode) {
    const bool bySlot = perSlot(kind);
    switch (mode) {
    case Mode::MonthsOfYear:
        return bySlot ? PeriodShape::SlotsOfMonthsOfYear : PeriodShape::MonthsOfYear;
    case Mode::Month:
        return bySlot ? PeriodShape::SlotsOfMonth : PeriodShape::Month;
    case Mode::Year:
        break;
    }
    return bySlot ? PeriodShape::SlotsOfYear : PeriodShape::Year;
}

// Views count as present too, the name matches in any letter case, and one returned row is enough.
bool tableExists(platform::DbConnection& db, const QString& name) {
    platform::DbQuery q(db,
                        QStringLiteral("select 1 from sqlite_master where type in ('table', "
                                       "'view') and name = :0 collate nocase"),
                        {name});
    return q.next();
}

} // namespace

// Relies on the Kind order: the four whole-day kinds come first, and every kind from AvgSD on is
// per slot.
bool perSlot(Kind kind) {
    return int(kind) >= int(Kind::AvgSD);
}

// The per-slot kinds repeat the whole-day kinds' breakdown order, so AvgSDCX (5) gives 5 % 4 = 1,
// the same breakdown as AvgCX.
Breakdown breakdownOf(Kind kind) {
    return Breakdown(int(kind) % 4);
}

// A routine value r splits into family r / 4 and breakdown r % 4, so routine 14 gives "TjOnYearSD"
// + "CD"; both arrays must keep the Routine enum's order.
QString routineName(Routine routine) {
    static const char* const families[] = {"TjOnMonth", "TjOnSddm", "TjOnYear", "TjOnYearSD"};
    static const char* const breakdowns[] = {"AVG", "CX", "CD", "CXCD"};
    const int r = int(routine);
    return QLatin1String(families[r / 4]) + QLatin1String(breakdowns[r % 4]);
}

// Indexed by the Panel value, so the names must stay in the enum's order.
QString panelName(Panel panel) {
    static const char* const names[] = {
        "PavgMonth", "PavgMonthSD", "PavgMonthYear", "PavgMonthYearSD", "PavgCX",
        "PavgCD",    "PavgCXCD",    "PavgSDCX",      "PavgSDCD",        "PavgSDCXCD"};
    return QLatin1String(names[int(panel)]);
}

// The per-slot all-ships kind shows PavgMonthYearSD after a run in every mode; only Avg changes
// panel with the mode.
Panel runPanel(Kind kind, Mode mode) {
    switch (kind) {
    case Kind::Avg:
        return mode == Mode::MonthsOfYear ? Panel::PavgMonthYear : Panel::PavgMonth;
    case Kind::AvgCX:
        return Panel::PavgCX;
    case Kind::AvgCD:
        return Panel::PavgCD;
    case Kind::AvgCXCD:
        return Panel::PavgCXCD;
    case Kind::AvgSD:
        return Panel::PavgMonthYearSD;
    case Kind::AvgSDCX:
        return Panel::PavgSDCX;
    case Kind::AvgSDCD:
        return Panel::PavgSDCD;
    case Kind::AvgSDCXCD:
        break;
    }
    return Panel::PavgSDCXCD;
}

// Differs from runPanel only for AvgSD outside months-of-year mode.
Panel choicePanel(Kind kind, Mode mode) {
    if (kind == Kind::AvgSD && mode != Mode::MonthsOfYear)
        return Panel::PavgMonthSD;
    return runPanel(kind, mode);
}

// With slotRows false and wholeYear true this gives "delete from T where sddm = 0 and YearMonth
// like :0" followed by kLikeEscape; the table name is spliced in and the key is bound.
QString PlanDelete::sql() const {
    return QStringLiteral("delete from %1 where %2 and YearMonth %3")
        .arg(table, slotRows ? QStringLiteral("sddm <> 0") : QStringLiteral("sddm = 0"),
             wholeYear ? QStringLiteral("like :0") + kLikeEscape : QStringLiteral("= :0"));
}

// The single bound value: in whole-year mode the likePrefix pattern of the key, for the like
// match; otherwise the key as it stands.
QVariantList PlanDelete::params() const {
    return {wholeYear ? likePrefix(key) : key};
}

// The period and each step key must all pass. A show-last plan has no steps, so only its period is
// checked; an empty result lets the plan run.
QString periodRefusal(const RunPlan& plan) {
    bool valid = validPeriodKey(plan.period);
    for (const PlanStep& step : plan.steps)
        valid = valid && validPeriodKey(step.key);
    if (valid)
        return {};
    return QStringLiteral("统计时段“%1”格式不对：年份应为四位数字，月份为01至12，不能统计。")
        .arg(plan.period);
}

// Slot 0 marks whole-day rows, so it is left out.
std::vector<int> slotCodes(platform::DbConnection& db) {
    platform::DbQuery q(db, QStringLiteral("select * from tc_gcsd where sddm <> 0 order by sddm "));
    std::vector<int> slotList;
    while (q.next())
        slotList.push_back(q.integer(QStringLiteral("sddm")));
    return slotList;
}

// A show-last plan returns once the view fields are set, with no deletes, no steps and a progress
// maximum of 0.
RunPlan buildRunPlan(Kind kind, Mode mode, const QString& yearText, const QString& monthText,
                     bool showLast, const std::vector<int>& slotList) {
    const QString year = yearText.trimmed();
    RunPlan plan;
    plan.kind = kind;
    plan.mode = mode;
    plan.showLast = showLast;
    // In month mode the trimmed month text is appended, so year "Y " and month " 03" give "Y-03";
    // the other modes keep the bare year.
    plan.period = mode == Mode::Month ? year + u'-' + monthText.trimmed() : year;
    plan.panel = runPanel(kind, mode);
    plan.view = {shapeOf(kind, mode), breakdownOf(kind)};
    plan.noRowsQuestion = mode == Mode::Month
                              ? QStringLiteral("没有所查月份统计结果,是否进行统计？")
                              : QStringLiteral("没有所查年份统计结果,是否进行统计？");
    if (showLast)
        return plan;

    // One delete per plan: slot rows for the per-slot kinds and whole-day rows otherwise. In
    // months-of-year mode it removes the rows of the whole year at once instead of one month at a
    // time.
    plan.deletes.push_back(
        {tableOf(kind, mode), perSlot(kind), mode == Mode::MonthsOfYear, plan.period});
    const Routine routine = routineFor(kind, mode);
    using Advance = PlanStep::Advance;
    if (!perSlot(kind)) {
        if (mode == Mode::MonthsOfYear) {
            // Each month step lets events run first and moves the bar after its call, so the bar
            // ends at 12 of 12.
            for (int m = 1; m <= kMonths; ++m)
                plan.steps.push_back({routine, monthKey(year, m), 0, true, Advance::After});
            plan.progressMaximum = kMonths;
        } else {
            // A single call: the bar stands at 0 while it runs.
            plan.steps.push_back({routine, plan.period, 0, false, Advance::None});
            plan.progressMaximum = 1;
        }
        return plan;
    }
    // Slots are the outer loop and months the inner one. In months-of-year mode only a slot's
    // first month lets events run, and the bar moves before each call, so with 3 slots the 36
    // steps move it from 1 to 36 and it reaches 36 as the last call starts.
    for (const int slot : slotList) {
        if (mode == Mode::MonthsOfYear) {
            for (int m = 1; m <= kMonths; ++m)
                plan.steps.push_back({routine, monthKey(year, m), slot, m == 1, Advance::Before});
        } else {
            plan.steps.push_back({routine, plan.period, slot, true, Advance::After});
        }
    }
    // Equals the number of steps that move the bar. An empty slot list gives no steps and a
    // maximum of 0.
    plan.progressMaximum = int(slotList.size()) * (mode == Mode::MonthsOfYear ? kMonths : 1);
    return plan;
}

// Slot routines get the step's sddm and the others only the key; the texts returned by the
// all-ships routines are dropped here.
void runStep(StatisticsEngine& engine, const PlanStep& step) {
    const QString& k = step.key;
    const int s = step.sddm;
    switch (step.routine) {
    case Routine::TjOnMonthAVG:
        engine.TjOnMonthAVG(k);
        break;
    case Routine::TjOnMonthCX:
        engine.TjOnMonthCX(k);
        break;
    case Routine::TjOnMonthCD:
        engine.TjOnMonthCD(k);
        break;
    case Routine::TjOnMonthCXCD:
        engine.TjOnMonthCXCD(k);
        break;
    case Routine::TjOnSddmAVG:
        engine.TjOnSddmAVG(k, s);
        break;
    case Routine::TjOnSddmCX:
        engine.TjOnSddmCX(k, s);
        break;
    case Routine::TjOnSddmCD:
        engine.TjOnSddmCD(k, s);
        break;
    case Routine::TjOnSddmCXCD:
        engine.TjOnSddmCXCD(k, s);
        break;
    case Routine::TjOnYearAVG:
        engine.TjOnYearAVG(k);
        break;
    case Routine::TjOnYearCX:
        engine.TjOnYearCX(k);
        break;
    case Routine::TjOnYearCD:
        engine.TjOnYearCD(k);
        break;
    case Routine::TjOnYearCXCD:
        engine.TjOnYearCXCD(k);
        break;
    case Routine::TjOnYearSDAVG:
        engine.TjOnYearSDAVG(k, s);
        break;
    case Routine::TjOnYearSDCX:
        engine.TjOnYearSDCX(k, s);
        break;
    case Routine::TjOnYearSDCD:
        engine.TjOnYearSDCD(k, s);
        break;
    case Routine::TjOnYearSDCXCD:
        engine.TjOnYearSDCXCD(k, s);
        break;
    }
}

// Builds an engine for this run alone and installs only the callbacks the observer actually has.
void executePlan(const RunPlan& plan, platform::DbConnection& db, int sectionCxlx, int sectionCdlx,
                 const PlanObserver& observer) {
    StatisticsEngine engine(db, sectionCxlx, sectionCdlx);
    if (observer.pendingEvents)
        engine.setPendingEvents(observer.pendingEvents);
    if (observer.averagesShown)
        engine.setAveragesShown(observer.averagesShown);
    executePlan(plan, db, engine, observer);
}

void executePlan(const RunPlan& plan, platform::DbConnection& db, StatisticsEngine& engine,
                 const PlanObserver& observer) {
    // Checked before the transaction opens, so a refused plan deletes nothing.
    const QString refusal = periodRefusal(plan);
    if (!refusal.isEmpty())
        throw platform::DbError(refusal);
    // One commit for the whole run: a commit per routine costs more than the routine's reads.
    RoutineTransaction run = engine.runTransaction();
    // An exception from any delete or step skips the commit below, and the transaction's
    // destructor then rolls everything back, the deletes included.
    for (const PlanDelete& d : plan.deletes)
        db.exec(d.sql(), d.params());
    // There are no steps on the show-last path and for a per-slot kind with an empty slot list;
    // any deletes are committed without started being called.
    if (plan.steps.empty()) {
        run.commit();
        return;
    }
    if (observer.started)
        observer.started(plan.progressMaximum);
    // Counts the bar moves; each move reports the new position, from 1 up to progressMaximum.
    int position = 0;
    const auto advance = [&] {
        ++position;
        if (observer.progressed)
            observer.progressed(position);
    };
    // Within a step the order is: events first when asked, then a Before move, the call, and an
    // After move.
    for (const PlanStep& step : plan.steps) {
        if (step.pendingFirst && observer.pendingEvents)
            observer.pendingEvents();
        if (step.advance == PlanStep::Advance::Before)
            advance();
        runStep(engine, step);
        if (step.advance == PlanStep::Advance::After)
            advance();
    }
    run.commit();
}

// Collects each needed name once: the result table first, then the computation's sources unless
// showing the last results, then the lookup tables the breakdown and the kind use.
QStringList missingTables(platform::DbConnection& db, const RunPlan& plan) {
    QStringList needed;
    const Breakdown b = plan.view.breakdown;
    needed << tableOf(plan.kind, plan.mode);
    // A computation reads the tasks and the record view, which reads the records, the
    // section's length-class set in t_yhxx and the factors of that set.
    if (!plan.showLast)
        needed << QStringLiteral("t_gcdatetime") << QStringLiteral("t_qvclgcbTJ")
               << QStringLiteral("t_qvclgcb") << QStringLiteral("t_yhxx");
    if (b == Breakdown::ShipType || b == Breakdown::TypeAndClass)
        needed << QStringLiteral("tc_cx");
    // Any computation reads tc_cbcd; the show-last view needs it only for the length-class
    // breakdowns.
    if (!plan.showLast || b == Breakdown::LengthClass || b == Breakdown::TypeAndClass)
        needed << QStringLiteral("tc_cbcd");
    if (perSlot(plan.kind))
        needed << QStringLiteral("tc_gcsd");
    QStringList missing;
    // Each name is checked with its own query, and the result keeps the order of needed.
    for (const QString& name : needed)
        if (!tableExists(db, name))
            missing << name;
    return missing;
}

} // namespace statistics
