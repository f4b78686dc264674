// Times the summary report 综合1—3 over 50 sections of a busy month, and the share of that
// run spent outside the statistics routines (selecting the sheet rows, running the macros,
// writing the cells and saving the workbook). Target: under 20 % outside.
// The statistics part is the time of each section's rebuild of the month's whole-day rows by
// ship type and by length class (deletes and routines), timed inside the run. The longest gap
// between two pending-event calls tells how responsive the dialog stays.
#include "busysection.h"
#include "observation/sectioninfo.h"
#include "platform/database.h"
#include "platform/spreadsheet.h"
#include "reports/reportoutput.h"
#include "reports/summaryreport.h"
#include "statistics/statisticsengine.h"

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

double seconds(qint64 nanoseconds) {
    return nanoseconds / 1e9;
}

// One busy month: the generated year less the other months' records and tasks, compacted.
QString busyMonth(const QString& folder) {
    const QString year_ = folder + QStringLiteral("year.mdb");
    bench::buildBusySection(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), year_, year,
                            recordsPerDay);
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';

    QElapsedTimer timer;
    timer.start();
    const QString monthFile = busyMonth(folder);
    QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), folder + "Data.dll");
    QFile::setPermissions(folder + "Data.dll", QFile::ReadOwner | QFile::WriteOwner);
    platform::DbConnection registry(QStringLiteral("bench registry"));
    registry.pointAt(folder + "Data.dll");
    const QString types[] = {QStringLiteral("干流船舶流量观测"), QStringLiteral("支流船舶流量观测"),
                             QStringLiteral("沿海主通道船舶流量观测")};
    platform::DbConnection section(QStringLiteral("bench section"));
    for (int i = 0; i < sectionCount; ++i) {
        const QString name = QStringLiteral("断面%1").arg(i + 1, 2, 10, QChar(u'0'));
        QFile::copy(monthFile, folder + name + ".mdb");
        section.pointAt(folder + name + ".mdb");
        section.exec(QStringLiteral("update t_yhxx set Hldmmc = :0, cdlx = :1"),
                     {types[i % 3], i % 3 + 1});
        registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values "
                                     "(:0, :1, 0, 1)"),
                      {i + 1, name});
    }
    section.disconnect();
    registry.exec(QStringLiteral("insert into t_PrintInfo (id, Lrdw, dwfzr, tjfzr, lrr, lxdh) "
                                 "values (1, '测试单位', '甲', '乙', '丙', '0571-1234567')"));
    section.pointAt(monthFile);
    platform::DbQuery records(section, QStringLiteral("select count(*) from t_qvclgcb"));
    records.next();
    std::printf("%d sections of %s with %d records each, prepared in %.1f s\n", sectionCount,
                qPrintable(month), records.integer(0), seconds(timer.nsecsElapsed()));
    section.disconnect();

    statistics::StatisticsEngine engine(section, 1, 1);
    QElapsedTimer sincePump;
    qint64 longestGap = 0;
    long long pumps = 0;
    engine.setPendingEvents([&] {
        longestGap = std::max(longestGap, sincePump.nsecsElapsed());
        sincePump.restart();
        QCoreApplication::processEvents();
        ++pumps;
    });

    // The whole summary run, twice: the second sees warm files.
    qint64 statistics = 0, whole = 0;
    std::vector<int> counters;
    for (int round = 0; round < 2; ++round) {
        longestGap = 0;
        statistics = 0;
        sincePump.start();
        timer.restart();
        platform::Workbook book =
            platform::Workbook::openTemplate(SEVRINTA_SHIPPED_DIR "/PrintHZ.xlsx");
        const reports::SummaryRun run{registry,
                                      section,
                                      engine,
                                      folder,
                                      month,
                                      QDate(2025, 4, 2),
                                      [&](int, int) {
                                          longestGap =
                                              std::max(longestGap, sincePump.nsecsElapsed());
                                          sincePump.restart();
                                          QCoreApplication::processEvents();
                                      },
                                      [&](const std::function<void()>& rebuild) {
                                          QElapsedTimer t;
                                          t.start();
                                          rebuild();
                                          statistics += t.nsecsElapsed();
                                      }};
        counters = reports::importSummarySheets(book, run);
        book.selectSheet(1);
        book.activateSheet();
        reports::saveReplacing(book,
                               folder + reports::outputName(reports::MonthReport::Summary, month));
        whole = timer.nsecsElapsed();
    }

    const double outside = double(whole - statistics) / double(whole);
    std::printf("rows written: 综合1 %d, 综合2 %d, 综合3 %d\n", counters[0] - 1, counters[1] - 1,
                counters[2] - 1);
    std::printf("summary run: %.3f s, of which the statistics routines %.3f s\n", seconds(whole),
                seconds(statistics));
    std::printf("outside the statistics routines: %.3f s, %.1f %% of the run (target < 20 %%)\n",
                seconds(whole - statistics), 100 * outside);
    std::printf("longest gap between pending-event calls: %.1f ms (%lld calls)\n", longestGap / 1e6,
                pumps);
    return outside < 0.20 ? 0 : 1;
}
