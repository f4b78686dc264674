// Times the data browser's export of one task of 100,000 records: loading the record grid,
// filling and saving the workbook, and how often the progress is heard (the window repaints
// on it, so long gaps would freeze the window). The desktop opener is replaced: nothing opens.
#include "observation/databrowser.h"
#include "platform/database.h"
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <sys/resource.h>

namespace {

const int kRecords = 100000;
const observation::TaskWindow kTask{QStringLiteral("2025-03-01"), 1, QStringLiteral("2025-03-07"),
                                    24};

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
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

    timer.restart();
    const QList<observation::BrowserRecord> records =
        observation::taskRecords(db, kTask, observation::sectionSets(db));
    std::printf("record grid: %lld rows loaded in %.2f s\n", (long long)records.size(),
                seconds(timer));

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
        observation::exportRecords(records, dir.filePath(QStringLiteral("export.xlsx")), [&](int) {
            ++calls;
            longestGap = std::max(longestGap, seconds(gap));
            gap.restart();
        });
    const double fill = seconds(timer);
    const double afterLastRow = seconds(gap);
    if (!failure.isEmpty()) {
        std::printf("export failed: %s\n", qPrintable(failure));
        return 1;
    }
    std::printf("export: %.2f s in all (target under 10 s); the last %.2f s after the last row "
                "(saving); longest gap between progress calls %.4f s over %lld calls\n",
                fill, afterLastRow, longestGap, calls);
    std::printf("workbook: %s, %.1f MB; peak memory %.0f MB\n", qPrintable(saved),
                QFileInfo(saved).size() / 1e6, peakMegabytes());
    QFile::remove(saved);
    return 0;
}
