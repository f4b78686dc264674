/*
 * Builds a one-section statistics database for tests. The constructor adds the section's folder,
 * points the connection at its database file and inserts the single section row with cxlx and cdlx
 * 1. addTask and addRecords then fill the observation window and record tables, and clear deletes
 * a period's rows from the eight average tables before the engine recomputes them. value and count
 * read the results back, with the caller's condition pasted into the SQL.
 */
#include "sectionfixture.h"

#include "observation/taskwindow.h"

#include <QTest>

namespace testing {

StatisticsSection::StatisticsSection() {
    m_folder.addSection(QStringLiteral("断面"));
    db.pointAt(m_folder.file(QStringLiteral("断面.mdb")));
    db.exec(QStringLiteral("insert into t_yhxx (id, Hldmmc, Dmmc, cxlx, cdlx) values "
                           "(1, '干流船舶流量观测', '断面', 1, 1)"));
}

// The window's start and end date and slot come from taskWindowFor; tjDate stores the day count as
// given.
void StatisticsSection::addTask(const QString& date, int days, int startSlot) {
    const observation::TaskWindow w =
        observation::taskWindowFor(observation::parseDateText(date), startSlot, days);
    db.exec(QStringLiteral("insert into t_gcdatetime (gctable, StartDate, StartTime, EndDate, "
                           "EndTime, tjDate) values ('t_qvclgcb', :0, :1, :2, :3, :4)"),
            {w.startDate, w.startSlot, w.endDate, w.endSlot, days});
}

void StatisticsSection::addRecords(const QString& date, int sddm, const QString& hxmc, int cxdm,
                                   int cddm, int count) {
    // All count identical rows are committed together at the end; a count of zero commits an empty
    // transaction.
    platform::DbTransaction transaction(db);
    for (int i = 0; i < count; ++i)
        db.exec(QStringLiteral("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm) "
                               "values ('断面', :0, :1, :2, :3, :4)"),
                {date, sddm, hxmc, cxdm, cddm});
    transaction.commit();
}

void StatisticsSection::clear(const QString& key, bool slotRows) {
    // The two choices never overlap: false deletes only whole-day rows, true deletes every slot
    // row and keeps the whole-day ones.
    const QString condition = slotRows ? QStringLiteral("sddm <> 0") : QStringLiteral("sddm = 0");
    for (const char* table : {"tj_avg", "tj_avgcx", "tj_avgcd", "tj_avgcxcd", "tj_Yearavg",
                              "tj_Yearavgcx", "tj_Yearavgcd", "tj_Yearavgcxcd"})
        db.exec(QStringLiteral("delete from %1 where YearMonth = :0 and %2")
                    .arg(QLatin1String(table), condition),
                {key});
}

double StatisticsSection::value(const QString& table, const QString& column, const QString& where) {
    platform::DbQuery q(db, QStringLiteral("select %1 from %2 where %3").arg(column, table, where));
    // Zero rows and more than one row both abort the test, so a condition must single out exactly
    // one row.
    if (!q.next())
        qFatal("no row in %s where %s", qPrintable(table), qPrintable(where));
    const double v = q.number(0);
    if (q.next())
        qFatal("several rows in %s where %s", qPrintable(table), qPrintable(where));
    return v;
}

int StatisticsSection::count(const QString& table, const QString& where) {
    platform::DbQuery q(db, QStringLiteral("select count(*) from %1 where %2").arg(table, where));
    // count(*) always yields one row, so the result of next() needs no check.
    q.next();
    return q.integer(0);
}

} // namespace testing
