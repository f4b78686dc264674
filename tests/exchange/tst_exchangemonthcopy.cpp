// The month copy of a section equals, table by table and row by row, the copy that copying the
// whole file, deleting every other month's tasks with the records in their windows and
// compacting it leaves: on sections with several months, windows that cross a month's end,
// records in no window and records without a date or slot.
#include "exchange/monthcopy.h"
#include "exchangefixture.h"
#include "observation/operationlog.h"
#include "observation/taskrows.h"
#include "observation/taskwindow.h"

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

using observation::TaskWindow;
using platform::DbConnection;
using platform::DbQuery;

const QString kA = QStringLiteral("甲断面");

// The old way, kept as the reference: the whole file copied, the other months removed from
// the copy, the copy compacted.
void copyAndDelete(const QString& section, const QString& member, const QString& monthText) {
    const QString copy = member + QStringLiteral(".whole");
    QFile::remove(copy);
    QVERIFY(QFile::copy(section, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    {
        DbConnection db(QStringLiteral("reference"));
        db.pointAt(copy);
        QList<TaskWindow> others;
        DbQuery q(db,
                  QStringLiteral("select StartDate, StartTime, EndDate, EndTime from "
                                 "t_gcdatetime where substr(StartDate, 1, length(:0)) <> :0 "
                                 "order by StartDate, StartTime"),
                  {monthText});
        while (q.next())
            others.append({q.text(0), q.integer(1), q.text(2), q.integer(3)});
        for (const TaskWindow& task : others) {
            db.exec(QStringLiteral("delete from t_qvclgcb where ") +
                    observation::taskWindowCondition(task));
            db.exec(QStringLiteral("delete from t_gcdatetime where StartDate = :0 and StartTime = "
                                   ":1"),
                    {task.startDate, task.startSlot});
        }
        QFile::remove(member);
        db.exec(QStringLiteral("vacuum into :0"), {member});
    }
    QFile::remove(copy);
}

QString cell(const QVariant& v) {
    return v.isNull()
               ? QStringLiteral("NULL")
               : QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
}

QStringList select(DbConnection& db, const QString& sql) {
    QStringList rows;
    DbQuery q(db, sql);
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.raw().record().count(); ++i)
            values.append(cell(q.value(i)));
        rows.append(values.join(u'|'));
    }
    return rows;
}

// What a database file holds: its settings, its schema entries, every table's rows with their
// rowids, by table, and whether every index holds exactly its table's rows in its order.
QMap<QString, QStringList> contents(const QString& file) {
    DbConnection db(QStringLiteral("contents"));
    db.pointAt(file);
    QMap<QString, QStringList> out;
    out.insert(QStringLiteral("integrity"), select(db, QStringLiteral("pragma integrity_check")));
    for (const char* setting :
         {"page_size", "auto_vacuum", "user_version", "application_id", "encoding"})
        out.insert(QStringLiteral("pragma ") + QLatin1String(setting),
                   select(db, QStringLiteral("pragma ") + QLatin1String(setting)));
    out.insert(QStringLiteral("schema"),
               select(db, QStringLiteral("select type, name, tbl_name, sql from sqlite_master "
                                         "order by type, name")));
    DbQuery tables(db, QStringLiteral("select name from sqlite_master where type = 'table'"));
    QStringList names;
    while (tables.next())
        names.append(tables.text(0));
    for (const QString& name : names)
        out.insert(
            name,
            select(db, QStringLiteral("select rowid, * from \"%1\" order by rowid").arg(name)));
    return out;
}

// Observers and directions vary in letter case and may be missing, as stored files hold them.
void insertRecord(DbConnection& db, const QVariant& date, const QVariant& slot, int n) {
    const QVariantList observers = {"李四", QVariant(), "Li", "lI", "王五"};
    const QVariantList directions = {"上水", "下水", "Up", "uP", QVariant()};
    db.exec(QStringLiteral("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                           "weather, wind, gcff, hlbh) values ('甲断面', :0, :1, :2, :3, 1, "
                           ":4, '雨', '二级', '目测', 2)"),
            {date, slot, directions[n % directions.size()], 11 + n % 3,
             observers[n % observers.size()]});
}

} // namespace

