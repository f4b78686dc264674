// Reads and changes of `jtzhtj`. The statements name their columns, so the column order of the
// shipped table does not matter. Reads return the rows in the order they were first stored
// (keyed or received): the grid and the survey tables agree, whatever index a query uses.
#include "reports/surveystore.h"

namespace reports {

namespace {

using F = SurveyField;

// The windows, the survey tables and the saves read the kind the same way: a row without a
// kind (NULL, as a file from elsewhere may hold it) is a local administration's, listed in the
// local window and found by its save.
const QString kIsMaritime = surveyKindIsMaritime();
// Every read of whole rows, with the kind as it is read.
const QString kSelectRows =
    QStringLiteral("select *, %1 as maritime from jtzhtj ").arg(kIsMaritime);

SurveyRow rowOf(const platform::DbQuery& q) {
    SurveyRow row;
    for (int i = 0; i < kSurveyFieldCount; ++i) {
        const auto f = SurveyField(i);
        const QVariant v = q.value(columnOf(f));
        if (!v.isNull())
            row[f] = isCount(f) ? QVariant(v.toDouble()) : QVariant(v.toString());
    }
    row.ifhs = q.boolean(QStringLiteral("maritime"));
    row.ifYS = q.boolean(QStringLiteral("ifYS"));
    return row;
}

// The row's values in the order of the statements' first fourteen parameters.
QVariantList changedValues(const SurveyRow& row) {
    QVariantList values;
    for (F f : {F::jgdm, F::dwfzr, F::tjfzr, F::tbr, F::lxdh, F::lxsyh, F::lxsnh, F::lxsnhsjys,
                F::jxsyh, F::jxsnh, F::jxsnhsjys, F::gcrysl, F::gcjlsbsl, F::njftrje})
        values << row[f];
    return values;
}

void insertRow(platform::DbConnection& zhtj, const SurveyRow& row, bool ifYS) {
    zhtj.exec(QStringLiteral("insert into jtzhtj (jgdm,dwfzr,tjfzr,tbr,lxdh,lxsyh,lxsnh,"
                             "lxsnhsjys,jxsyh,jxsnh,jxsnhsjys,gcrysl,gcjlsbsl,njftrje,nf,"
                             "tbdw,ifhs,ifYS) values (:0,:1,:2,:3,:4,:5,:6,:7,:8,:9,:10,"
                             ":11,:12,:13,:14,:15,:16,:17) "),
              changedValues(row) << row[F::nf] << row[F::tbdw] << row.ifhs << ifYS);
}

QList<SurveyRow> readAll(platform::DbQuery& q) {
    QList<SurveyRow> rows;
    while (q.next())
        rows.append(rowOf(q));
    return rows;
}

} // namespace

QString surveyKindIsMaritime() {
    return QStringLiteral("coalesce(ifhs in (1, '1') or (typeof(ifhs) = 'text' and lower(ifhs) = "
                          "'true'), 0)");
}

QString surveyKindReceivable() {
    return QStringLiteral("(ifhs is null or (typeof(ifhs) in ('integer', 'real') and ifhs in (0, "
                          "1)) or (typeof(ifhs) = 'text' and lower(ifhs) in ('0', '1', 'true', "
                          "'false')))");
}

QList<SurveyRow> readSurveyRows(platform::DbConnection& zhtj, SurveyKind kind) {
    platform::DbQuery q(zhtj, kSelectRows + QStringLiteral("where %1 = %2 order by rowid ")
                                                .arg(kIsMaritime)
                                                .arg(kind == SurveyKind::Maritime ? 1 : 0));
    return readAll(q);
}

QList<SurveyRow> readSurveyYear(platform::DbConnection& zhtj, const QString& year) {
    platform::DbQuery q(zhtj, kSelectRows + QStringLiteral("where nf=:0 order by rowid "), {year});
    return readAll(q);
}

SurveySave saveSurveyRow(platform::DbConnection& zhtj, const SurveyRow& row) {
    platform::DbTransaction transaction(zhtj);
    platform::DbQuery existing(zhtj,
                               QStringLiteral("select nf from jtzhtj where %1 = :0 and nf=:1 "
                                              "and tbdw=:2 ")
                                   .arg(kIsMaritime),
                               {row.ifhs, row[F::nf], row[F::tbdw]});
    const bool exists = existing.next();
    if (exists)
        zhtj.exec(QStringLiteral("update jtzhtj set jgdm=:0,dwfzr=:1,tjfzr=:2,tbr=:3,lxdh=:4,"
                                 "lxsyh=:5,lxsnh=:6,lxsnhsjys=:7,jxsyh=:8,jxsnh=:9,"
                                 "jxsnhsjys=:10,gcrysl=:11,gcjlsbsl=:12,njftrje=:13 "
                                 "where nf=:14 and tbdw=:15 "),
                  changedValues(row) << row[F::nf] << row[F::tbdw]);
    else
        insertRow(zhtj, row, row.ifYS);
    transaction.commit();
    return exists ? SurveySave::Updated : SurveySave::Inserted;
}

SurveySave mergeReceivedSurveyRow(platform::DbConnection& zhtj, const SurveyRow& row) {
    platform::DbQuery existing(
        zhtj, QStringLiteral("select count(*) from jtzhtj where nf=:0 and tbdw=:1 "),
        {row[F::nf], row[F::tbdw]});
    const bool exists = existing.next() && existing.integer(0) > 0;
    if (exists)
        zhtj.exec(QStringLiteral("update jtzhtj set jgdm=:0,dwfzr=:1,tjfzr=:2,tbr=:3,lxdh=:4,"
                                 "lxsyh=:5,lxsnh=:6,lxsnhsjys=:7,jxsyh=:8,jxsnh=:9,"
                                 "jxsnhsjys=:10,gcrysl=:11,gcjlsbsl=:12,njftrje=:13,ifhs=:14 "
                                 "where nf=:15 and tbdw=:16 "),
                  changedValues(row) << row.ifhs << row[F::nf] << row[F::tbdw]);
    else
        insertRow(zhtj, row, false);
    return exists ? SurveySave::Updated : SurveySave::Inserted;
}

bool deleteSurveyRow(platform::DbConnection& zhtj, const QString& nf, const QString& tbdw) {
    platform::DbTransaction transaction(zhtj);
    const int deleted =
        zhtj.exec(QStringLiteral("delete from jtzhtj where tbdw=:0 and nf=:1 "), {tbdw, nf});
    transaction.commit();
    return deleted > 0;
}

} // namespace reports
