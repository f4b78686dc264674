/*
 * Builds and inspects a throwaway installation for the exchange tests. The constructor points the
 * registry connection at the folder's registry file. The add helpers each open a short-lived
 * connection to one section file, the registry or the summary file, and insert fixed rows. rows
 * and count read back any file through a select, and snapshot takes the bytes of every file so a
 * test can compare the folder before and after an import. A section must be added before its tasks
 * or records, because those helpers open the section's file by name.
 */
#include "exchangefixture.h"

#include "exchange/workfolder.h"
#include "observation/sectionregistry.h"
#include "observation/taskrows.h"

#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>

namespace testing {

using platform::DbConnection;
using platform::DbQuery;

Station::Station() {
    registry.pointAt(folder.file(QStringLiteral("Data.dll")));
}

// Binds the four connections, the program folder, the working folder and the exchange password
// into one context, with a fixed host name.
exchange::ExchangeContext Station::context() {
    return {section,       registry,     summary,           exchange,
            folder.path(), workFolder(), kExchangePassword, QStringLiteral("HOST-A")};
}

// The given password replaces the context's only for this export, so a test can produce an archive
// that the usual password cannot open.
exchange::ExportEnd Station::exportMonth(const exchange::ExportChoice& choice,
                                         const QString& archive, const QString& password) {
    exchange::ExchangeContext c = context();
    c.password = password;
    exchange::prepareWorkFolder(c.workFolder, c.exchange);
    return exchange::runExport(c, choice, archive);
}

// The section number is the registry's next one, placed straight into the statement, while the
// name is bound. The section's own file then gets one information row with the unit, and with type
// and length class set to 1.
void Station::addSection(const QString& name, const QString& unit) {
    folder.addSection(name);
    registry.exec(QStringLiteral("insert into tc_gcdm (dmdm, gcdm, iflast, ifinit) values "
                                 "(%1, :0, false, true)")
                      .arg(observation::nextSectionNumber(registry)),
                  {name});
    DbConnection db(QStringLiteral("fixture"));
    db.pointAt(folder.file(name + QStringLiteral(".mdb")));
    db.exec(QStringLiteral("insert into t_yhxx (id, Hldmmc, Dmmc, Lrdw, Lrr, Lxdh, cxlx, cdlx) "
                           "values (1, '干流船舶流量观测', :0, :1, '王五', '02788888888', 1, 1)"),
            {name, unit});
}

// The task is inserted first, and records follow only with fill. They go in one transaction, one
// for each of the 24 daily slots that falls inside the task's window, and the day loop stops once
// the day's text passes the window's end date text. The tests expect 24 records from a one-day
// task.
void Station::addTask(const QString& name, const QDate& start, int slot, int days, bool fill) {
    DbConnection db(QStringLiteral("fixture"));
    db.pointAt(folder.file(name + QStringLiteral(".mdb")));
    const observation::TaskWindow w = observation::taskWindowFor(start, slot, days);
    observation::insertTask(db, w, days);
    if (!fill)
        return;
    platform::DbTransaction t(db);
    for (QDate d = start; observation::dateText(d) <= w.endDate; d = d.addDays(1))
        for (int s = 1; s <= 24; ++s)
            if (observation::inTaskWindow(w, observation::dateText(d), s))
                db.exec(QStringLiteral("insert into t_qvclgcb (gcdm,gcrq,sddm,hxmc,cxdm,cddm,lrr,"
                                       "weather,wind,gcff,hlbh,czsj) values (:0,:1,:2,'下水',12,"
                                       "2,'王五','晴','一级','目测',1,'2006-05-01 10:00:00')"),
                        {name, observation::dateText(d), s});
    t.commit();
}

// Inserts n identical records, each as its own statement and outside any transaction, with length
// class 1 and the given type code.
void Station::addRecords(const QString& name, const QString& date, int slot, int n, int cxdm) {
    DbConnection db(QStringLiteral("fixture"));
    db.pointAt(folder.file(name + QStringLiteral(".mdb")));
    for (int i = 0; i < n; ++i)
        db.exec(QStringLiteral("insert into t_qvclgcb (gcdm,gcrq,sddm,hxmc,cxdm,cddm,lrr,weather,"
                               "wind,gcff,hlbh) values (:0,:1,:2,'上水',:3,1,'李四','雨','二级',"
                               "'目测',2)"),
                {name, date, slot, cxdm});
}

// Writes one survey row into the summary file, with every field fixed except the year, the unit,
// the coastal count and the kind flag.
void Station::addSurveyRow(const QString& year, const QString& unit, double sections, bool ifYS) {
    DbConnection db(QStringLiteral("fixture"));
    db.pointAt(folder.file(QStringLiteral("zhtj.mdb")));
    db.exec(QStringLiteral("insert into jtzhtj (nf, tbdw, jgdm, lxsyh, lxsnh, lxsnhsjys, jxsyh, "
                           "jxsnh, jxsnhsjys, gcrysl, gcjlsbsl, njftrje, dwfzr, tjfzr, tbr, lxdh, "
                           "ifhs, ifYS) values (:0, :1, '12345678', :2, 2, 1, 0, 0, 0, 300, 4, "
                           "12.5, '张三', '李四', '王五', '027-1', true, :3)"),
            {year, unit, sections, ifYS});
}

// Each call opens its own connection. Values come through q.text, so numbers appear in their text
// form, and a test's expected strings must match that form.
QStringList Station::rows(const QString& file, const QString& sql) {
    DbConnection db(QStringLiteral("check"));
    db.pointAt(folder.file(file));
    DbQuery q(db, sql);
    QStringList out;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.raw().record().count(); ++i)
            values.append(q.text(i));
        out.append(values.join(u'|'));
    }
    return out;
}

// Reads the whole first row's text as an int. The result is -1 when the select returns no row, and
// 0 when that text is not a plain number, as QString::toInt returns.
int Station::count(const QString& file, const QString& sql) {
    const QStringList r = rows(file, sql);
    return r.isEmpty() ? -1 : r.first().toInt();
}

// Subfolders are searched and hidden and system files included; each file is keyed by its name
// alone. A file that cannot be opened maps to empty bytes.
QMap<QString, QByteArray> Station::snapshot() const {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder.path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        f.open(QIODevice::ReadOnly);
        files.insert(it.fileName(), f.readAll());
    }
    return files;
}

} // namespace testing
