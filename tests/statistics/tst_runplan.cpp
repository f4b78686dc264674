// The run plan: for every kind, mode and the show-last box, the deletes, the routine calls in
// order, the progress bar, the panel and the view; and its execution on a section database,
// which rebuilds only its own kind and period.
#include "platform/database.h"
#include "sectionfixture.h"
#include "statistics/runplan.h"

#include <QTest>

using statistics::Kind;
using statistics::Mode;
using statistics::PlanStep;
using testing::StatisticsSection;

Q_DECLARE_METATYPE(statistics::Kind)
Q_DECLARE_METATYPE(statistics::Mode)

namespace {

// The usual slot codes 1 to 24, built once by an immediately invoked lambda and passed to
// buildRunPlan wherever the test does not read them from a section.
const std::vector<int> kSlots = [] {
    std::vector<int> s;
    for (int i = 1; i <= 24; ++i)
        s.push_back(i);
    return s;
}();

// Prints the routine name and key, and adds the slot only when sddm is nonzero. Whole-day steps
// read as "TjOnMonthAVG 2024-05" and per-slot steps as "TjOnSddmAVG 2024-05 1".
QString describe(const PlanStep& s) {
    QString text = statistics::routineName(s.routine) + u' ' + s.key;
    if (s.sddm)
        text += u' ' + QString::number(s.sddm);
    return text;
}

// Each delete is printed as its SQL followed by its first bound parameter, and the deletes are
// joined by '|'. Every row of plan_data expects a single delete, so no '|' appears there.
QString deletes(const statistics::RunPlan& plan) {
    QStringList out;
    for (const auto& d : plan.deletes)
        out << d.sql() + u' ' + d.params().value(0).toString();
    return out.join(u'|');
}

} // namespace

class TstRunPlan : public QObject {
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void perSlotOrderAndProgress_data();
    void perSlotOrderAndProgress();
    void showLastTouchesNothing_data();
    void showLastTouchesNothing();
    void executionRebuildsOnlyItsKindAndPeriod();
    void executionReportsProgressAndPendingEvents();
    void missingTables_data();
    void missingTables();
    void periodKeys_data();
    void periodKeys();
    void malformedPeriodDeletesNothing_data();
    void malformedPeriodDeletesNothing();
    void prefixMatchesTakeWildcardsLiterally();
    void failedRunLeavesItsStoredResults_data();
    void failedRunLeavesItsStoredResults();
};

