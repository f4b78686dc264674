/*
 * Opens a received database read-only through the SQLite C API and refuses it, by throwing an
 * ExchangeError that names the file, unless it passes every check the import relies on. check()
 * runs these checks in order: the integrity check, no triggers, the required tables, the record
 * view for a section, the required columns, and then the content. For a summary the content check
 * is its survey rows; for a section it is its tasks of the month and its typed records. select()
 * turns each row into QVariants by storage class, and selectRaw() hands the live statement to
 * callers that copy values directly. The column lists below are shared with the import, which
 * reads record columns by their position.
 */
#include "exchange/receiveddatabase.h"

#include "exchange/exchangecontext.h"
#include "observation/tasksetup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace exchange {

namespace {
// Every one of these tables must exist in a section file, matched without regard to case, whatever
// columns it holds.
const QStringList kSectionTables = {"t_yhxx",       "t_gcdatetime",  "t_qvclgcb",  "tc_gcsd",
                                    "tc_cx",        "tc_cbcd",       "tj_avg",     "tj_avgcx",
                                    "tj_avgcd",     "tj_avgcxcd",    "tj_Yearavg", "tj_Yearavgcx",
                                    "tj_Yearavgcd", "tj_Yearavgcxcd"};
const QStringList kSummaryTables = {"jtzhtj", "t_PrintInfo"};

// A task row exactly as the task rules make one: a start in `month`, a slot of the day, whole
// days, and the end those give.
bool isTaskOfMonth(const QVariantList& row, const QString& month) {
    // The types are tested exactly as select() maps storage classes, so a date stored as a number
    // or a slot stored as text is refused. The start date must survive a parse and re-format
    // unchanged, and its first seven characters must equal the month text.
    const auto isText = [](const QVariant& v) { return v.typeId() == QMetaType::QString; };
    const auto isInteger = [](const QVariant& v) { return v.typeId() == QMetaType::LongLong; };
    if (!isText(row[0]) || !isInteger(row[1]) || !isText(row[2]) || !isInteger(row[3]) ||
        !isInteger(row[4]))
        return false;
    const QString startDate = row[0].toString();
    const QDate start = observation::parseDateText(startDate);
    const qlonglong slot = row[1].toLongLong();
    const qlonglong days = row[4].toLongLong();
    // Bounding days by the int maximum lets the casts below keep the value whole. A slot outside 1
    // to 24 or zero days refuses the row before any planning is done.
    if (observation::dateText(start) != startDate || startDate.left(7) != month || slot < 1 ||
        slot > 24 || days < 1 || days > std::numeric_limits<int>::max())
        return false;
    // The row is kept only if the task planner accepts its start, slot and days and computes
    // exactly the stored end date and end slot. A stored end that runs past the computed one is
    // therefore refused.
    const observation::PlannedTask plan = observation::planTaskOfDays(start, int(slot), int(days));
    return plan.verdict == observation::PlannedTask::Accepted &&
           plan.window.endDate == row[2].toString() && plan.window.endSlot == row[3].toLongLong();
}

// A task as the user would name it: its start and its days.
QString taskText(const observation::TaskRow& t) {
    // Used only to name both tasks in the overlap refusal.
    return QStringLiteral("%1 第%2时段起%3天")
        .arg(t.window.startDate)
        .arg(t.window.startSlot)
        .arg(t.days);
}
} // namespace

QStringList receivedTaskColumns() {
    return {"StartDate", "StartTime", "EndDate", "EndTime", "tjDate"};
}
// The order matters to the import: gcrq is read as column 1 and sddm as column 2 of the record
// select.
QStringList receivedRecordColumns() {
    return {"gcdm", "gcrq",    "sddm", "hxmc", "cxdm", "cddm",
            "lrr",  "weather", "wind", "gcff", "hlbh"};
}
// These columns must be stored as integers or nulls (checkRecords), and the import casts them to
// integer with 0 for null.
QStringList receivedIntegerRecordColumns() {
    return {"sddm", "cxdm", "cddm", "hlbh"};
}
QStringList receivedSurveyColumns() {
    return {"nf",        "tbdw",   "jgdm",     "dwfzr",     "tjfzr", "tbr",
            "lxdh",      "lxsyh",  "lxsnh",    "lxsnhsjys", "jxsyh", "jxsnh",
            "jxsnhsjys", "gcrysl", "gcjlsbsl", "njftrje",   "ifhs"};
}
QStringList receivedLogColumns() {
    return {"logtime", "czfs", "cznr", "czr"};
}

