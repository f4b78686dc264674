// The copy is a new file, filled through ATTACH: tables first, their rows next, then indexes,
// views and triggers from the section's own schema text, as a compaction builds its file.
#include "exchange/monthcopy.h"

#include "platform/database.h"
#include "platform/filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace exchange {

using observation::TaskWindow;

namespace {

constexpr qint64 kBelowAll = std::numeric_limits<qint64>::min();
constexpr qint64 kAboveAll = std::numeric_limits<qint64>::max();

// The slots of one day that a window covers, both ends included.
struct SlotRange {
    qint64 from;
    qint64 to;
};

// The stretches of records dated `day`, a first or last day of some window.
void addDayStretches(const QList<TaskWindow>& windows, const QString& day,
                     QList<RecordStretch>& out) {
    QList<SlotRange> covered;
    for (const TaskWindow& w : windows) {
        if (w.startDate < day && day < w.endDate)
            return; // every record of the day lies inside
        if (w.startDate > day || day > w.endDate)
            continue;
        const SlotRange r{w.startDate == day ? w.startSlot : kBelowAll,
                          w.endDate == day ? w.endSlot : kAboveAll};
        if (r.from <= r.to)
            covered.append(r);
    }
    if (covered.isEmpty()) {
        out.append({QStringLiteral("gcrq = :0"), {day}});
        return;
    }
    std::sort(covered.begin(), covered.end(),
              [](const SlotRange& a, const SlotRange& b) { return a.from < b.from; });
    // A record without a slot lies in no window that needs its slot.
    out.append({QStringLiteral("gcrq = :0 and sddm is null"), {day}});
    qint64 below = kBelowAll; // the top of the covered slots so far
    bool first = true;
    for (const SlotRange& r : covered) {
        if (!first && r.from <= below) {
            below = std::max(below, r.to);
            continue;
        }
        // Slots strictly between two covered ranges: a slot that is no whole number too.
        if (r.from != kBelowAll)
            out.append(first
                           ? RecordStretch{QStringLiteral("gcrq = :0 and sddm < :1"), {day, r.from}}
                           : RecordStretch{QStringLiteral("gcrq = :0 and sddm > :1 and sddm < :2"),
                                           {day, below, r.from}});
        below = r.to;
        first = false;
    }
    if (below != kAboveAll)
        out.append({QStringLiteral("gcrq = :0 and sddm > :1"), {day, below}});
}

// The copy's connection, with the section database attached as "src".
struct Db {
    sqlite3* handle = nullptr;
    QString sectionName; // for messages
    ~Db() { sqlite3_close(handle); }
};

// A failure told as the database layer tells it, naming the section file.
[[noreturn]] void fail(const Db& db) {
    const QSqlError error(QString(), QString::fromUtf8(sqlite3_errmsg(db.handle)),
                          QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(db.handle)));
    throw platform::DbError(QStringLiteral("无法从数据库文件“%1”生成上报数据：%2")
                                .arg(db.sectionName, platform::databaseFailureCause(error)));
}

class Statement {
public:
    Statement(const Db& db, const QString& sql, const QVariantList& values = {}) : m_db(db) {
        const platform::BoundStatement bound = platform::bindPositional(sql, values);
        const QByteArray text = bound.sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle, text.constData(), int(text.size()), &m_stmt, nullptr) !=
            SQLITE_OK)
            fail(db);
        for (int i = 0; i < bound.values.size(); ++i) {
            const QVariant& v = bound.values[i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(m_stmt, i + 1, v.toLongLong());
            }
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool next() {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(m_db);
        return rc == SQLITE_ROW;
    }
    QString text(int i) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    }
    qint64 integer(int i) const { return sqlite3_column_int64(m_stmt, i); }

private:
    const Db& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void run(const Db& db, const QString& sql, const QVariantList& values = {}) {
    Statement(db, sql, values).next();
}