void TstRunPlan::plan_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("view");

    // In months-of-a-year mode the deletes match by prefix: LIKE bound to "2024%" with a backslash
    // escape, so a literal '_' or '%' in the key matches only itself. Month and year modes match
    // the exact key instead.
    const QString y = QStringLiteral(" and YearMonth like :0 escape '\\' 2024%");
    const QString m = QStringLiteral(" and YearMonth = :0 2024-05");
    const QString a = QStringLiteral(" and YearMonth = :0 2024");
    // Whole-day kinds delete only the sddm = 0 rows, and per-slot kinds (slotRows) delete only the
    // sddm <> 0 rows. A run of either kind therefore leaves the other's rows in the same table.
    const auto whole = [](const char* t, const QString& c) {
        return QStringLiteral("delete from %1 where sddm = 0").arg(QLatin1String(t)) + c;
    };
    const auto slotRows = [](const char* t, const QString& c) {
        return QStringLiteral("delete from %1 where sddm <> 0").arg(QLatin1String(t)) + c;
    };
    const auto row = [](const char* name, Kind k, Mode md, const QString& del, int n,
                        const char* first, const char* last, int max, const char* panel,
                        const char* view) {
        QTest::newRow(name) << k << md << del << n << QString::fromUtf8(first)
                            << QString::fromUtf8(last) << max << QString::fromUtf8(panel)
                            << QString::fromUtf8(view);
    };
    // Months of a year.
    row("avg months", Kind::Avg, Mode::MonthsOfYear, whole("tj_avg", y), 12, "TjOnMonthAVG 2024-01",
        "TjOnMonthAVG 2024-12", 12, "PavgMonthYear", "ShowGxdataYearAVG 2024");
    row("cx months", Kind::AvgCX, Mode::MonthsOfYear, whole("tj_avgcx", y), 12,
        "TjOnMonthCX 2024-01", "TjOnMonthCX 2024-12", 12, "PavgCX", "ShowGxdataYearCX 2024");
    row("cd months", Kind::AvgCD, Mode::MonthsOfYear, whole("tj_avgcd", y), 12,
        "TjOnMonthCD 2024-01", "TjOnMonthCD 2024-12", 12, "PavgCD", "ShowGxdataYearCD 2024");
    row("cxcd months", Kind::AvgCXCD, Mode::MonthsOfYear, whole("tj_avgcxcd", y), 12,
        "TjOnMonthCXCD 2024-01", "TjOnMonthCXCD 2024-12", 12, "PavgCXCD",
        "ShowGxdataYearCXCD 2024");
    // Per-slot months run 24 slots by 12 months, which is 288 steps. The first step is January at
    // slot 1 and the last is December at slot 24.
    row("sd months", Kind::AvgSD, Mode::MonthsOfYear, slotRows("tj_avg", y), 288,
        "TjOnSddmAVG 2024-01 1", "TjOnSddmAVG 2024-12 24", 288, "PavgMonthYearSD",
        "ShowGxDataSDYAVG 2024");
    row("sdcx months", Kind::AvgSDCX, Mode::MonthsOfYear, slotRows("tj_avgcx", y), 288,
        "TjOnSddmCX 2024-01 1", "TjOnSddmCX 2024-12 24", 288, "PavgSDCX", "ShowGxDataSDYCX 2024");
    row("sdcd months", Kind::AvgSDCD, Mode::MonthsOfYear, slotRows("tj_avgcd", y), 288,
        "TjOnSddmCD 2024-01 1", "TjOnSddmCD 2024-12 24", 288, "PavgSDCD", "ShowGxDataSDYCD 2024");
    row("sdcxcd months", Kind::AvgSDCXCD, Mode::MonthsOfYear, slotRows("tj_avgcxcd", y), 288,
        "TjOnSddmCXCD 2024-01 1", "TjOnSddmCXCD 2024-12 24", 288, "PavgSDCXCD",
        "ShowGxDataSDYCXCD 2024");
    // One month.
    row("avg month", Kind::Avg, Mode::Month, whole("tj_avg", m), 1, "TjOnMonthAVG 2024-05",
        "TjOnMonthAVG 2024-05", 1, "PavgMonth", "ShowGXdataAVG 2024-05");
    row("cx month", Kind::AvgCX, Mode::Month, whole("tj_avgcx", m), 1, "TjOnMonthCX 2024-05",
        "TjOnMonthCX 2024-05", 1, "PavgCX", "ShowGXdataCX 2024-05");
    row("cd month", Kind::AvgCD, Mode::Month, whole("tj_avgcd", m), 1, "TjOnMonthCD 2024-05",
        "TjOnMonthCD 2024-05", 1, "PavgCD", "ShowGXdataCD 2024-05");
    row("cxcd month", Kind::AvgCXCD, Mode::Month, whole("tj_avgcxcd", m), 1,
        "TjOnMonthCXCD 2024-05", "TjOnMonthCXCD 2024-05", 1, "PavgCXCD", "ShowGXdataCXCD 2024-05");
    row("sd month", Kind::AvgSD, Mode::Month, slotRows("tj_avg", m), 24, "TjOnSddmAVG 2024-05 1",
        "TjOnSddmAVG 2024-05 24", 24, "PavgMonthYearSD", "ShowGxDataSDMAVG 2024-05");
    row("sdcx month", Kind::AvgSDCX, Mode::Month, slotRows("tj_avgcx", m), 24,
        "TjOnSddmCX 2024-05 1", "TjOnSddmCX 2024-05 24", 24, "PavgSDCX", "ShowGxDataSDMCX 2024-05");
    row("sdcd month", Kind::AvgSDCD, Mode::Month, slotRows("tj_avgcd", m), 24,
        "TjOnSddmCD 2024-05 1", "TjOnSddmCD 2024-05 24", 24, "PavgSDCD", "ShowGxDataSDMCD 2024-05");
    row("sdcxcd month", Kind::AvgSDCXCD, Mode::Month, slotRows("tj_avgcxcd", m), 24,
        "TjOnSddmCXCD 2024-05 1", "TjOnSddmCXCD 2024-05 24", 24, "PavgSDCXCD",
        "ShowGxDataSDMCXCD 2024-05");
    // One year, into the year tables.
    row("avg year", Kind::Avg, Mode::Year, whole("tj_Yearavg", a), 1, "TjOnYearAVG 2024",
        "TjOnYearAVG 2024", 1, "PavgMonth", "ShowOnYearAVG 2024");
    row("cx year", Kind::AvgCX, Mode::Year, whole("tj_Yearavgcx", a), 1, "TjOnYearCX 2024",
        "TjOnYearCX 2024", 1, "PavgCX", "ShowOnYearCX 2024");
    row("cd year", Kind::AvgCD, Mode::Year, whole("tj_Yearavgcd", a), 1, "TjOnYearCD 2024",
        "TjOnYearCD 2024", 1, "PavgCD", "ShowOnYearCD 2024");
    row("cxcd year", Kind::AvgCXCD, Mode::Year, whole("tj_Yearavgcxcd", a), 1, "TjOnYearCXCD 2024",
        "TjOnYearCXCD 2024", 1, "PavgCXCD", "ShowOnYearCXCD 2024");
    row("sd year", Kind::AvgSD, Mode::Year, slotRows("tj_Yearavg", a), 24, "TjOnYearSDAVG 2024 1",
        "TjOnYearSDAVG 2024 24", 24, "PavgMonthYearSD", "ShowOnYearSDAVG 2024");
    row("sdcx year", Kind::AvgSDCX, Mode::Year, slotRows("tj_Yearavgcx", a), 24,
        "TjOnYearSDCX 2024 1", "TjOnYearSDCX 2024 24", 24, "PavgSDCX", "ShowOnYearSDCX 2024");
    row("sdcd year", Kind::AvgSDCD, Mode::Year, slotRows("tj_Yearavgcd", a), 24,
        "TjOnYearSDCD 2024 1", "TjOnYearSDCD 2024 24", 24, "PavgSDCD", "ShowOnYearSDCD 2024");
    row("sdcxcd year", Kind::AvgSDCXCD, Mode::Year, slotRows("tj_Yearavgcxcd", a), 24,
        "TjOnYearSDCXCD 2024 1", "TjOnYearSDCXCD 2024 24", 24, "PavgSDCXCD",
        "ShowOnYearSDCXCD 2024");
}

