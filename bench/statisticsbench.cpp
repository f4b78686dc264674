// Times the statistics engine on a busy section against one plain aggregate statement that
// computes the same sums: (a) the months of a year by slot and ship type, (b) the four
// whole-day month routines for every month of the year. The engine is timed as a run driver
// calls it, in one run transaction, and beside that with a commit after every routine, where a
// commit's flush to disk often outweighs the routine's reading. (a) is also run as the
// statistics window runs it, through its run plan with pending events between steps, to show
// what the plan adds to the engine (target: at most 10 %). Each figure is the best of a few
// alternating rounds. Last line: the verdict over the targets.
#include "busysection.h"
#include "platform/database.h"
#include "statistics/runplan.h"
#include "statistics/statisticsengine.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace {

const int year = 2025;
const int recordsPerDay = 3000;
const int rounds = 3;

QString monthKey(int month) {
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QChar('0'));
}

// Runs a select to its end; returns the rows read.
long long drain(platform::DbConnection& db, const QString& sql) {
    platform::DbQuery q(db);
    q.raw().setForwardOnly(true);
    q.open(sql);
    long long rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// Times each job `rounds` times, the jobs taking turns, and keeps the best time of each:
// other work on the machine only ever adds time.
std::vector<double> bestTimes(const std::vector<std::function<void()>>& jobs, int rounds) {
    std::vector<double> best(jobs.size(), 1e300);
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < jobs.size(); ++i) {
            timer.start();
            jobs[i]();
            best[i] = std::min(best[i], seconds(timer));
        }
    return best;
}

const char* const yearRange = "q.gcrq >= '2025-01-01' and q.gcrq <= '2025-12-31'";
const char* const withFactor =
    " from t_qvclgcb as q left join tc_cbcd as c on c.cddm = q.cddm and c.cdlx = 1 where ";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath("busy.mdb");

    QElapsedTimer timer;
    timer.start();
    const bench::BusySection section = bench::buildBusySection(
        QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), file, year, recordsPerDay);
    std::printf("busy section: %lld records in %d one-day tasks, generated in %.2f s\n",
                section.records, QDate(year, 12, 31).dayOfYear(), seconds(timer));

    platform::DbConnection db(QStringLiteral("bench"));
    db.pointAt(file);
    statistics::StatisticsEngine engine(db, 1, 1);

    // A run of the statistics window: its deletes and routines in one run transaction, and
    // the same calls with a commit after each routine, as a caller without one gets them.
    auto inOneRun = [&](const std::function<void()>& calls) {
        return [&engine, calls] {
            statistics::RoutineTransaction run = engine.runTransaction();
            calls();
            run.commit();
        };
    };

    // (a) months of the year by slot and ship type, as the statistics window runs them.
    auto engineA = [&] {
        for (int month = 1; month <= 12; ++month) {
            const QString key = monthKey(month);
            db.exec(QStringLiteral("delete from tj_avgcx where YearMonth = :0 and sddm <> 0"),
                    {key});
            for (int slot = 1; slot <= 24; ++slot)
                engine.TjOnSddmCX(key, slot);
        }
    };
    auto baseA = [&] {
        drain(db, QStringLiteral("select substr(q.gcrq, 1, 7) as ym, q.sddm, q.cxdm, count(*), "
                                 "total(c.cdstd), total(q.hxmc = '上水'), "
                                 "total(case when q.hxmc = '上水' then c.cdstd end)") +
                      withFactor + yearRange + " group by ym, q.sddm, q.cxdm");
    };

    // (a) through the run plan of the per-slot ship-type kind over the months of the year.
    const statistics::RunPlan planOfA = statistics::buildRunPlan(
        statistics::Kind::AvgSDCX, statistics::Mode::MonthsOfYear, QString::number(year), QString(),
        false, statistics::slotCodes(db));
    statistics::PlanObserver pumping;
    pumping.pendingEvents = [] { QCoreApplication::processEvents(); };
    auto planA = [&] { statistics::executePlan(planOfA, db, engine, pumping); };

    // (b) the four whole-day routines for every month.
    auto engineB = [&] {
        for (const char* table : {"tj_avg", "tj_avgcx", "tj_avgcd", "tj_avgcxcd"}) {
            for (int month = 1; month <= 12; ++month) {
                const QString key = monthKey(month);
                db.exec(QStringLiteral("delete from %1 where YearMonth = :0 and sddm = 0")
                            .arg(QLatin1String(table)),
                        {key});
                if (table == std::string_view("tj_avg"))
                    engine.TjOnMonthAVG(key);
                else if (table == std::string_view("tj_avgcx"))
                    engine.TjOnMonthCX(key);
                else if (table == std::string_view("tj_avgcd"))
                    engine.TjOnMonthCD(key);
                else
                    engine.TjOnMonthCXCD(key);
            }
        }
    };
    // Every sum of the four routines follows from the sums per month, type and class.
    auto baseB = [&] {
        drain(db, QStringLiteral("select substr(q.gcrq, 1, 7) as ym, q.cxdm, q.cddm, count(*), "
                                 "total(c.cdstd), total(q.hxmc = '上水'), "
                                 "total(case when q.hxmc = '上水' then c.cdstd end), "
                                 "total(q.hxmc = '下水'), "
                                 "total(case when q.hxmc = '下水' then c.cdstd end)") +
                      withFactor + yearRange + " group by ym, q.cxdm, q.cddm");
    };

    const std::vector<double> b = bestTimes({inOneRun(engineB), engineB, baseB}, rounds);
    const std::vector<double> a = bestTimes({inOneRun(engineA), engineA, baseA, planA}, rounds);
    std::printf("(b) 12 months x TjOnMonthAVG/CX/CD/CXCD: engine %.3f s in one run (%.3f s with "
                "a commit per routine), baseline %.3f s, ratio %.2f (%.2f)\n",
                b[0], b[1], b[2], b[0] / b[2], b[1] / b[2]);
    std::printf("(a) 12 months x 24 slots TjOnSddmCX: engine %.3f s in one run (%.3f s with a "
                "commit per routine), baseline %.3f s, ratio %.2f (%.2f)\n",
                a[0], a[1], a[2], a[0] / a[2], a[1] / a[2]);
    bench::Verdict verdict;
    const double added = a[3] / a[0] - 1.0;
    std::printf("(a) through the run plan: %.3f s beside the engine's %.3f s, the plan adds "
                "%.1f %% (target: at most 10 %%): %s\n",
                a[3], a[0], added * 100.0,
                verdict.target("the run plan adds at most 10 %", added <= 0.10));
    std::printf("peak memory: %.1f MB\n", bench::peakMegabytes());
    std::printf("ratio (a): %.2f\n", a[0] / a[2]);
    return verdict.finish();
}