qint64 number(const Db& db, const QString& sql, const QVariantList& values = {}) {
    Statement s(db, sql, values);
    return s.next() ? s.integer(0) : 0;
}

QStringList texts(const Db& db, const QString& sql, const QVariantList& values = {}) {
    QStringList out;
    Statement s(db, sql, values);
    while (s.next())
        out.append(s.text(0));
    return out;
}

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Copies rows of a table, with their rowids where the table has them, so that the copy keeps
// what a compaction keeps.
class TableCopy {
public:
    TableCopy(const Db& db, const QString& table) : m_db(db), m_table(quoted(table)) {
        QStringList columns =
            texts(db, QStringLiteral("select name from pragma_table_info(:0, 'src')"), {table});
        for (QString& c : columns)
            c = quoted(c);
        sqlite3_stmt* probe = nullptr;
        const QByteArray rowid = QStringLiteral("select rowid from src.%1").arg(m_table).toUtf8();
        if (sqlite3_prepare_v2(db.handle, rowid.constData(), -1, &probe, nullptr) == SQLITE_OK)
            columns.prepend(QStringLiteral("rowid"));
        sqlite3_finalize(probe);
        m_columns = columns.join(QStringLiteral(", "));
    }
    void copy(const RecordStretch& where = {}) {
        const QString filter =
            where.condition.isEmpty() ? QString() : QStringLiteral(" where ") + where.condition;
        run(m_db,
            QStringLiteral("insert into main.%1 (%2) select %2 from src.%1%3")
                .arg(m_table, m_columns, filter),
            where.values);
    }

private:
    const Db& m_db;
    QString m_table;
    QString m_columns;
};

QList<TaskWindow> otherMonthTasks(const Db& db, const QString& monthText) {
    QList<TaskWindow> tasks;
    // The same selection as the month's questions make, read the same way: a missing value
    // as empty text or 0.
    Statement s(
        db,
        QStringLiteral("select StartDate, StartTime, EndDate, EndTime from src.t_gcdatetime "
                       "where substr(StartDate, 1, length(:0)) <> :0 "
                       "order by StartDate, StartTime"),
        {monthText});
    while (s.next()) {
        const TaskWindow w{s.text(0), int(s.integer(1)), s.text(2), int(s.integer(3))};
        observation::taskWindowCondition(w); // refuses a date of another form
        tasks.append(w);
    }
    return tasks;
}

void copyRecords(const Db& db, const QList<TaskWindow>& others, const std::function<void()>& step) {
    TableCopy records(db, QStringLiteral("t_qvclgcb"));
    int done = 0;
    for (const RecordStretch& stretch : recordsOutside(others)) {
        records.copy(stretch);
        if (step && ++done % 64 == 0)
            step();
    }
}

void copyTasks(const Db& db, const QList<TaskWindow>& others) {
    TableCopy(db, QStringLiteral("t_gcdatetime")).copy();
    for (const TaskWindow& task : others)
        run(db,
            QStringLiteral("delete from main.t_gcdatetime where StartDate = :0 and StartTime = :1"),
            {task.startDate, task.startSlot});
}

void copySetting(const Db& db, const char* setting) {
    const QString name = QLatin1String(setting);
    run(db, QStringLiteral("pragma main.%1 = %2")
                .arg(name)
                .arg(number(db, QStringLiteral("pragma src.%1").arg(name))));
}

// The schema entries of the section database of one kind, in the order they were made.
QList<std::pair<QString, QString>> schemaEntries(const Db& db, const QString& condition) {
    QList<std::pair<QString, QString>> out;
    Statement s(db, QStringLiteral("select name, sql from src.sqlite_master where %1 order by "
                                   "rowid")
                        .arg(condition));
    while (s.next())
        out.append({s.text(0), s.text(1)});
    return out;
}

} // namespace

