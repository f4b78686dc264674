// A month travels from an observing station to a collecting office: every task, record,
// survey row and log row that should arrive does, once, whatever the office already holds.
#include "exchange/monthexport.h"
#include "exchange/monthimport.h"
#include "exchangefixture.h"
#include "observation/overlapcheck.h"
#include "observation/sectionfiles.h"
#include "platform/archive.h"
#include "platform/inifile.h"
#include "scriptedprompt.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using exchange::ExportEnd;
using exchange::ImportEnd;
using testing::Station;

namespace {
const QString kA = QStringLiteral("甲断面");
const QString kB = QStringLiteral("乙断面");
// Tasks are compared by start, end and tjDate, sorted by start, so two stations holding the same
// tasks give equal lists whatever order they were written in.
const QString kTasks =
    QStringLiteral("select StartDate, StartTime, EndDate, EndTime, tjDate from t_gcdatetime "
                   "order by StartDate, StartTime");
// Record rows leave out sn, so a record compares equal wherever it was numbered; sn only breaks
// ties after date and slot in the order.
const QString kRecords =
    QStringLiteral("select gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, weather, wind, gcff, hlbh "
                   "from t_qvclgcb order by gcrq, sddm, sn");
// Log rows leave out logtime, so rows written under different clocks compare by czfs, cznr and czr
// alone, while logtime and rowid still fix their order.
const QString kLog = QStringLiteral("select czfs, cznr, czr from t_log order by logtime, rowid");

QString mdb(const QString& name) {
    return name + QStringLiteral(".mdb");
}

// The station's month 2006-05: two sections and the summary database, with an April task and
// a record in no task window beside it.
void fillStation(Station& s) {
    // Only kA is given this section information here; defaultArchiveName builds "长江海事局200605" from
    // it.
    s.addSection(kA, QStringLiteral("长江海事局"));
    s.addSection(kB);
    // The April task runs from slot 1 to slot 24 of 2006-04-10, and the May task runs from
    // 2006-05-01 slot 3 to 2006-05-02 slot 2, as the office rows below show; each brings 24
    // records.
    s.addTask(kA, QDate(2006, 4, 10), 1, 1);
    s.addTask(kA, QDate(2006, 5, 1), 3, 1);
    // These 3 records on 2006-05-01 fall inside the May window, so kA's month copy holds 24 + 3 +
    // 2 records.
    s.addRecords(kA, "2006-05-01", 10, 3, 13);
    s.addRecords(kA, "2006-05-20", 5, 2); // in no task window
    s.addTask(kB, QDate(2006, 5, 3), 1, 2);
    // These survey rows reach the office's jtzhtj, where intoAnEmptyOffice reads them back with 3
    // and 4.
    s.addSurveyRow("2006", "甲局", 3, true);
    s.addSurveyRow("2007", "甲局", 4, true);
}

// Exports kA and kB for 2006-05, with the flag true, which adds zhtj.mdb as the third manifest
// entry. An export that does not end Done yields an empty path, and a following import receives
// that path. Giving a distinct name lets one test export twice into the same folder.
QString exportMonth(Station& s, QTemporaryDir& out, const QString& name = "月报") {
    const QString archive = exchange::archivePathFor(out.filePath(name));
    if (s.exportMonth({{kA, kB}, true, "2006", "05"}, archive) != ExportEnd::Done)
        return {};
    return archive;
}

// The import runs through the receiving station's own context, so that station's folder and
// connections are the ones merged into.
ImportEnd importInto(Station& s, const QString& archive) {
    exchange::ExchangeContext c = s.context();
    return exchange::runImport(c, archive);
}
} // namespace

// Each slot builds fresh fixture stations, one that exports and one that imports. Answers are
// queued on the scripted prompt before the call that asks its questions.
class TestExchangeRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void theArchiveHoldsTheMonth();
    void intoAnEmptyOffice();
    void intoAnOfficeWithAnotherMonth();
    void theSameMonthTwice_data();
    void theSameMonthTwice();
    void anAppendedTaskBesideStoredOnes();
    void anOverlapStopsTheImport();
    void summaryIntoAnOfficeWithoutOne();
    void aFailingEntryLeavesNothingBehind();
    void defaultArchiveName();
    void aStopAtAQuestionKeepsTheManifestSoFar_data();
    void aStopAtAQuestionKeepsTheManifestSoFar();
    void aMonthIsMatchedExactly_data();
    void aMonthIsMatchedExactly();
    void aNameTheManifestCannotCarryIsNeverPacked();
    void recordsKeptAsideStopTheExchange_data();
    void recordsKeptAsideStopTheExchange();
};

