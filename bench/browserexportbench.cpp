// Times the data browser on one task of 100,000 records: showing the record grid (its record
// numbers and the first screen of rows), and the export: filling and saving the workbook, and
// how often the progress is heard (the window repaints on it, so long gaps would freeze the
// window). Peak memory is the whole process's. The desktop opener is replaced: nothing opens.
// Targets: the grid shown in under 150 ms; grid and export together under 2.5 s, peak memory
// under 150 MB, progress at least every 50 ms. Last line: the verdict over all of them.
#include "busysection.h"
#include "observation/databrowser.h"
#include "platform/database.h"
#include "platform/desktop.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>

namespace {

const int kRecords = 100000;
const observation::TaskWindow kTask{QStringLiteral("2025-03-01"), 1, QStringLiteral("2025-03-07"),
                                    24};

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// A main-stream section with one seven-day task holding kRecords records.
void buildSection(platform::DbConnection& db, const QString& file) {
    QFile::remove(file);
    if (!QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), file))
        qFatal("cannot copy the template");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    db.pointAt(file);
    db.exec(QStringLiteral("insert into t_yhxx (id, Hldmmc, Dmmc, cxlx, cdlx) values "
                           "(1, '干流船舶流量观测', '长江一号', 1, 1)"));
    db.exec(QStringLiteral("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, "
                           "EndTime, tjDate) values ('t_qvclgcb', '2025-03-01', 1, '2025-03-07', "
                           "24, 7)"));
    const int types[] = {11, 12, 13, 14, 15, 21, 22, 23, 31};
    platform::DbTransaction transaction(db);
    for (int i = 0; i < kRecords; ++i) {
        const QString date = QStringLiteral("2025-03-%1").arg(1 + i % 7, 2, 10, QChar('0'));
        db.exec(QStringLiteral("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                               "weather, wind, gcff, hlbh) values ('长江一号', :0, :1, :2, :3, "
                               ":4, '王五', '晴', '一级', '目测', 1)"),
                {date, 1 + i % 24, i % 2 ? QStringLiteral("上水") : QStringLiteral("下水"),
                 types[i % 9], 1 + i % 5});
    }
    transaction.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    platform::DbConnection db(QStringLiteral("bench"));
    QElapsedTimer timer;
    timer.start();
    buildSection(db, dir.filePath(QStringLiteral("section.mdb")));
    std::printf("section of %d records built in %.2f s\n", kRecords, seconds(timer));

    bench::Verdict verdict;
    const double peakBefore = bench::peakMegabytes();
    timer.restart();
    observation::RecordGrid grid;
    const observation::SectionSets sets = observation::sectionSets(db);
    grid.open(db, kTask, sets.cdlx, sets.cxlx);
    // The first screen of rows, as the grid paints it.
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < observation::kBrowserRecordColumns; ++column)
            grid.cell(row, observation::recordGridColumn(column));
    const double shown = seconds(timer);
    std::printf("record grid: %d rows shown in %.0f ms (target under 150 ms): %s; peak memory "
                "%.0f MB before it, %.0f MB after\n",
                grid.count(), shown * 1000,
                verdict.target("record grid shown in under 150 ms", shown < 0.150), peakBefore,
                bench::peakMegabytes());

    QString saved;
    platform::setDesktopOpener([&saved](const QUrl& url) {
        saved = url.toLocalFile();
        return true;
    });
    long long calls = 0;
    double longestGap = 0;
    QElapsedTimer gap;
    timer.restart();
    gap.start();
    const QString failure =
        observation::exportRecords(grid, dir.filePath(QStringLiteral("export.xlsx")), [&](int) {
            ++calls;
            longestGap = std::max(longestGap, seconds(gap));
            gap.restart();
        });
    const double fill = seconds(timer);
    longestGap = std::max(longestGap, seconds(gap));
    if (!failure.isEmpty()) {
        std::printf("export failed: %s: %s\n", qPrintable(failure),
                    verdict.target("export finished", false));
        return verdict.finish();
    }
    const double peak = bench::peakMegabytes();
    std::printf("export: %.2f s; longest gap between progress calls %.1f ms over %lld calls\n",
                fill, longestGap * 1000, calls);
    std::printf("workbook: %s, %.1f MB\n", qPrintable(saved), QFileInfo(saved).size() / 1e6);
    QFile::remove(saved);
    std::printf("grid and export of %d records: %.2f s (target under 2.5 s): %s\n", kRecords,
                shown + fill, verdict.target("grid and export under 2.5 s", shown + fill < 2.5));
    std::printf("peak memory: %.0f MB (target under 150 MB): %s\n", peak,
                verdict.target("peak memory under 150 MB", peak < 150));
    std::printf("longest gap between progress calls: %.1f ms (target under 50 ms): %s\n",
                longestGap * 1000,
                verdict.target("progress at least every 50 ms", longestGap < 0.050));
    return verdict.finish();
}