QList<RecordStretch> recordsOutside(const QList<TaskWindow>& windows) {
    if (windows.isEmpty())
        return {RecordStretch{}};
    QStringList days;
    for (const TaskWindow& w : windows)
        days << w.startDate << w.endDate;
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    QList<RecordStretch> out{{QStringLiteral("gcrq is null"), {}},
                             {QStringLiteral("gcrq < :0"), {days.first()}}};
    for (qsizetype i = 0; i < days.size(); ++i) {
        addDayStretches(windows, days[i], out);
        if (i + 1 == days.size())
            break;
        // Between two such days a record lies inside a window exactly when the window spans
        // both days.
        const QString &from = days[i], &to = days[i + 1];
        const bool spanned = std::any_of(windows.begin(), windows.end(), [&](const TaskWindow& w) {
            return w.startDate <= from && w.endDate >= to;
        });
        if (!spanned)
            out.append({QStringLiteral("gcrq > :0 and gcrq < :1"), {from, to}});
    }
    out.append({QStringLiteral("gcrq > :0"), {days.last()}});
    return out;
}

void writeMonthCopy(const QString& sectionFile, const QString& copyFile, const QString& monthText,
                    const std::function<void()>& step) {
    const auto stepDone = [&] {
        if (step)
            step();
    };
    platform::removeDatabaseFile(copyFile);
    Db db;
    db.sectionName = QFileInfo(sectionFile).fileName();
    if (sqlite3_open_v2(QFile::encodeName(copyFile).constData(), &db.handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(db);
    run(db, QStringLiteral("attach database :0 as src"), {sectionFile});
    // The copy is scratch until the archive is packed: a failure starts it again from the
    // section database, so it needs neither a journal nor waits for the disk.
    run(db, QStringLiteral("pragma main.journal_mode = off"));
    run(db, QStringLiteral("pragma main.synchronous = off"));
    // These two take effect only before the first table is made.
    copySetting(db, "page_size");
    copySetting(db, "auto_vacuum");
    run(db, QStringLiteral("begin"));
    const QString internal = QStringLiteral("name like 'sqlite\\_%' escape '\\'");
    const auto tables = schemaEntries(
        db, QStringLiteral("type = 'table' and rootpage > 0 and not %1").arg(internal));
    for (const auto& [name, sql] : tables)
        run(db, sql);
    // The planner statistics' table is made by ANALYZE only.
    if (number(db, QStringLiteral("select count(*) from src.sqlite_master where name = "
                                  "'sqlite_stat1'")) > 0)
        run(db, QStringLiteral("analyze main.sqlite_schema"));
    const QList<TaskWindow> others = otherMonthTasks(db, monthText);
    for (const auto& [name, sql] : tables) {
        if (name.compare(QStringLiteral("t_qvclgcb"), Qt::CaseInsensitive) == 0)
            copyRecords(db, others, step);
        else if (name.compare(QStringLiteral("t_gcdatetime"), Qt::CaseInsensitive) == 0)
            copyTasks(db, others);
        else
            TableCopy(db, name).copy();
        stepDone();
    }
    // The AUTOINCREMENT counters and the planner statistics as the section holds them.
    for (const auto& [name, sql] :
         schemaEntries(db, QStringLiteral("type = 'table' and %1").arg(internal))) {
        if (number(db, QStringLiteral("select count(*) from main.sqlite_master where name = :0"),
                   {name}) == 0)
            continue;
        run(db, QStringLiteral("delete from main.%1").arg(quoted(name)));
        TableCopy(db, name).copy();
    }
    for (const auto& [name, sql] :
         schemaEntries(db, QStringLiteral("type = 'index' and sql is not null"))) {
        run(db, sql);
        stepDone();
    }
    for (const auto& [name, sql] : schemaEntries(db, QStringLiteral("type in ('view', 'trigger')")))
        run(db, sql);
    copySetting(db, "user_version");
    copySetting(db, "application_id");
    run(db, QStringLiteral("commit"));
}

} // namespace exchange