// Checks the archive itself: its members, the manifest, the trimmed month copy of kA and the log
// rows the export writes, with no question asked.
void TestExchangeRoundTrip::theArchiveHoldsTheMonth() {
    testing::PromptScope prompt;
    // The pinned clock lets the manifest's generation time be compared to the second; its key
    // "生成时间 " carries a trailing space.
    testing::FixedClock clock(QDateTime(QDate(2006, 6, 2), QTime(9, 15, 0)));
    Station station;
    fillStation(station);
    QTemporaryDir out;
    const QString archive = exportMonth(station, out);
    QCOMPARE(prompt->texts(), QStringList());
    QVERIFY(QFileInfo(archive).fileName() == QStringLiteral("月报.zip"));

    QTemporaryDir unpacked;
    const QStringList members =
        platform::extractProtectedZip(archive, testing::kExchangePassword, unpacked.path());
    // Extraction order: the summary first, then the sections in reverse manifest order, then the
    // manifest itself.
    QCOMPARE(members, QStringList({"zhtj.mdb", mdb(kB), mdb(kA), "SetUp.ini"}));
    platform::IniFile ini;
    QVERIFY(ini.load(unpacked.filePath("SetUp.ini")));
    // Entries 1 to 3 name the packed files without extension, and section "all" holds their count
    // and the month.
    QCOMPARE(ini.value("1", "文件名"), kA);
    QCOMPARE(ini.value("2", "文件名"), kB);
    QCOMPARE(ini.value("3", "文件名"), QStringLiteral("zhtj"));
    QCOMPARE(ini.value("all", "count"), QStringLiteral("3"));
    QCOMPARE(ini.value("all", "date"), QStringLiteral("2006-05"));
    QCOMPARE(ini.value("all", "生成时间 "), QStringLiteral("2006-06-02 09:15:00"));

    // The month copy: May's task, its records and the record in no window; April is gone.
    platform::DbConnection copy(QStringLiteral("copy"));
    copy.pointAt(unpacked.filePath(mdb(kA)));
    platform::DbQuery tasks(copy, kTasks);
    QVERIFY(tasks.next());
    QCOMPARE(tasks.text(0), QStringLiteral("2006-05-01"));
    QVERIFY(!tasks.next());
    platform::DbQuery records(copy, "select count(*), sum(gcrq like '2006-04%') from t_qvclgcb");
    QVERIFY(records.next());
    // The count is the May task's 24 records, the 3 inside its window and the 2 on 2006-05-20
    // outside any window. The April task's 24 records are gone, as the second column confirms.
    QCOMPARE(records.integer(0), 24 + 3 + 2);
    QCOMPARE(records.integer(1), 0);
    // The export's own log row travels in the copy and stays at home.
    const QStringList logged = {"上报数据|上报200605本文件：甲断面|HOST-A"};
    QCOMPARE(station.rows(mdb(kA), kLog), logged);
    platform::DbQuery log(copy, kLog);
    QVERIFY(log.next());
    QCOMPARE(log.text(1), QStringLiteral("上报200605本文件：甲断面"));
    QCOMPARE(station.rows("zhtj.mdb", kLog),
             QStringList({"上报数据|上报200605本文件：综合统计数据库|HOST-A"}));
    // The section connection is left disconnected.
    QVERIFY(!station.section.connected());
}