void TstRunPlan::plan() {
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(QString, deleted);
    QFETCH(int, steps);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, maximum);
    QFETCH(QString, panel);
    QFETCH(QString, view);

    // The texts of the lists as the window passes them; the month is ignored in year mode.
    const QString month = mode == Mode::MonthsOfYear ? QString() : QStringLiteral(" 05 ");
    // The year and month are passed padded with spaces (" 2024", " 05 "). The expected keys and
    // deletes use "2024-05", so buildRunPlan must trim them before building keys.
    const statistics::RunPlan p =
        statistics::buildRunPlan(kind, mode, " 2024", month, false, kSlots);
    QCOMPARE(deletes(p), deleted);
    QCOMPARE(int(p.steps.size()), steps);
    QCOMPARE(describe(p.steps.front()), first);
    QCOMPARE(describe(p.steps.back()), last);
    QCOMPARE(p.progressMaximum, maximum);
    QCOMPARE(statistics::panelName(p.panel), panel);
    QCOMPARE(statistics::viewName(p.view) + u' ' + p.period, view);
    // Month mode asks about the month, and the two other modes ask about the year.
    QCOMPARE(p.noRowsQuestion, mode == Mode::Month
                                   ? QStringLiteral("没有所查月份统计结果,是否进行统计？")
                                   : QStringLiteral("没有所查年份统计结果,是否进行统计？"));
}

void TstRunPlan::perSlotOrderAndProgress_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("order");     // the first calls, in order
    QTest::addColumn<QString>("movements"); // P pending events, + bar before, - bar after

    QTest::newRow("months: slotList outside, months inside")
        << Mode::MonthsOfYear
        << "TjOnSddmCX 2024-01 3,TjOnSddmCX 2024-02 3,TjOnSddmCX 2024-03 3,TjOnSddmCX 2024-04 3"
        << "P+,+,+,+";
    QTest::newRow("month") << Mode::Month
                           << "TjOnSddmCX 2024-05 3,TjOnSddmCX 2024-05 7,TjOnSddmCX 2024-05 9"
                           << "P-,P-,P-";
    QTest::newRow("year") << Mode::Year
                          << "TjOnYearSDCX 2024 3,TjOnYearSDCX 2024 7,TjOnYearSDCX 2024 9"
                          << "P-,P-,P-";
}

