// Times the summary report 综合1—3 over 50 sections of a busy month, and the share of that
// run spent outside the statistics routines (selecting the sheet rows, running the macros,
// writing the cells and saving the workbook). Target: under 20 % outside.
// Then the same over 500 sections of a quiet month, where the rows written dominate: the time
// outside the statistics routines. Target: under 1 s.
// The statistics part is the time of each section's rebuild of the month's whole-day rows by
// ship type and by length class (deletes and routines), timed inside the run. The longest gap
// between two pending-event calls tells how responsive the dialog stays. Last line: the verdict
// over both targets.
#include "busysection.h"
#include "observation/sectioninfo.h"
#include "platform/database.h"
#include "platform/spreadsheet.h"
#include "reports/reportoutput.h"
#include "reports/summaryreport.h"
#include "statistics/statisticsengine.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int year = 2025;
const QString month = QStringLiteral("2025-03");
const int sectionCount = 50;
const int recordsPerDay = 3000;
const int quietSectionCount = 500;
const int quietRecordsPerDay = 24;

double seconds(qint64 nanoseconds) {
    return nanoseconds / 1e9;
}

// One busy month: the generated year less the other months' records and tasks, compacted.
QString busyMonth(const QString& folder, int perDay) {
    const QString year_ = folder + QStringLiteral("year.mdb");
    bench::buildBusySection(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), year_, year, perDay);
    platform::DbConnection db(QStringLiteral("bench month"));
    db.pointAt(year_);
    db.exec(QStringLiteral("delete from t_qvclgcb where gcrq not like :0"), {month + u'%'});
    db.exec(QStringLiteral("delete from t_gcdatetime where StartDate not like :0"), {month + u'%'});
    const QString file = folder + QStringLiteral("month.mdb");
    db.exec(QStringLiteral("vacuum into :0"), {file});
    db.disconnect();
    QFile::remove(year_);
    return file;
}

struct Timing {
    qint64 whole = 0;
    qint64 statistics = 0;
    qint64 longestGap = 0;
    long long pumps = 0;
    std::vector<int> counters;
};

// `count` initialised sections in `folder`, each a copy of `monthFile` with its own
// observation type, and the registry's header row.
void prepareSections(const QString& folder, const QString& monthFile, int count) {
    QFile::remove(folder + "Data.dll");
    QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), folder + "Data.dll");
    QFile::setPermissions(folder + "Data.dll", QFile::ReadOwner | QFile::WriteOwner);
    platform::DbConnection registry(QStringLiteral("bench prepare registry"));
    registry.pointAt(folder + "Data.dll");
    const QString types[] = {QStringLiteral("干流船舶流量观测"), QStringLiteral("支流船舶流量观测"),
                             QStringLiteral("沿海主通道船舶流量观测")};
    platform::DbConnection section(QStringLiteral("bench prepare section"));
    platform::DbTransaction transaction(registry);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("断面%1").arg(i + 1, 3, 10, QChar(u'0'));
        QFile::remove(folder + name + ".mdb");
        QFile::copy(monthFile, folder + name + ".mdb");
        section.pointAt(folder + name + ".mdb");
        section.exec(QStringLiteral("update t_yhxx set Hldmmc = :0, cdlx = :1"),
                     {types[i % 3], i % 3 + 1});
        registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values "
                                     "(:0, :1, 0, 1)"),
                      {i + 1, name});
    }
    registry.exec(QStringLiteral("insert into t_PrintInfo (id, Lrdw, dwfzr, tjfzr, lrr, lxdh) "
                                 "values (1, '测试单位', '甲', '乙', '丙', '0571-1234567')"));
    transaction.commit();
}

