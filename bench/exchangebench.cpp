// Times the export and the import of a busy section month (about 90,000 records) against a
// plain VACUUM INTO of the same section file. The section holds two months; May is exported
// from the station and imported at an office that holds April only. Targets: the export within
// 3 times the baseline, the import within 5 times; the import's longest stretch between the
// steps where its window repaints is shown.
// Then a year-long busy section (about 1.1 million records): the export of its May within 3
// times a plain VACUUM INTO of a file that holds May only (medians of five rounds taken in
// turns), its member holding exactly May's tasks and records, and no stretch of that export
// longer than 0.2 s without a step at which the window repaints. Last line: the verdict over every
// target.
#include "busysection.h"
#include "exchange/monthexport.h"
#include "exchange/monthimport.h"
#include "exchange/workfolder.h"
#include "platform/database.h"
#include "platform/prompt.h"
#include "verdict.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

const int year = 2025;
const int recordsPerDay = 3000;

double seconds(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e9;
}

// Answers every question with yes and shows nothing.
class QuietPrompt : public platform::Prompt {
public:
    void information(const QString& text) override {
        std::printf("message: %s\n", qPrintable(text));
    }
    bool question(const QString&, platform::PromptIcon) override { return true; }
    void notice(const QString&, platform::PromptIcon) override {}
    void error(const QString& text) override { std::printf("error: %s\n", qPrintable(text)); }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingDirectory(const QString&, const QString&) override { return {}; }
};

struct Installation {
    explicit Installation(const QString& folder) : dataPath(folder + u'/') {
        QDir().mkpath(dataPath);
        QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), dataPath + "Data.dll");
        QFile::copy(QStringLiteral(SEVRINTA_SHIPPED_DIR "/zhtj.mdb"), dataPath + "zhtj.mdb");
        registry.pointAt(dataPath + "Data.dll");
    }
    exchange::ExchangeContext context() {
        return {section, registry, summary, exchange, dataPath, dataPath + "QvTemp/",
                "bench", "BENCH"};
    }
    QString dataPath;
    platform::DbConnection section{"s"}, registry{"r"}, summary{"z"}, exchange{"x"};
};

double vacuumInto(const QString& file, const QString& target) {
    QFile::remove(target);
    platform::DbConnection db(QStringLiteral("vacuum"));
    db.pointAt(file);
    QElapsedTimer t;
    t.start();
    db.exec(QStringLiteral("vacuum into :0"), {target});
    return seconds(t);
}

// The longest time between two calls, from the first call on.
struct Pauses {
    QElapsedTimer since;
    double longest = 0;
    void step() {
        if (since.isValid())
            longest = std::max(longest, seconds(since));
        since.start();
    }
};

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString figures(const QList<double>& values) {
    QStringList out;
    for (double v : values)
        out.append(QString::number(v, 'f', 3));
    return out.join(QStringLiteral(", "));
}

int number(const QString& file, const QString& sql) {
    platform::DbConnection db(QStringLiteral("number"));
    db.pointAt(file);
    platform::DbQuery q(db, sql);
    return q.next() ? q.integer(0) : -1;
}

