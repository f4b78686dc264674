// Observation records of the current task: the insert of a save, the deletion of one record and
// the select of the record grid's rows.
#pragma once

#include "observation/taskwindow.h"
#include "platform/database.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace observation {

// The values every record of one save carries.
struct ObservationRecord {
    QString gcdm;
    QString gcrq;
    int sddm = 0;
    QString hxmc;
    int cxdm = 0;
    int cddm = 0;
    QString lrr;
    QString weather;
    QString wind;
    QString gcff;
    QString hlbh; // as typed; must be a whole number
};

// Inserts `count` identical records inside the caller's transaction. The save time czsj is
// written when the table has the column, taken from the clock for each row. A route number
// that is no whole number is refused (DbError) before anything is inserted.
void insertRecords(platform::DbConnection& section, const ObservationRecord& record, int count);
void deleteRecord(platform::DbConnection& section, int sn);

// The record grid: titles, widths and the position of the record number and the route number.
inline const QStringList kRecordGridTitles = {
    QStringLiteral("观测断面"), QStringLiteral("观测日期"), QStringLiteral("观测时段"),
    QStringLiteral("航向"),     QStringLiteral("船舶种类"), QStringLiteral("船舶大小"),
    QStringLiteral("观测人"),   QStringLiteral("序号"),     QStringLiteral("天气"),
    QStringLiteral("风力"),     QStringLiteral("观测方法"), QStringLiteral("航路编号")};
inline const QList<int> kRecordGridWidths = {182, 79, 63, 39, 106, 72, 51, 0, 40, 41, 58, 59};
constexpr int kGridSnColumn = 7;
constexpr int kGridRouteColumn = 11;

// The select of the grid rows of the given records (a comma-separated list of record
// numbers) with the texts of their codes in the section's sets: the length-class set (:0) and
// the ship-type set (:1). A record whose codes are not in those sets is not shown.
QString recordGridSql(const QString& recordNumbers);
// The same select of the records that meet a condition on `q` (the records' alias).
QString recordGridSelect(const QString& condition);

} // namespace observation