class TestExchangeMonthCopy : public QObject {
    Q_OBJECT
private slots:
    void equalsCopyAndDelete_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("tasks");
        QTest::addColumn<bool>("overlapping");
        QTest::addColumn<QString>("extraIndex");
        QTest::newRow("May of three months") << "2006-05" << true << false << QString();
        QTest::newRow("April, its last task running into May")
            << "2006-04" << true << false << QString();
        QTest::newRow("June") << "2006-06" << true << false << QString();
        QTest::newRow("a month without tasks") << "2006-08" << true << false << QString();
        QTest::newRow("a section without tasks") << "2006-05" << false << false << QString();
        QTest::newRow("windows of other months overlapping")
            << "2006-05" << true << true << QString();
        // Indexes a stored file may hold besides the program's own.
        QTest::newRow("an index in descending order and another collation")
            << "2006-05" << true << false
            << "create index ix_extra on t_qvclgcb (gcrq desc, lrr collate rtrim, sddm desc)";
        QTest::newRow("an index on an expression")
            << "2006-05" << true << false << "create index ix_extra on t_qvclgcb (lower(lrr))";
        QTest::newRow("a partial index")
            << "2006-05" << true << false
            << "create index ix_extra on t_qvclgcb (hxmc) where sddm > 3";
    }

    void equalsCopyAndDelete() {
        QFETCH(QString, month);
        QFETCH(bool, tasks);
        QFETCH(bool, overlapping);
        QFETCH(QString, extraIndex);
        testing::Station station;
        station.addSection(kA);
        const QString file = station.folder.file(kA + ".mdb");
        if (tasks) {
            station.addTask(kA, QDate(2006, 4, 10), 3, 2);
            station.addTask(kA, QDate(2006, 4, 30), 5, 1); // ends on 1 May in slot 4
            station.addTask(kA, QDate(2006, 5, 2), 1, 3);
            station.addTask(kA, QDate(2006, 5, 20), 7, 1);
            station.addTask(kA, QDate(2006, 6, 1), 1, 1);
        }
        DbConnection db(QStringLiteral("fixture"));
        db.pointAt(file);
        if (overlapping) {
            // Stored files may hold what the checks refuse today.
            observation::insertTask(db, {"2006-04-28", 1, "2006-05-03", 24}, 6);
            observation::insertTask(db, {"2006-06-01", 20, "2006-06-01", 22}, 1);
            observation::insertTask(db, {"2006-07-02", 9, "2006-07-01", 2}, 1);
        }
        // Records in no window, on the first and last days of windows outside their slots, in
        // a window's inner days whatever their slot, and without date or slot.
        const QList<std::pair<QVariant, QVariant>> records = {{"2006-03-01", 5},
                                                              {"2006-05-15", 3},
                                                              {"2006-05-01", 4},
                                                              {"2006-05-01", 5},
                                                              {"2006-04-11", 25},
                                                              {"2006-04-12", 3},
                                                              {"2006-04-12", 2},
                                                              {"2006-06-01", 0},
                                                              {"2006-06-01", 25},
                                                              {"2006-06-01", QVariant()},
                                                              {"2006-04-10", QVariant()},
                                                              {"2006-04-11", QVariant()},
                                                              {QVariant(), 3},
                                                              {"2006-07-01", 1},
                                                              {"2006-07-02", 9},
                                                              {"2006-05-03", -4},
                                                              {"2006-05-21", 6}};
        if (!extraIndex.isEmpty())
            db.exec(extraIndex);
        for (int n = 0; n < records.size(); ++n)
            insertRecord(db, records[n].first, records[n].second, n);
        // Records deleted from the middle leave gaps in the record numbers.
        db.exec(QStringLiteral("delete from t_qvclgcb where sn % 7 = 3"));
        db.exec(QStringLiteral("insert into tj_avg (YearMonth, sddm, avgThrough) values "
                               "('2006-04', 0, 12.5), ('2006-05', 3, 1)"));
        observation::writeLogRow(db, "2006-06-02 09:00:00", observation::kLogKindExport,
                                 "上报200605本文件：甲断面", "HOST-A");
        db.disconnect();

        QTemporaryDir out;
        const QString reference = out.filePath("reference.mdb");
        copyAndDelete(file, reference, month);
        const QString member = out.filePath(kA + ".mdb");
        exchange::writeMonthCopy(file, member, month);
        const QMap<QString, QStringList> expected = contents(reference);
        const QMap<QString, QStringList> got = contents(member);
        QCOMPARE(got.keys(), expected.keys());
        for (const QString& part : expected.keys())
            QCOMPARE(got.value(part), expected.value(part));
        // The fixture reaches what it means to: some records are dropped, some kept.
        const qsizetype kept = got.value("t_qvclgcb").size();
        DbConnection whole(QStringLiteral("whole"));
        whole.pointAt(file);
        DbQuery all(whole, QStringLiteral("select count(*) from t_qvclgcb"));
        QVERIFY(all.next());
        QVERIFY(kept > 0);
        if (tasks)
            QVERIFY(kept < all.integer(0));
    }

    // A month copy is made anew: a file left at its name by an earlier run is replaced.
    void replacesAnEarlierCopy() {
        testing::Station station;
        station.addSection(kA);
        station.addTask(kA, QDate(2006, 5, 2), 1, 1);
        const QString file = station.folder.file(kA + ".mdb");
        QTemporaryDir out;
        const QString member = out.filePath(kA + ".mdb");
        QFile old(member);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("left by a killed export");
        old.close();
        exchange::writeMonthCopy(file, member, "2006-05");
        DbConnection db(QStringLiteral("member"));
        db.pointAt(member);
        DbQuery q(db, QStringLiteral("select count(*) from t_qvclgcb"));
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 24);
    }
};

QTEST_MAIN(TestExchangeMonthCopy)
#include "tst_exchangemonthcopy.moc"