// Uses the slot list {3, 7, 9}. Months of a year give 3 slots by 12 months, which is 36 steps and
// a maximum of 36. The two other modes give one step per slot, so the maximum is 3.
void TstRunPlan::perSlotOrderAndProgress() {
    QFETCH(Mode, mode);
    QFETCH(QString, order);
    QFETCH(QString, movements);

    // A slot list other than the usual 24, read from the section's tc_gcsd.
    const statistics::RunPlan p =
        statistics::buildRunPlan(Kind::AvgSDCX, mode, "2024", "05", false, {3, 7, 9});
    QStringList calls;
    QStringList moves;
    const QStringList expected = order.split(u',');
    // Only as many leading steps as the expected order lists are checked.
    for (int i = 0; i < expected.size(); ++i) {
        const PlanStep& s = p.steps[size_t(i)];
        calls << describe(s);
        // Each step is encoded as "P" when it requests pending events first, then "+" if the bar
        // moves before the call or "-" if it moves after.
        moves << QString(s.pendingFirst ? "P" : "") + (s.advance == PlanStep::Advance::Before ? "+"
                                                       : s.advance == PlanStep::Advance::After
                                                           ? "-"
                                                           : "");
    }
    QCOMPARE(calls, expected);
    QCOMPARE(moves.join(u','), movements);
    QCOMPARE(p.progressMaximum, mode == Mode::MonthsOfYear ? 36 : 3);
    // Months of a year: the slot's pending events come before its twelve months.
    if (mode == Mode::MonthsOfYear) {
        // Steps 0 to 11 are slot 3 over the twelve months, so step 12 is the first month of the
        // next slot, 7.
        QVERIFY(p.steps[12].pendingFirst);
        QCOMPARE(describe(p.steps[12]), QStringLiteral("TjOnSddmCX 2024-01 7"));
    }
}

void TstRunPlan::showLastTouchesNothing_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("avg month") << Kind::Avg << Mode::Month;
    QTest::newRow("sdcxcd months") << Kind::AvgSDCXCD << Mode::MonthsOfYear;
    QTest::newRow("cd year") << Kind::AvgCD << Mode::Year;
}

// With the show-last box set, the plan deletes and computes nothing. Its view, period and panel
// still equal those of a computing plan, so showing the last results opens the same view a run
// would.
void TstRunPlan::showLastTouchesNothing() {
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    const statistics::RunPlan p = statistics::buildRunPlan(kind, mode, "2024", "05", true, kSlots);
    QVERIFY(p.deletes.empty());
    QVERIFY(p.steps.empty());
    const statistics::RunPlan computed =
        statistics::buildRunPlan(kind, mode, "2024", "05", false, kSlots);
    QCOMPARE(p.view, computed.view);
    QCOMPARE(p.period, computed.period);
    QCOMPARE(p.panel, computed.panel);
}

// The task covers 2 days. At slot 3, type 11 has 4 up records and type 12 has 6 down records. The
// rebuilt averages are therefore 4 / 2 = 2.0 and 6 / 2 = 3.0. Type 12's share is 3 / (2 + 3) =
// 0.6.
void TstRunPlan::executionRebuildsOnlyItsKindAndPeriod() {
    StatisticsSection s;
    s.addTask("2024-05-01", 2);
    s.addRecords("2024-05-01", 3, QStringLiteral("上水"), 11, 1, 4);
    s.addRecords("2024-05-02", 3, QStringLiteral("下水"), 12, 2, 6);
    // Stored results of other kinds and periods, and a stale row of the run's own period.
    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('2024-05', 0, 11, 99)");
    // The stale row at slot 3 has the value 77, and the rebuild must replace it with 2.0 rather
    // than add a second row.
    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('2024-05', 3, 11, 77)");
    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('2024-06', 3, 11, 55)");
    s.db.exec("insert into tj_avgcd (YearMonth, sddm, cddm, avgcd) values ('2024-05', 3, 1, 44)");

    const statistics::RunPlan p = statistics::buildRunPlan(Kind::AvgSDCX, Mode::Month, "2024", "05",
                                                           false, statistics::slotCodes(s.db));
    statistics::executePlan(p, s.db, 1, 1);

    // 24 slotList x 9 types, the stale row replaced.
    QCOMPARE(s.count("tj_avgcx", "YearMonth = '2024-05' and sddm <> 0"), 24 * 9);
    QCOMPARE(s.value("tj_avgcx", "avgcx", "YearMonth = '2024-05' and sddm = 3 and cxdm = 11"), 2.0);
    QCOMPARE(s.value("tj_avgcx", "avgcx", "YearMonth = '2024-05' and sddm = 3 and cxdm = 12"), 3.0);
    QCOMPARE(s.value("tj_avgcx", "percentcx", "YearMonth = '2024-05' and sddm = 3 and cxdm = 12"),
             0.6);
    // Untouched: the whole day of the month, another month, another kind.
    QCOMPARE(s.value("tj_avgcx", "avgcx", "YearMonth = '2024-05' and sddm = 0"), 99.0);
    QCOMPARE(s.value("tj_avgcx", "avgcx", "YearMonth = '2024-06'"), 55.0);
    QCOMPARE(s.value("tj_avgcd", "avgcd", "YearMonth = '2024-05'"), 44.0);
    // An AvgSDCX run writes only tj_avgcx, so tj_avg stays empty.
    QCOMPARE(s.count("tj_avg"), 0);
}

