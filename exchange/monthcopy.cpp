// The copy is a new file, filled through ATTACH: tables and indexes first, their rows next,
// then views and triggers from the section's own schema text.
#include "exchange/monthcopy.h"

#include "exchange/copyconnection.h"
#include "platform/database.h"
#include "platform/filecopy.h"

#include <algorithm>
#include <limits>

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

QList<TaskWindow> otherMonthTasks(const CopyConnection& db, const QString& monthText) {
    QList<TaskWindow> tasks;
    // The same selection as the month's questions make, read the same way: a missing value
    // as empty text or 0.
    CopyStatement s(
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

void copyTasks(const CopyConnection& db, const QList<TaskWindow>& others) {
    copyRows(db, QStringLiteral("t_gcdatetime"));
    for (const TaskWindow& task : others)
        db.run(
            QStringLiteral("delete from main.t_gcdatetime where StartDate = :0 and StartTime = :1"),
            {task.startDate, task.startSlot});
}

void copySetting(const CopyConnection& db, const char* setting) {
    const QString name = QLatin1String(setting);
    db.run(QStringLiteral("pragma main.%1 = %2")
               .arg(name)
               .arg(db.number(QStringLiteral("pragma src.%1").arg(name))));
}

// The schema entries of the section database of one kind, in the order they were made.
QList<std::pair<QString, QString>> schemaEntries(const CopyConnection& db,
                                                 const QString& condition) {
    QList<std::pair<QString, QString>> out;
    CopyStatement s(db, QStringLiteral("select name, sql from src.sqlite_master where %1 order "
                                       "by rowid")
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
    platform::removeDatabaseFile(copyFile);
    CopyConnection db(copyFile, sectionFile);
    db.callWhileWorking(step);
    // The copy is scratch until the archive is packed: a failure starts it again from the
    // section database, so it needs neither a journal nor waits for the disk.
    db.run(QStringLiteral("pragma main.journal_mode = off"));
    db.run(QStringLiteral("pragma main.synchronous = off"));
    // These two take effect only before the first table is made.
    copySetting(db, "page_size");
    copySetting(db, "auto_vacuum");
    db.run(QStringLiteral("begin"));
    const QString internal = QStringLiteral("name like 'sqlite\\_%' escape '\\'");
    const auto tables = schemaEntries(
        db, QStringLiteral("type = 'table' and rootpage > 0 and not %1").arg(internal));
    for (const auto& [name, sql] : tables)
        db.run(sql);
    // The planner statistics' table is made by ANALYZE only.
    if (db.number(QStringLiteral("select count(*) from src.sqlite_master where name = "
                                 "'sqlite_stat1'")) > 0)
        db.run(QStringLiteral("analyze main.sqlite_schema"));
    // Indexes while the tables are empty: the records' indexes are then written in their own
    // order with the records.
    for (const auto& [name, sql] :
         schemaEntries(db, QStringLiteral("type = 'index' and sql is not null")))
        db.run(sql);
    const QList<TaskWindow> others = otherMonthTasks(db, monthText);
    for (const auto& [name, sql] : tables) {
        if (name.compare(QStringLiteral("t_qvclgcb"), Qt::CaseInsensitive) == 0)
            copyRowsInIndexOrder(db, name, QStringLiteral("gcrq"), recordsOutside(others));
        else if (name.compare(QStringLiteral("t_gcdatetime"), Qt::CaseInsensitive) == 0)
            copyTasks(db, others);
        else
            copyRows(db, name);
    }
    // The AUTOINCREMENT counters and the planner statistics as the section holds them.
    for (const auto& [name, sql] :
         schemaEntries(db, QStringLiteral("type = 'table' and %1").arg(internal))) {
        if (db.number(QStringLiteral("select count(*) from main.sqlite_master where name = :0"),
                      {name}) == 0)
            continue;
        db.run(QStringLiteral("delete from main.%1").arg(platform::quotedSqlName(name)));
        copyRows(db, name);
    }
    for (const auto& [name, sql] : schemaEntries(db, QStringLiteral("type in ('view', 'trigger')")))
        db.run(sql);
    copySetting(db, "user_version");
    copySetting(db, "application_id");
    db.run(QStringLiteral("commit"));
}

} // namespace exchange
