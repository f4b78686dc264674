/*
 * Writes and removes rows of t_qvclgcb and builds the select the record grid reads them back with.
 * A save inserts identical records one statement each, adding the save time only where the table
 * has the czsj column. The grid select joins each record to the slot, ship-type and length-class
 * code tables and keeps only the rows of the section's two sets.
 */
#include "observation/recordstore.h"

#include "platform/clock.h"

namespace observation {

using platform::DbConnection;
using platform::DbError;
using platform::DbQuery;

void insertRecords(DbConnection& section, const ObservationRecord& r, int count) {
    bool ok = false;
    // The route number is parsed once before the loop, so a bad number throws before the first
    // insert, and the column gets an integer.
    const int route = r.hlbh.trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("航路编号“%1”不是整数").arg(r.hlbh));
    // Checked once per call; the column can be missing where addSaveTimeColumn has not run on the
    // file.
    const bool withTime = section.hasColumn(QStringLiteral("t_qvclgcb"), QStringLiteral("czsj"));
    const QString sql =
        withTime ? QStringLiteral("insert into t_qvclgcb (gcdm,gcrq,sddm,hxmc,cxdm,cddm,lrr,"
                                  "weather,wind,gcff,hlbh,czsj) values "
                                  "(:0,:1,:2,:3,:4,:5,:6,:7,:8,:9,:10,:11)")
                 : QStringLiteral("insert into t_qvclgcb (gcdm,gcrq,sddm,hxmc,cxdm,cddm,lrr,"
                                  "weather,wind,gcff,hlbh) values "
                                  "(:0,:1,:2,:3,:4,:5,:6,:7,:8,:9,:10)");
    for (int i = 0; i < count; ++i) {
        QVariantList values{r.gcdm, r.gcrq,    r.sddm, r.hxmc, r.cxdm, r.cddm,
                            r.lrr,  r.weather, r.wind, r.gcff, route};
        if (withTime)
            values.append(platform::timestampText(platform::now()));
        section.exec(sql, values);
    }
}

void deleteRecord(DbConnection& section, int sn) {
    section.exec(QStringLiteral("delete from t_qvclgcb where sn = :0"), {sn});
}

QString recordGridSelect(const QString& condition) {
    return QStringLiteral(
               "select q.gcdm, q.Gcrq, s.sdfw, q.hxmc, c.cxmc, d.cdfw, q.lrr, q.sn, q.weather, "
               "q.wind, q.gcff, q.hlbh "
               "from ((t_qvclgcb q left join tc_gcsd s on q.sddm = s.sddm) "
               "left join tc_cx c on q.Cxdm = c.cxdm) "
               "left join tc_cbcd d on q.Cddm = d.cddm "
               "where (%1) and d.cdlx = :0 and c.cxlx = :1")
        .arg(condition);
}

QString recordGridSql(const QString& recordNumbers) {
    // The list is placed into the text as it is, so it must be record numbers joined by commas.
    return recordGridSelect(QStringLiteral("q.sn in (%1)").arg(recordNumbers));
}

} // namespace observation