// The task covers 3 days with 7 up records in March. The observer logs the start with its maximum,
// then each bar position. Consecutive pending-event requests collapse into a single "P", so the
// log shows one "P" before each month's position.
void TstRunPlan::executionReportsProgressAndPendingEvents() {
    StatisticsSection s;
    s.addTask("2024-03-01", 3);
    s.addRecords("2024-03-01", 5, QStringLiteral("上水"), 11, 1, 7);
    QStringList log;
    statistics::PlanObserver observer;
    observer.started = [&](int max) { log << QStringLiteral("start %1").arg(max); };
    observer.pendingEvents = [&] {
        if (log.isEmpty() || log.last() != "P")
            log << "P";
    };
    observer.progressed = [&](int position) { log << QString::number(position); };
    QStringList texts;
    observer.averagesShown = [&](const statistics::AverageTexts& t) { texts << t[0]; };

    const statistics::RunPlan p =
        statistics::buildRunPlan(Kind::Avg, Mode::MonthsOfYear, "2024", "", false, {});
    statistics::executePlan(p, s.db, 1, 1, observer);

    QCOMPARE(log.first(), QStringLiteral("start 12"));
    // After "start 12", each month's pending events come before its bar position: P, 1, P, 2, and
    // so on, ending at 12.
    QCOMPARE(log.mid(1, 4), (QStringList{"P", "1", "P", "2"}));
    QCOMPARE(log.last(), QStringLiteral("12"));
    // Each month's routine shows its texts: March holds 7 records over 3 days.
    QCOMPARE(texts.size(), 12);
    // averagesShown fires once per month, and index 2 is March. 7 records over 3 days is 2.333...
    // shown to three decimals. Every month gets a whole-day row, including months with no records.
    QCOMPARE(texts.at(2), QStringLiteral("2.333"));
    QCOMPARE(s.count("tj_avg", "YearMonth like '2024%' and sddm = 0"), 12);
}

// Each row drops one object and gives the tables that missingTables must report for the plan. A
// computing run needs its own table, the record view and whatever that view reads. Show-last needs
// none of these, but per-slot kinds still need tc_gcsd for the slot names.
void TstRunPlan::missingTables_data() {
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("showLast");
    QTest::addColumn<QStringList>("missing");

    QTest::newRow("nothing missing") << "" << Kind::AvgCX << false << QStringList();
    QTest::newRow("own table") << "drop table tj_avgcx" << Kind::AvgCX << false
                               << QStringList{"tj_avgcx"};
    QTest::newRow("other kind's table")
        << "drop table tj_avgcd" << Kind::AvgCX << false << QStringList();
    QTest::newRow("record view") << "drop view t_qvclgcbTJ" << Kind::AvgCX << false
                                 << QStringList{"t_qvclgcbTJ"};
    QTest::newRow("record view, showing only")
        << "drop view t_qvclgcbTJ" << Kind::AvgCX << true << QStringList();
    QTest::newRow("slotList") << "drop table tc_gcsd" << Kind::AvgSD << false
                              << QStringList{"tc_gcsd"};
    QTest::newRow("slot names, showing only")
        << "drop table tc_gcsd" << Kind::AvgSDCD << true << QStringList{"tc_gcsd"};
    // The record view reads the records, the section's length-class set and its factors.
    QTest::newRow("section information")
        << "drop table t_yhxx" << Kind::AvgCX << false << QStringList{"t_yhxx"};
    QTest::newRow("section information, showing only")
        << "drop table t_yhxx" << Kind::AvgCX << true << QStringList();
    QTest::newRow("records") << "drop table t_qvclgcb" << Kind::Avg << false
                             << QStringList{"t_qvclgcb"};
    // An all-ships per-slot run still reports tc_cbcd, because the record view reads the section's
    // length classes.
    QTest::newRow("length classes of an all-ships run")
        << "drop table tc_cbcd" << Kind::AvgSD << false << QStringList{"tc_cbcd"};
}