// The whole summary run over the sections of `folder`, twice: the second sees warm files.
Timing runSummary(const QString& folder) {
    platform::DbConnection registry(QStringLiteral("bench registry"));
    registry.pointAt(folder + "Data.dll");
    platform::DbConnection section(QStringLiteral("bench section"));
    statistics::StatisticsEngine engine(section, 1, 1);
    Timing t;
    QElapsedTimer sincePump;
    engine.setPendingEvents([&] {
        t.longestGap = std::max(t.longestGap, sincePump.nsecsElapsed());
        sincePump.restart();
        QCoreApplication::processEvents();
        ++t.pumps;
    });
    for (int round = 0; round < 2; ++round) {
        t.longestGap = 0;
        t.statistics = 0;
        sincePump.start();
        QElapsedTimer timer;
        timer.start();
        platform::Workbook book =
            platform::Workbook::openTemplate(SEVRINTA_SHIPPED_DIR "/PrintHZ.xlsx");
        const reports::SummaryRun run{registry,
                                      section,
                                      engine,
                                      folder,
                                      month,
                                      QDate(2025, 4, 2),
                                      [&](int, int) {
                                          t.longestGap =
                                              std::max(t.longestGap, sincePump.nsecsElapsed());
                                          sincePump.restart();
                                          QCoreApplication::processEvents();
                                      },
                                      [&](const std::function<void()>& rebuild) {
                                          QElapsedTimer r;
                                          r.start();
                                          rebuild();
                                          t.statistics += r.nsecsElapsed();
                                      }};
        t.counters = reports::importSummarySheets(book, run);
        book.selectSheet(1);
        book.activateSheet();
        const QString file = folder + reports::outputName(reports::MonthReport::Summary, month);
        reports::saveReplacing(book, file);
        t.whole = timer.nsecsElapsed();
    }
    section.disconnect();
    return t;
}

void printRows(const Timing& t) {
    std::printf("rows written: 综合1 %d, 综合2 %d, 综合3 %d\n", t.counters[0] - 1,
                t.counters[1] - 1, t.counters[2] - 1);
    std::printf("summary run: %.3f s, of which the statistics routines %.3f s\n", seconds(t.whole),
                seconds(t.statistics));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';

    QElapsedTimer timer;
    timer.start();
    const QString monthFile = busyMonth(folder, recordsPerDay);
    prepareSections(folder, monthFile, sectionCount);
    {
        platform::DbConnection section(QStringLiteral("bench count"));
        section.pointAt(monthFile);
        platform::DbQuery records(section, QStringLiteral("select count(*) from t_qvclgcb"));
        records.next();
        std::printf("%d sections of %s with %d records each, prepared in %.1f s\n", sectionCount,
                    qPrintable(month), records.integer(0), seconds(timer.nsecsElapsed()));
    }
    bench::Verdict verdict;
    const Timing busy = runSummary(folder);
    const double outside = double(busy.whole - busy.statistics) / double(busy.whole);
    printRows(busy);
    std::printf("outside the statistics routines: %.3f s, %.1f %% of the run (target < 20 %%): "
                "%s\n",
                seconds(busy.whole - busy.statistics), 100 * outside,
                verdict.target("under 20 % outside the statistics routines", outside < 0.20));
    std::printf("longest gap between pending-event calls: %.1f ms (%lld calls)\n",
                busy.longestGap / 1e6, busy.pumps);

    // Many quiet sections: the rows written, not the statistics, make the difference.
    const QString quietFolder = folder + QStringLiteral("quiet/");
    QDir().mkpath(quietFolder);
    const QString quietMonth = busyMonth(quietFolder, quietRecordsPerDay);
    prepareSections(quietFolder, quietMonth, quietSectionCount);
    const Timing quiet = runSummary(quietFolder);
    printRows(quiet);
    const double rows = seconds(quiet.whole - quiet.statistics);
    std::printf("target: the rows of %d sections written in under 1 s beyond their statistics; "
                "%.3f s: %s\n",
                quietSectionCount, rows,
                verdict.target("the quiet sections' rows under 1 s", rows < 1.0));
    return verdict.finish();
}