void TestExchangeRoundTrip::intoAnEmptyOffice() {
    testing::PromptScope prompt;
    testing::FixedClock clock(QDateTime(QDate(2006, 6, 2), QTime(9, 15, 0)));
    Station station, office;
    fillStation(station);
    // The office starts with no sections and one 2006 survey row holding 9. The received row
    // overwrites that value, while ifYS stays as the office had it.
    office.addSurveyRow("2006", "甲局", 9, true);
    QTemporaryDir out;
    const QString archive = exportMonth(station, out);
    // The clock moves before the import, and the log rows compared below leave out logtime, so
    // they match regardless of it.
    clock.set(QDateTime(QDate(2006, 6, 5), QTime(8, 0, 0)));
    QCOMPARE(importInto(office, archive), ImportEnd::Finished);
    QCOMPARE(prompt->texts(), QStringList());

    // Both received sections are registered in the office's Data.dll with iflast 0 and ifinit 1.
    QCOMPARE(office.rows("Data.dll", "select gcdm, iflast, ifinit from tc_gcdm order by dmdm"),
             QStringList({kA + "|0|1", kB + "|0|1"}));
    // A new section arrives as its month copy: May's task and records, the stray record too.
    QCOMPARE(office.rows(mdb(kA), kTasks), QStringList({"2006-05-01|3|2006-05-02|2|1"}));
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb"), 24 + 3 + 2);
    // kB has no other month at the office, so its tasks and records arrive exactly as the station
    // holds them.
    QCOMPARE(office.rows(mdb(kB), kTasks), station.rows(mdb(kB), kTasks));
    QCOMPARE(office.rows(mdb(kB), kRecords), station.rows(mdb(kB), kRecords));
    // The export row carried in the copy comes first, then the import's own receive row naming the
    // file.
    QCOMPARE(office.rows(mdb(kA), kLog),
             QStringList({"上报数据|上报200605本文件：甲断面|HOST-A",
                          "点击接收数据|接收2006-05文件：甲断面.mdb|HOST-A"}));
    // The survey: an existing row takes the received values and keeps ifYS, a new one is
    // marked as received.
    QCOMPARE(office.rows("zhtj.mdb", "select nf, tbdw, lxsyh, njftrje, ifhs, ifYS from jtzhtj "
                                     "order by nf"),
             QStringList({"2006|甲局|3|12.5|1|1", "2007|甲局|4|12.5|1|0"}));
    QCOMPARE(office.rows("zhtj.mdb", kLog),
             QStringList({"上报数据|上报200605本文件：综合统计数据库|HOST-A",
                          "点击接收数据|接收2006-05综合统计数据|HOST-A"}));
    // The section connection is left on the last merged database, the summary one closed.
    QCOMPARE(QFileInfo(office.section.file()).fileName(), QStringLiteral("zhtj.mdb"));
    QVERIFY(!office.summary.connected());
}

void TestExchangeRoundTrip::intoAnOfficeWithAnotherMonth() {
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    office.addSection(kA);
    office.addTask(kA, QDate(2006, 4, 10), 1, 1);
    // These are the office's April records before the import, compared below with the first 24
    // rows after it.
    const QStringList aprilRecords = office.rows(mdb(kA), kRecords);
    QTemporaryDir out;
    QCOMPARE(importInto(office, exportMonth(station, out)), ImportEnd::Finished);
    QCOMPARE(prompt->texts(), QStringList());
    // April's task stays, and the received May task is placed beside it.
    QCOMPARE(office.rows(mdb(kA), kTasks),
             QStringList({"2006-04-10|1|2006-04-10|24|1", "2006-05-01|3|2006-05-02|2|1"}));
    // Only the records of the received task arrive; the record in no window stays behind.
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb"), 24 + 24 + 3);
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb where gcrq = '2006-05-20'"), 0);
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb where czsj is not null and "
                                   "gcrq like '2006-05%'"),
             0);
    // kRecords sorts by date first, so April's 24 rows lead the list and must come through the
    // merge unchanged.
    QCOMPARE(office.rows(mdb(kA), kRecords).mid(0, 24), aprilRecords);
    // The received task's gctable comes back as one empty text.
    QCOMPARE(office.rows(mdb(kA), "select gctable from t_gcdatetime where StartDate like "
                                  "'2006-05%'"),
             QStringList({""}));
}

void TestExchangeRoundTrip::theSameMonthTwice_data() {
    QTest::addColumn<bool>("append");
    QTest::newRow("declined") << false;
    QTest::newRow("appended") << true;
}