void TstRunPlan::missingTables() {
    QFETCH(QString, dropped);
    QFETCH(Kind, kind);
    QFETCH(bool, showLast);
    QFETCH(QStringList, missing);

    StatisticsSection s;
    // The empty text of the "nothing missing" row drops nothing.
    if (!dropped.isEmpty())
        s.db.exec(dropped);
    const statistics::RunPlan p =
        statistics::buildRunPlan(kind, Mode::Month, "2024", "05", showLast, {1});
    QCOMPARE(statistics::missingTables(s.db, p), missing);
}

// A key is accepted only as four ASCII digits, optionally followed by "-" and a two-digit month
// from 01 to 12. LIKE wildcards, full-width digits, dates and keys of the wrong length are
// refused.
void TstRunPlan::periodKeys_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");

    QTest::newRow("year") << "2024" << true;
    QTest::newRow("month") << "2024-05" << true;
    QTest::newRow("first month") << "2024-01" << true;
    QTest::newRow("last month") << "2024-12" << true;
    QTest::newRow("wildcard in the year") << "20_4" << false;
    QTest::newRow("percent in the year") << "202%" << false;
    QTest::newRow("wildcard in the month") << "2024-_5" << false;
    QTest::newRow("month 13") << "2024-13" << false;
    QTest::newRow("month 00") << "2024-00" << false;
    QTest::newRow("one-digit month") << "2024-5" << false;
    QTest::newRow("three digits") << "202" << false;
    QTest::newRow("five digits") << "20245" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("full-width digits") << "２０２４" << false;
    QTest::newRow("date") << "2024-05-06" << false;
}

void TstRunPlan::periodKeys() {
    QFETCH(QString, key);
    QFETCH(bool, valid);
    QCOMPARE(statistics::validPeriodKey(key), valid);
}

void TstRunPlan::malformedPeriodDeletesNothing_data() {
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("taskDate"); // a task of the malformed period, if any
    // A received task dated 20_4-05-06 puts "20_4" into the year list; its dates are refused
    // further on as well.
    QTest::newRow("a received task's year") << Mode::MonthsOfYear << "20_4"
                                            << ""
                                            << "20_4-05-06";
    // A year cut short matches a whole decade, and no task of its own months stops the run:
    // only the period check keeps the stored months of 2024.
    QTest::newRow("a year cut short") << Mode::MonthsOfYear << "202"
                                      << ""
                                      << "";
    QTest::newRow("a month without its zero") << Mode::Month << "2024"
                                              << "5"
                                              << "";
}

// A malformed period is refused before the run changes anything: the stored results stay, and
// no row is written under the malformed key.
void TstRunPlan::malformedPeriodDeletesNothing() {
    QFETCH(Mode, mode);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, taskDate);
    StatisticsSection s;
    // The task's start and end dates both bind the single parameter :0, so the malformed task lies
    // within one day.
    if (!taskDate.isEmpty())
        s.db.exec("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, EndTime, "
                  "tjDate) values ('t_qvclgcb', :0, 1, :0, 24, 1)",
                  {taskDate});
    s.addTask("2024-05-06", 1);
    s.addRecords("2024-05-06", 3, "上水", 11, 1, 2);
    // Stored results for each of the twelve months of 2024. Any delete that matched them wrongly
    // would lower the count below.
    for (int m = 1; m <= 12; ++m)
        s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values (:0, 0, 11, 5)",
                  {QStringLiteral("2024-%1").arg(m, 2, 10, QChar(u'0'))});

    const statistics::RunPlan p =
        statistics::buildRunPlan(Kind::AvgCX, mode, year, month, false, {});
    // periodRefusal names the malformed period in its message. For a well-formed plan it returns
    // an empty text.
    QVERIFY(statistics::periodRefusal(p).contains(p.period));
    bool refused = false;
    try {
        statistics::executePlan(p, s.db, 1, 1);
    } catch (const platform::DbError&) {
        refused = true;
    }
    QCOMPARE(s.count("tj_avgcx", "YearMonth like '2024%'"), 12);
    // The total count still being 12 shows that nothing was deleted and no row was added under the
    // malformed key.
    QCOMPARE(s.count("tj_avgcx"), 12);
    QVERIFY(refused);

    const statistics::RunPlan fine =
        statistics::buildRunPlan(Kind::AvgCX, Mode::Month, "2024", "05", false, {});
    QCOMPARE(statistics::periodRefusal(fine), QString());
}

