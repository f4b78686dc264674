/*
 * Reads and writes the section information table t_yhxx and queries a section's records, each
 * function running its own statements on a connection already pointed at a section file. Nothing
 * is kept between calls; writeSectionInfo relies on the caller to say whether the row exists.
 */
#include "observation/sectioninfo.h"

namespace observation {

using platform::DbConnection;
using platform::DbQuery;

// Only the first row returned is read; an empty t_yhxx gives nullopt. Columns are read by name.
std::optional<SectionInfo> readSectionInfo(DbConnection& section) {
    DbQuery q(section, QStringLiteral("select * from t_yhxx"));
    if (!q.next())
        return std::nullopt;
    SectionInfo info;
    info.Hldmmc = q.text(QStringLiteral("Hldmmc"));
    info.Dmmc = q.text(QStringLiteral("Dmmc"));
    info.Lrdw = q.text(QStringLiteral("Lrdw"));
    info.Lrr = q.text(QStringLiteral("Lrr"));
    info.Lxdh = q.text(QStringLiteral("Lxdh"));
    info.cxlx = q.integer(QStringLiteral("cxlx"));
    info.cdlx = q.integer(QStringLiteral("cdlx"));
    info.Dmkd = q.text(QStringLiteral("Dmkd"));
    info.Dmhdlc = q.text(QStringLiteral("Dmhdlc"));
    info.dwfzr = q.text(QStringLiteral("dwfzr"));
    info.tjfzr = q.text(QStringLiteral("tjfzr"));
    return info;
}

QStringList taskYearsNewestFirst(DbConnection& section) {
    QStringList years;
    // mid(StartDate,1,4) keeps the first four characters of StartDate; distinct folds every task
    // starting in the same year into one entry.
    DbQuery q(section, QStringLiteral(" select distinct mid(StartDate,1,4) from t_gcdatetime "
                                      "order by mid(StartDate,1,4) desc"));
    while (q.next())
        years.append(q.text(0));
    return years;
}

void writeSectionInfo(DbConnection& section, const SectionInfo& i, bool rowExists) {
    if (rowExists) {
        // No where clause, so every row of t_yhxx gets these values.
        section.exec(QStringLiteral("update t_yhxx set Hldmmc=:0,Dmmc=:1,Lrdw=:2,Lrr=:3,Lxdh=:4, "
                                    "cxlx=:5,cdlx=:6,Dmkd=:7,Dmhdlc=:8,dwfzr=:9,tjfzr=:10"),
                     {i.Hldmmc, i.Dmmc, i.Lrdw, i.Lrr, i.Lxdh, i.cxlx, i.cdlx, i.Dmkd, i.Dmhdlc,
                      i.dwfzr, i.tjfzr});
        return;
    }
    // Placeholder :5 carries the fixed id 1, so from cxlx on each field binds one placeholder
    // later than in the update.
    section.exec(
        QStringLiteral("insert into t_yhxx (Hldmmc,Dmmc,Lrdw,Lrr,Lxdh,id,cxlx,cdlx,Dmkd,"
                       "Dmhdlc,dwfzr,tjfzr)  values(:0,:1,:2,:3,:4,:5,:6,:7,:8,:9,:10,:11)"),
        {i.Hldmmc, i.Dmmc, i.Lrdw, i.Lrr, i.Lxdh, 1, i.cxlx, i.cdlx, i.Dmkd, i.Dmhdlc, i.dwfzr,
         i.tjfzr});
}

bool sectionHasRecords(DbConnection& section) {
    // limit 1: only whether any record exists matters, not how many.
    DbQuery q(section, QStringLiteral("select sn from t_qvclgcb limit 1"));
    return q.next();
}

QStringList observerNames(DbConnection& section) {
    QStringList names;
    // The index is looked up by name in sqlite_master; a count above zero selects the seek query
    // below.
    DbQuery index(section, QStringLiteral("select count(*) from sqlite_master where type = "
                                          "'index' and name = 'ix_t_qvclgcb_lrr'"));
    const bool indexed = index.next() && index.integer(0) > 0;
    // With the observer index each name costs one seek: from the smallest name, the next larger
    // one, until none is left (and a record without observer, when there is one). A section
    // made from an older template reads every record.
    DbQuery q(section,
              indexed ? QStringLiteral(
                            "with recursive o(lrr) as (select min(lrr) from t_qvclgcb union all "
                            "select (select min(lrr) from t_qvclgcb where lrr > o.lrr) from o "
                            "where o.lrr is not null) "
                            "select null where exists (select 1 from t_qvclgcb where lrr is null) "
                            "union all select lrr from o where lrr is not null")
                      : QStringLiteral("select distinct lrr from t_qvclgcb"));
    while (q.next())
        names.append(q.text(0));
    return names;
}

void updateObserver(DbConnection& section, const QString& observer) {
    // No where clause: Lrr changes in every row of t_yhxx.
    section.exec(QStringLiteral("update t_yhxx set Lrr = :0"), {observer});
}

} // namespace observation