// Only stores the path; the file is opened lazily by open() or check().
ReceivedDatabase::ReceivedDatabase(const QString& path) : m_path(path) {}

ReceivedDatabase::~ReceivedDatabase() {
    sqlite3_close_v2(m_db);
}

// Always throws, so code after a call to fail() runs only when nothing was refused.
void ReceivedDatabase::fail(const QString& why) const {
    throw ExchangeError(
        QStringLiteral("收到的数据文件“%1”不能使用：%2").arg(QFileInfo(m_path).fileName(), why));
}

// Opening a second time does nothing. The configuration turns off extension loading, triggers and
// views, and treats the schema as untrusted, so reading the file runs none of the code stored in
// it.
void ReceivedDatabase::open() {
    if (!m_db) {
        const QByteArray file = QFile::encodeName(m_path);
        if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            fail(QStringLiteral("无法打开"));
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    }
}

// The order of checks is fixed: quick_check comes first, so a file that is not a database fails as
// "not valid" rather than on a later query. Tables are tested before their columns, and content
// only after the schema passes.
QList<observation::TaskRow> ReceivedDatabase::check(ReceivedKind kind, const QString& month) {
    open();
    QString verdict;
    try {
        // quick_check yields the single row "ok" when it finds nothing; otherwise its first row is
        // kept as the verdict.
        select(QStringLiteral("pragma quick_check"), [&](const QVariantList& r) {
            if (verdict.isEmpty())
                verdict = r.value(0).toString();
        });
    } catch (const ExchangeError&) {
        fail(QStringLiteral("不是有效的数据库文件"));
    }
    if (verdict != QStringLiteral("ok"))
        fail(QStringLiteral("文件已损坏"));
    int triggers = 0;
    select(QStringLiteral("select count(*) from sqlite_schema where type = 'trigger'"),
           [&](const QVariantList& r) { triggers = r.value(0).toInt(); });
    if (triggers > 0)
        fail(QStringLiteral("含有触发器"));
    for (const QString& table : kind == ReceivedKind::Section ? kSectionTables : kSummaryTables)
        if (!hasColumns(table, {}))
            fail(QStringLiteral("缺少数据表 %1").arg(table));
    // Only the view's presence is counted, since views are disabled for reading; a section must
    // hold exactly one view of that name.
    int recordView = 0;
    select(QStringLiteral("select count(*) from sqlite_schema where type = 'view' and name = "
                          "'t_qvclgcbTJ' collate nocase"),
           [&](const QVariantList& r) { recordView = r.value(0).toInt(); });
    if (kind == ReceivedKind::Section && recordView != 1)
        fail(QStringLiteral("缺少查询 t_qvclgcbTJ"));
    const bool columns = kind == ReceivedKind::Section
                             ? hasColumns("t_gcdatetime", receivedTaskColumns()) &&
                                   hasColumns("t_qvclgcb", receivedRecordColumns())
                             : hasColumns("jtzhtj", receivedSurveyColumns());
    if (!columns)
        fail(QStringLiteral("数据表缺少字段"));
    if (kind == ReceivedKind::Summary) {
        // The tasks are returned only for a section; a summary gives an empty list.
        surveyRows(); // refuses the file at its first row the survey window would refuse
        return {};
    }
    const QList<observation::TaskRow> tasks = checkTasks(month);
    checkRecords();
    return tasks;
}

// Task rows decide which records are merged and feed the overlap check; a window longer than
// its days or outside the month would take in records of other tasks and months.
QList<observation::TaskRow> ReceivedDatabase::checkTasks(const QString& month) {
    // Any single bad row refuses the whole file, so the returned list holds only rows that passed
    // isTaskOfMonth.
    QList<observation::TaskRow> tasks;
    select(QStringLiteral("select StartDate, StartTime, EndDate, EndTime, tjDate from "
                          "t_gcdatetime"),
           [&](const QVariantList& r) {
               if (!isTaskOfMonth(r, month))
                   fail(QStringLiteral("观测任务数据有误"));
               tasks.append(
                   {{r[0].toString(), r[1].toInt(), r[2].toString(), r[3].toInt()}, r[4].toInt()});
           });
    refuseTasksSharingASlot(tasks);
    return tasks;
}

