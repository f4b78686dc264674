// The record grid of a task: the rows the grid select gives, newest first, read a page at a
// time; a save's records added on top equal the grid read anew; a deleted record leaves it.
#include "observation/recordgrid.h"
#include "observation/recordstore.h"
#include "programfolder.h"

#include <QTest>

using observation::RecordGrid;
using observation::TaskWindow;

Q_DECLARE_METATYPE(TaskWindow)

namespace {
// A record of the section; `outside` codes are missing from the section's sets.
void addRecords(platform::DbConnection& db, const QString& date, int slot, int count, int cxdm = 11,
                int cddm = 1) {
    db.exec(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where "
                       "i < :0) insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm, lrr, "
                       "weather, wind, gcff, hlbh) select '甲', :1, :2, '上水', :3, :4, "
                       "'王五', '晴', '一级', '目测', i from n"),
        {count, date, slot, cxdm, cddm});
}

QList<int> numbers(const RecordGrid& grid) {
    QList<int> out;
    for (int row = 0; row < grid.count(); ++row)
        out.append(grid.recordNumber(row));
    return out;
}
} // namespace

class TstRecordGrid : public QObject {
    Q_OBJECT
private slots:
    void rowsOfTheTask_data();
    void rowsOfTheTask();
};

void TstRecordGrid::rowsOfTheTask_data() {
    QTest::addColumn<TaskWindow>("task");
    QTest::addColumn<int>("rows");
    // Records: 03-05 slot 8 (40), slot 9 (300), 03-06 slot 8 (300), slot 9 (40), 03-20 (50),
    // and in the window 03-05 slot 10 one of a class of another set and one of an unknown type.
    QTest::newRow("one day from slot 9") << TaskWindow{"2007-03-05", 9, "2007-03-06", 8} << 600;
    QTest::newRow("the month") << TaskWindow{"2007-03-01", 1, "2007-03-31", 24} << 730;
}

void TstRecordGrid::rowsOfTheTask() {
    QFETCH(TaskWindow, task);
    QFETCH(int, rows);
    testing::ProgramFolder folder;
    folder.addSection(QStringLiteral("甲"));
    platform::DbConnection db(QStringLiteral("grid"));
    db.pointAt(folder.file(QStringLiteral("甲.mdb")));
    addRecords(db, "2007-03-05", 8, 40);
    addRecords(db, "2007-03-05", 9, 300);
    addRecords(db, "2007-03-06", 8, 300);
    addRecords(db, "2007-03-06", 9, 40);
    addRecords(db, "2007-03-20", 1, 50);
    addRecords(db, "2007-03-05", 10, 1, 11, 6);
    addRecords(db, "2007-03-05", 10, 1, 99, 1);

    RecordGrid grid;
    grid.open(db, task, 1, 1);
    QCOMPARE(grid.count(), rows);
    QList<int> expected = numbers(grid);
    QVERIFY(std::is_sorted(expected.crbegin(), expected.crend()));
    // A row far below the first page reads its own page.
    for (int row : {0, rows / 2, rows - 1}) {
        const int sn = grid.recordNumber(row);
        platform::DbQuery q(db,
                            QStringLiteral("select gcrq, sddm, hlbh from t_qvclgcb where "
                                           "sn = :0"),
                            {sn});
        QVERIFY(q.next());
        QCOMPARE(grid.cell(row, 1).toString(), q.text(0));
        QCOMPARE(grid.cell(row, 2).toString(), QStringLiteral("%1~%2")
                                                   .arg(q.integer(1) - 1, 2, 10, QChar(u'0'))
                                                   .arg(q.integer(1), 2, 10, QChar(u'0')));
        QCOMPARE(grid.cell(row, 4).toString(), QStringLiteral("客船"));
        QCOMPARE(grid.cell(row, 5).toString(), QStringLiteral("0～30"));
        QCOMPARE(grid.cell(row, observation::kGridSnColumn).toInt(), sn);
        QCOMPARE(grid.cell(row, 11).toInt(), q.integer(2));
    }

    // A save: its records go on top; records outside the task or the sets do not.
    const int before = observation::lastRecordNumber(db);
    addRecords(db, "2007-03-06", 8, 3);
    addRecords(db, "2007-04-01", 8, 2);
    addRecords(db, "2007-03-06", 8, 1, 11, 6);
    const QList<int> saved = grid.newerThan(before);
    QCOMPARE(saved.size(), 3);
    grid.prepend(saved);
    RecordGrid reread;
    reread.open(db, task, 1, 1);
    QCOMPARE(numbers(grid), numbers(reread));
    QCOMPARE(grid.cell(0, 1).toString(), QStringLiteral("2007-03-06"));

    // A deletion takes the record's row away, as reading anew would.
    const int deleted = grid.recordNumber(rows / 2);
    observation::deleteRecord(db, deleted);
    QCOMPARE(grid.rowsOf(deleted), QList<int>{rows / 2});
    grid.removeRow(rows / 2);
    reread.open(db, task, 1, 1);
    QCOMPARE(numbers(grid), numbers(reread));
}

QTEST_GUILESS_MAIN(TstRecordGrid)
#include "tst_recordgrid.moc"