void TstRunPlan::prefixMatchesTakeWildcardsLiterally() {
    StatisticsSection s;
    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('2024-05', 0, 11, 5)");
    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('20_4-05', 0, 11, 6)");
    // A delete of the months of "20_4" reaches only the rows stored under that very text.
    const statistics::PlanDelete d{"tj_avgcx", false, true, "20_4"};
    s.db.exec(d.sql(), d.params());
    QCOMPARE(s.count("tj_avgcx", "YearMonth = '2024-05'"), 1);
    QCOMPARE(s.count("tj_avgcx", "YearMonth = '20_4-05'"), 0);

    s.db.exec("insert into tj_avgcx (YearMonth, sddm, cxdm, avgcx) values ('20_4-06', 0, 11, 6)");
    // In the months-of-a-year view, "20_4" lists only the row stored under that very text. "202%"
    // lists nothing, although "2024-05" is stored, because '%' is taken literally.
    for (const QString& period : {QStringLiteral("20_4"), QStringLiteral("202%")}) {
        const statistics::Statement st = statistics::viewStatement(
            {statistics::PeriodShape::MonthsOfYear, statistics::Breakdown::ShipType}, period, 1, 1);
        platform::DbQuery q(s.db, st.sql, st.params);
        QStringList months;
        while (q.next())
            months << q.text("YearMonth");
        QCOMPARE(months, period == "20_4" ? QStringList{"20_4-06"} : QStringList());
    }
}

void TstRunPlan::failedRunLeavesItsStoredResults_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("where");

    QTest::newRow("whole day, months of a year")
        << Kind::AvgCX << Mode::MonthsOfYear << "YearMonth like '2024%' and sddm = 0";
    QTest::newRow("per slot, month")
        << Kind::AvgSDCX << Mode::Month << "YearMonth = '2024-05' and sddm <> 0";
}

// The first run stores rows, which are then all marked with 42. Once a share column is dropped,
// the second run's inserts fail after its deletes. The stored rows, values included, must survive
// the failed run, and no transaction may be left open.
void TstRunPlan::failedRunLeavesItsStoredResults() {
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(QString, where);

    StatisticsSection s;
    s.addTask("2024-05-01", 2);
    s.addRecords("2024-05-01", 3, QStringLiteral("上水"), 11, 1, 4);
    // Only month mode passes a month; months of a year pass an empty text.
    const QString month = mode == Mode::Month ? QStringLiteral("05") : QString();
    const statistics::RunPlan p =
        statistics::buildRunPlan(kind, mode, "2024", month, false, statistics::slotCodes(s.db));
    statistics::executePlan(p, s.db, 1, 1);
    const int stored = s.count("tj_avgcx", where);
    QVERIFY(stored > 0);
    s.db.exec("update tj_avgcx set avgcx = 42 where " + where);

    // The inserts fail once the deletes are done: a share column is gone.
    s.db.exec("alter table tj_avgcx drop column percentUpcx");
    // The failure must reach the caller as a DbError rather than leave the run half done.
    QVERIFY_THROWS_EXCEPTION(platform::DbError, statistics::executePlan(p, s.db, 1, 1));
    QCOMPARE(s.count("tj_avgcx", where), stored);
    QCOMPARE(s.count("tj_avgcx", where + " and avgcx = 42"), stored);
    QVERIFY(!s.db.inTransaction());
}

QTEST_GUILESS_MAIN(TstRunPlan)
#include "tst_runplan.moc"