void TestExchangeRoundTrip::theSameMonthTwice() {
    QFETCH(bool, append);
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    QTemporaryDir out;
    const QString archive = exportMonth(station, out);
    QCOMPARE(importInto(office, archive), ImportEnd::Finished);
    const QStringList records = office.rows(mdb(kA), kRecords);
    const QStringList tasks = office.rows(mdb(kA), kTasks);
    const int logRows = office.count(mdb(kA), "select count(*) from t_log");

    // One answer is queued for each section's question. Declining or appending, the second import
    // doubles no task or record.
    prompt->answers.append({append, append});
    QCOMPARE(importInto(office, archive), ImportEnd::Finished);
    QCOMPARE(prompt->texts(), QStringList({exchange::appendQuestion(kA, "2006-05"),
                                           exchange::appendQuestion(kB, "2006-05")}));
    QCOMPARE(office.rows(mdb(kA), kRecords), records);
    QCOMPARE(office.rows(mdb(kA), kTasks), tasks);
    // An append carries the log rows again, with its own row.
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_log"), logRows + (append ? 2 : 0));
}

void TestExchangeRoundTrip::anAppendedTaskBesideStoredOnes() {
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    QTemporaryDir out;
    QCOMPARE(importInto(office, exportMonth(station, out, "first")), ImportEnd::Finished);
    // A second May task from 2006-05-10 slot 8 to 2006-05-11 slot 7 is added after the first
    // import, with 4 records on 2006-05-10 inside it.
    station.addTask(kA, QDate(2006, 5, 10), 8, 1);
    station.addRecords(kA, "2006-05-10", 9, 4, 21);
    prompt->answers.append({true, true});
    // The two true answers append for both sections. The new archive name keeps the first archive
    // intact.
    QCOMPARE(importInto(office, exportMonth(station, out, "second")), ImportEnd::Finished);
    QCOMPARE(office.rows(mdb(kA), kTasks),
             QStringList({"2006-05-01|3|2006-05-02|2|1", "2006-05-10|8|2006-05-11|7|1"}));
    // The count is 29 from the first import (24 + 3 + 2), plus 24 for the new task and its 4
    // records. The 2006-05-20 pair, which the second copy also holds, stays at 2 rather than 4.
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb"), 29 + 24 + 4);
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb where gcrq = '2006-05-20'"), 2);
}

void TestExchangeRoundTrip::anOverlapStopsTheImport() {
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    office.addSection(kA);
    office.addSection(kB);
    office.addTask(kA, QDate(2006, 5, 1), 20, 1); // holds 2006-05-02 slot 2 strictly inside
    const auto before = office.snapshot();
    QTemporaryDir out;
    // The single true answer meets kA's append question. The overlap message follows, and the
    // import stops before kB is asked.
    prompt->answers.append({true});
    QCOMPARE(importInto(office, exportMonth(station, out)), ImportEnd::Overlap);
    QCOMPARE(prompt->texts(), QStringList({exchange::appendQuestion(kA, "2006-05"),
                                           observation::kAppendOverlapMessage}));
    // The snapshot covers the whole office, so kB is shown untouched as well.
    QCOMPARE(office.snapshot(), before);
}

void TestExchangeRoundTrip::summaryIntoAnOfficeWithoutOne() {
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    // Without a summary file the import must make one, and here both received rows carry ifYS 1,
    // unlike the 2007 row in intoAnEmptyOffice.
    QFile::remove(office.folder.file("zhtj.mdb"));
    QTemporaryDir out;
    QCOMPARE(importInto(office, exportMonth(station, out)), ImportEnd::Finished);
    QCOMPARE(office.rows("zhtj.mdb", "select nf, ifYS from jtzhtj order by nf"),
             QStringList({"2006|1", "2007|1"}));
    QCOMPARE(office.rows("zhtj.mdb", kLog),
             QStringList({"上报数据|上报200605本文件：综合统计数据库|HOST-A",
                          "点击接收数据|接收2006-05综合统计数据|HOST-A"}));
}