void keepMonths(const QString& file, const QString& from, const QString& to) {
    platform::DbConnection db(QStringLiteral("trim"));
    db.pointAt(file);
    db.exec(QStringLiteral("delete from t_qvclgcb where gcrq < :0 or gcrq >= :1"), {from, to});
    db.exec(QStringLiteral("delete from t_gcdatetime where StartDate < :0 or StartDate >= :1"),
            {from, to});
    db.exec(QStringLiteral("vacuum"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    platform::setPrompt(std::make_shared<QuietPrompt>());
    QTemporaryDir dir;
    Installation station(dir.filePath("station")), office(dir.filePath("office"));
    const QString name = QStringLiteral("busy");
    const QString stationFile = station.dataPath + name + ".mdb";
    bench::buildBusySection(QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), stationFile, year,
                            recordsPerDay);
    keepMonths(stationFile, "2025-04-01", "2025-06-01");
    QFile::copy(stationFile, office.dataPath + name + ".mdb");
    keepMonths(office.dataPath + name + ".mdb", "2025-04-01", "2025-05-01");
    station.registry.exec(
        QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values (1, :0, false, "
                       "true)"),
        {name});
    {
        platform::DbConnection db(QStringLiteral("count"));
        db.pointAt(stationFile);
        platform::DbQuery q(db, QStringLiteral("select count(*), sum(gcrq like '2025-05%') from "
                                               "t_qvclgcb"));
        q.next();
        std::printf("station section: %d records, %d of them in May 2025, %.1f MB\n", q.integer(0),
                    q.integer(1), QFileInfo(stationFile).size() / 1048576.0);
    }

    const double baseline = vacuumInto(stationFile, dir.filePath("baseline.mdb"));
    std::printf("plain VACUUM INTO of the section file: %.3f s\n", baseline);

    exchange::ExchangeContext s = station.context();
    const QString archive = dir.filePath("may.zip");
    QElapsedTimer timer;
    timer.start();
    exchange::prepareWorkFolder(s.workFolder, s.exchange);
    const exchange::ExportEnd exported =
        exchange::runExport(s, {{name}, false, QString::number(year), "05"}, archive);
    const double exportTime = seconds(timer);
    bench::Verdict verdict;
    const bool exportDone = exported == exchange::ExportEnd::Done;
    std::printf(
        "export of May: %.3f s (%.2f x baseline, target 3 x)%s: %s\n", exportTime,
        exportTime / baseline, exportDone ? "" : " FAILED",
        verdict.target("export within 3 x baseline", exportDone && exportTime <= 3 * baseline));

    exchange::ExchangeContext o = office.context();
    Pauses importPauses;
    o.step = [&] { importPauses.step(); };
    timer.restart();
    importPauses.step();
    const exchange::ImportEnd imported = exchange::runImport(o, archive);
    importPauses.step();
    const double importTime = seconds(timer);
    const bool importDone = imported == exchange::ImportEnd::Finished;
    std::printf(
        "import of May: %.3f s (%.2f x baseline, target 5 x)%s: %s\n", importTime,
        importTime / baseline, importDone ? "" : " FAILED",
        verdict.target("import within 5 x baseline", importDone && importTime <= 5 * baseline));
    std::printf("longest stretch of that import without a repaint step: %.3f s\n",
                importPauses.longest);

    // A year of busy days in one section; May alone is exported.
    const QString yearName = QStringLiteral("busyyear");
    const QString yearFile = station.dataPath + yearName + ".mdb";
    const bench::BusySection yearSection = bench::buildBusySection(
        QStringLiteral(SEVRINTA_SHIPPED_DIR "/Data.dll"), yearFile, year, recordsPerDay);
    station.registry.exec(
        QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values (2, :0, false, "
                       "true)"),
        {yearName});
    const QString mayOnly = dir.filePath("mayonly.mdb");
    QFile::copy(yearFile, mayOnly);
    keepMonths(mayOnly, "2025-05-01", "2025-06-01");
    std::printf("year-long section: %lld records, %.1f MB\n", yearSection.records,
                QFileInfo(yearFile).size() / 1048576.0);

    // The export and the baseline take turns, five rounds; each is judged by its median, so that
    // a moment of this machine's noise on either side does not decide the verdict.
    Pauses pauses;
    exchange::ExchangeContext y = station.context();
    y.step = [&] { pauses.step(); };
    QList<double> baselines, exports;
    bool yearDone = true;
    for (int round = 0; round < 5; ++round) {
        baselines.append(vacuumInto(mayOnly, dir.filePath("mayonly-vacuumed.mdb")));
        pauses.since.invalidate();
        timer.restart();
        exchange::prepareWorkFolder(y.workFolder, y.exchange);
        pauses.step();
        yearDone = yearDone &&
                   exchange::runExport(y, {{yearName}, false, QString::number(year), "05"},
                                       dir.filePath("year-may.zip")) == exchange::ExportEnd::Done;
        pauses.step();
        exports.append(seconds(timer));
    }
    const double monthBaseline = median(baselines);
    const double yearExportTime = median(exports);
    std::printf("plain VACUUM INTO of a file of May only: %s s, median %.3f s\n",
                qPrintable(figures(baselines)), monthBaseline);
    std::printf("export of May of the year-long section: %s s, median %.3f s (%.2f x baseline, "
                "target 3 x)%s: %s\n",
                qPrintable(figures(exports)), yearExportTime, yearExportTime / monthBaseline,
                yearDone ? "" : " FAILED",
                verdict.target("year-long section: export of a month within 3 x VACUUM INTO of "
                               "the month",
                               yearDone && yearExportTime <= 3 * monthBaseline));
    // Every task and record of the year lies in a task's window: the member holds May's alone.
    const QString member = y.workFolder + yearName + ".mdb";
    const auto counts = [&](const QString& file) {
        return std::pair{number(file, "select count(*) from t_qvclgcb"),
                         number(file, "select count(*) from t_gcdatetime")};
    };
    const auto [memberRecords, memberTasks] = counts(member);
    const auto [mayRecords, mayTasks] = counts(mayOnly);
    std::printf("member: %d records, %d tasks; May: %d records, %d tasks: %s\n", memberRecords,
                memberTasks, mayRecords, mayTasks,
                verdict.target("year-long section: the member holds May's rows",
                               memberRecords == mayRecords && memberTasks == mayTasks));
    std::printf("longest stretch of that export without a repaint step: %.3f s (target 0.2 s): "
                "%s\n",
                pauses.longest,
                verdict.target("year-long section: a repaint step at least every 0.2 s",
                               pauses.longest <= 0.2));
    return verdict.finish();
}