// Two received tasks over one slot would both be merged, and the records of that slot counted
// for each. In start order, a task that starts before an earlier one has ended overlaps it.
void ReceivedDatabase::refuseTasksSharingASlot(QList<observation::TaskRow> tasks) const {
    // The list is a copy taken by value, so sorting here leaves the caller's order as read.
    std::sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
        return std::pair(a.window.startDate, a.window.startSlot) <
               std::pair(b.window.startDate, b.window.startSlot);
    });
    // latest is the task with the furthest end seen so far, and each next task is tested against
    // it. Example: A runs three days, B starts and ends on A's second day, and C starts on A's
    // third day; C is caught against A even though it follows B.
    for (qsizetype i = 1, latest = 0; i < tasks.size(); ++i) {
        if (observation::windowsShareASlot(tasks[latest].window, tasks[i].window))
            fail(QStringLiteral("观测任务“%1”与“%2”的时段重叠")
                     .arg(taskText(tasks[latest]), taskText(tasks[i])));
        const auto& end = tasks[latest].window;
        const auto& next = tasks[i].window;
        if (std::pair(next.endDate, next.endSlot) > std::pair(end.endDate, end.endSlot))
            latest = i;
    }
}

// A file from elsewhere need not type its columns: a slot or code that is not an integer
// would be stored as 0 and counted in the statistics. A missing code still arrives as 0.
void ReceivedDatabase::checkRecords() {
    // A single exists query covers everything: sddm must be present and between 1 and 24, and each
    // integer column must be an integer or null. A null code is allowed here and becomes 0 on
    // import.
    QStringList wrong = {QStringLiteral("sddm is null"),
                         QStringLiteral("sddm not between 1 and 24")};
    for (const QString& column : receivedIntegerRecordColumns())
        wrong.append(QStringLiteral("typeof(%1) not in ('integer', 'null')").arg(column));
    bool bad = false;
    select(QStringLiteral("select exists (select 1 from t_qvclgcb where %1)")
               .arg(wrong.join(QStringLiteral(" or "))),
           [&](const QVariantList& r) { bad = r.value(0).toInt() != 0; });
    if (bad)
        fail(QStringLiteral("观测记录数据有误"));
}

// Any case of the table name matches, and columns are compared lowercased. With an empty column
// list it only tests that the table exists.
bool ReceivedDatabase::hasColumns(const QString& table, const QStringList& columns) {
    bool isTable = false;
    select(QStringLiteral("select count(*) from sqlite_schema where type = 'table' and name = "
                          "'%1' collate nocase")
               .arg(table),
           [&](const QVariantList& r) { isTable = r.value(0).toInt() == 1; });
    if (!isTable)
        return false;
    QStringList present;
    select(QStringLiteral("select name from pragma_table_info('%1')").arg(table),
           [&](const QVariantList& r) { present.append(r.value(0).toString().toLower()); });
    for (const QString& c : columns)
        if (!present.contains(c.toLower()))
            return false;
    return true;
}

void ReceivedDatabase::select(const QString& sql,
                              const std::function<void(const QVariantList&)>& row) {
    QVariantList values;
    // values is reused across rows and resized for each one. Text and blob columns both become
    // QStrings decoded as UTF-8.
    selectRaw(sql, [&](sqlite3_stmt* stmt) {
        const int n = sqlite3_column_count(stmt);
        values.resize(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                values[i] = qlonglong(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                values[i] = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_NULL:
                values[i] = QVariant();
                break;
            default:
                values[i] =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                      sqlite3_column_bytes(stmt, i));
            }
        }
        row(values);
    });
}

// The message is read before finalize so that it belongs to the failing step. A callback exception
// finalizes the statement and passes on, and any end other than SQLITE_DONE refuses the file.
void ReceivedDatabase::selectRaw(const QString& sql,
                                 const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
    int rc;
    try {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
    } catch (...) {
        sqlite3_finalize(stmt);
        throw;
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(error);
}

} // namespace exchange