void TestExchangeRoundTrip::aFailingEntryLeavesNothingBehind() {
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    office.addSection(kB);
    office.addTask(kB, QDate(2006, 4, 10), 1, 1);
    {
        // The office's database refuses one record halfway through the month.
        platform::DbConnection db(QStringLiteral("trigger"));
        db.pointAt(office.folder.file(mdb(kB)));
        db.exec("create trigger stop before insert on t_qvclgcb when new.gcrq = '2006-05-04' "
                "begin select raise(abort, 'refused'); end");
    }
    QTemporaryDir out;
    // The failure is reported by exactly one prompt message, of kind Error.
    QCOMPARE(importInto(office, exportMonth(station, out)), ImportEnd::Failed);
    QCOMPARE(prompt->messages.size(), 1);
    QCOMPARE(prompt->messages.first().kind, testing::PromptMessage::Error);
    // 甲断面 comes first and stays merged; 乙断面 keeps April only, its log untouched.
    QCOMPARE(office.count(mdb(kA), "select count(*) from t_qvclgcb"), 29);
    QCOMPARE(office.rows(mdb(kB), kTasks), QStringList({"2006-04-10|1|2006-04-10|24|1"}));
    QCOMPARE(office.count(mdb(kB), "select count(*) from t_qvclgcb"), 24);
    // No t_log table is left in kB's file, so nothing of the failed entry's logging survives.
    QCOMPARE(office.count(mdb(kB), "select count(*) from sqlite_schema where name = 't_log'"), 0);
    // The summary entry after it is not reached.
    QCOMPARE(office.count("zhtj.mdb", "select count(*) from jtzhtj"), 0);
}

void TestExchangeRoundTrip::defaultArchiveName() {
    Station station;
    station.addSection(kA, QStringLiteral("长江海事局"));
    station.folder.addSection(kB); // no section information
    exchange::ExchangeContext c = station.context();
    // The default name is the first listed section's information followed by year and month.
    QCOMPARE(exchange::defaultArchiveName(c, {{kA, kB}, true, "2006", "05"}),
             QStringLiteral("长江海事局200605"));
    // When the first section has no information the default is empty, even though kA after it has
    // some.
    QCOMPARE(exchange::defaultArchiveName(c, {{kB, kA}, true, "2006", "05"}), QString());
    // With no sections listed, the name is that of the summary data.
    QCOMPARE(exchange::defaultArchiveName(c, {{}, true, "2006", "05"}),
             QStringLiteral("综合统计数据"));
}

void TestExchangeRoundTrip::aStopAtAQuestionKeepsTheManifestSoFar_data() {
    QTest::addColumn<bool>("firstHasTheMonth"); // else the question comes at the first section
    QTest::newRow("at the first section") << false;
    QTest::newRow("at the second section") << true;
}

void TestExchangeRoundTrip::aStopAtAQuestionKeepsTheManifestSoFar() {
    QFETCH(bool, firstHasTheMonth);
    testing::PromptScope prompt;
    Station station;
    station.addSection(kA);
    station.addSection(kB);
    if (firstHasTheMonth)
        station.addTask(kA, QDate(2006, 5, 1), 3, 1);
    // The single false answer stops the export at its first question: at kA when kA has no May
    // task, otherwise at kB.
    prompt->answers.append(false);
    QTemporaryDir out;
    QCOMPARE(station.exportMonth({{kA, kB}, false, "2006", "05"}, out.filePath("x.zip")),
             ExportEnd::Stopped);
    // A stopped export leaves no archive behind.
    QVERIFY(!QFileInfo::exists(out.filePath("x.zip")));
    // The manifest holds the entries made before the stop, and nothing of section "all".
    const QString file = station.workFolder() + "SetUp.ini";
    // SetUp.ini exists in the work folder only when an entry was written before the stop.
    QCOMPARE(QFileInfo::exists(file), firstHasTheMonth);
    if (!firstHasTheMonth)
        return;
    platform::IniFile ini;
    QVERIFY(ini.load(file));
    QCOMPARE(ini.value("1", "文件名"), kA);
    QVERIFY(!ini.contains("2", "文件名"));
    QVERIFY(!ini.contains("all", "count"));
    QVERIFY(!ini.contains("all", "date"));
}

void TestExchangeRoundTrip::aMonthIsMatchedExactly_data() {
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("starts"); // tasks in the month copy
    QTest::newRow("October") << "10" << QStringList{"2024-10-07"};
    QTest::newRow("percent sign") << "1%" << QStringList();
    QTest::newRow("underscore") << "1_" << QStringList();
}

// The month's tasks are those whose start date begins with the month text itself: a text
// that the check let through is never read as a pattern.
void TestExchangeRoundTrip::aMonthIsMatchedExactly() {
    QFETCH(QString, month);
    QFETCH(QStringList, starts);
    testing::PromptScope prompt;
    Station station;
    station.addSection(kA);
    // All three start dates begin with "2024-1", so a month text whose "%" or "_" acted as a
    // wildcard would let them all through.
    for (int m : {10, 11, 12})
        station.addTask(kA, QDate(2024, m, 7), 1, 1);
    if (starts.isEmpty())
        prompt->answers.append(true); // the month holds no task: export anyway
    QTemporaryDir out;
    // Done in every row: for the months that match nothing, the one question is answered true and
    // the copy carries no task.
    QCOMPARE(station.exportMonth({{kA}, false, "2024", month}, out.filePath("x.zip")),
             ExportEnd::Done);
    QCOMPARE(prompt->texts(),
             starts.isEmpty() ? QStringList{exchange::noMonthDataQuestion(kA)} : QStringList());
    QTemporaryDir unpacked;
    platform::extractProtectedZip(out.filePath("x.zip"), testing::kExchangePassword,
                                  unpacked.path());
    platform::DbConnection copy(QStringLiteral("copy"));
    copy.pointAt(unpacked.filePath(mdb(kA)));
    QStringList copied;
    platform::DbQuery tasks(copy, kTasks);
    while (tasks.next())
        copied << tasks.text(0);
    QCOMPARE(copied, starts);
}

// A section registered under a name that GBK cannot write (as the start-up scan registers
// files) would reach the office as "?": the export refuses before any log row or member.
void TestExchangeRoundTrip::aNameTheManifestCannotCarryIsNeverPacked() {
    testing::PromptScope prompt;
    Station station;
    const QString unwritable = QStringLiteral("\u48ba口断面");
    station.addSection(kA);
    station.addSection(unwritable);
    station.addTask(kA, QDate(2006, 5, 1), 3, 1);
    station.addTask(unwritable, QDate(2006, 5, 1), 3, 1);
    const auto before = station.snapshot();
    QTemporaryDir out;
    // The refusal comes before anything is written: one message quoting the name, no archive, an
    // empty work folder and an unchanged snapshot.
    QCOMPARE(station.exportMonth({{kA, unwritable}, true, "2006", "05"}, out.filePath("x.zip")),
             ExportEnd::Failed);
    QCOMPARE(prompt->messages.size(), 1);
    QVERIFY2(prompt->last().contains(QStringLiteral("“%1”").arg(unwritable)),
             qPrintable(prompt->last()));
    QVERIFY(!QFileInfo::exists(out.filePath("x.zip")));
    QCOMPARE(QDir(station.workFolder()).entryList(QDir::Files), QStringList());
    QVERIFY(station.snapshot() == before); // no log row anywhere
}

void TestExchangeRoundTrip::recordsKeptAsideStopTheExchange_data() {
    QTest::addColumn<bool>("import"); // else export
    QTest::newRow("export") << false;
    QTest::newRow("import") << true;
}

// A section's records sit in files that an interrupted rename or deletion left: neither the
// export nor the import opens or makes a file in its place, and each says where they are.
void TestExchangeRoundTrip::recordsKeptAsideStopTheExchange() {
    QFETCH(bool, import);
    testing::PromptScope prompt;
    Station station, office;
    fillStation(station);
    if (import)
        office.addSection(kA);
    QTemporaryDir out;
    // For export, this path is never created. For import, the station's archive is real, and the
    // office's kA file is the one set aside.
    const QString archive = import ? exportMonth(station, out) : out.filePath("月报.zip");
    Station& kept = import ? office : station;
    const QString file = kept.folder.file(mdb(kA));
    // kA's file is renamed to the set-aside name and a second file is put at the renamed-copy
    // name, so the section's own file is missing while both leftovers exist.
    QVERIFY(QFile::rename(file, file + observation::kSetAsideSuffix));
    QVERIFY(QFile::copy(kept.folder.file("Data.dll"), file + observation::kRenamedCopySuffix));
    const auto before = kept.snapshot();

    if (import)
        QCOMPARE(importInto(office, archive), ImportEnd::Failed);
    else
        QCOMPARE(station.exportMonth({{kA, kB}, true, "2006", "05"}, archive), ExportEnd::Failed);
    // Neither direction reopens or remakes kA's file, and the last message names both leftover
    // paths with native separators.
    QVERIFY(kept.snapshot() == before);
    for (const QString& suffix : {observation::kSetAsideSuffix, observation::kRenamedCopySuffix})
        QVERIFY2(prompt->last().contains(QDir::toNativeSeparators(file + suffix)),
                 qPrintable(prompt->last()));
}

// Runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestExchangeRoundTrip)
#include "tst_exchangeroundtrip.moc"
