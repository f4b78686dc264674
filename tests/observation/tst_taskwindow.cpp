// The task-window predicate, in C++ and as SQL over real records, and the operation log.
#include "observation/operationlog.h"
#include "observation/taskwindow.h"
#include "platform/database.h"
#include "programfolder.h"

#include <QTest>

using observation::TaskWindow;

// Checks the task-window rules from both sides: the C++ predicate and the SQL condition must agree
// row by row, a window's end is derived from a start date, a slot and a day count, and log rows
// can be written to a database that has no log table yet.
class TstTaskWindow : public QObject {
    Q_OBJECT

private slots:
    void predicate_data();
    void predicate();
    void conditionRefusesForeignDateText();
    void taskEnd_data();
    void taskEnd();
    void firstLogRowCreatesTheTable();
};

// Each row tests one record date and slot against one window, which runs from its start slot on
// the start date through its end slot on the end date, both ends included. For a window from slot
// 9 of one date to slot 8 two dates later, slot 10 on the start date belongs, although the text
// "10" sorts before "9"; the last row proves that slots are compared as numbers.
void TstTaskWindow::predicate_data() {
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<int>("startSlot");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<int>("endSlot");
    QTest::addColumn<QString>("gcrq");
    QTest::addColumn<int>("sddm");
    QTest::addColumn<bool>("belongs");
    const QString s = "2024-03-05", e = "2024-03-07";
    QTest::newRow("start slot of start date") << s << 9 << e << 8 << s << 9 << true;
    QTest::newRow("slot before the start") << s << 9 << e << 8 << s << 8 << false;
    QTest::newRow("end slot of end date") << s << 9 << e << 8 << e << 8 << true;
    QTest::newRow("slot after the end") << s << 9 << e << 8 << e << 9 << false;
    QTest::newRow("between, first slot") << s << 9 << e << 8 << "2024-03-06" << 1 << true;
    QTest::newRow("between, last slot") << s << 9 << e << 8 << "2024-03-06" << 24 << true;
    QTest::newRow("day before") << s << 9 << e << 8 << "2024-03-04" << 24 << false;
    QTest::newRow("day after") << s << 9 << e << 8 << "2024-03-08" << 1 << false;
    QTest::newRow("one date, inside") << s << 3 << s << 10 << s << 10 << true;
    QTest::newRow("one date, before") << s << 3 << s << 10 << s << 2 << false;
    QTest::newRow("one date, after") << s << 3 << s << 10 << s << 11 << false;
    QTest::newRow("slots compare as numbers") << s << 9 << e << 8 << s << 10 << true;
}

void TstTaskWindow::predicate() {
    QFETCH(QString, startDate);
    QFETCH(int, startSlot);
    QFETCH(QString, endDate);
    QFETCH(int, endSlot);
    QFETCH(QString, gcrq);
    QFETCH(int, sddm);
    QFETCH(bool, belongs);
    const TaskWindow window{startDate, startSlot, endDate, endSlot};
    QCOMPARE(observation::inTaskWindow(window, gcrq, sddm), belongs);

    // The same record then goes into a fresh section database and is counted through the SQL
    // condition, which is concatenated into the query text; the count must be exactly 1 when the
    // C++ predicate says the record belongs and 0 otherwise.
    testing::ProgramFolder folder;
    folder.addSection("s");
    platform::DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("s.mdb"));
    db.exec("insert into t_qvclgcb (gcrq, sddm) values (:0, :1)", {gcrq, sddm});
    platform::DbQuery q(db, "select count(*) from t_qvclgcb where " +
                                observation::taskWindowCondition(window));
    QVERIFY(q.next());
    QCOMPARE(q.integer(0), belongs ? 1 : 0);
}

void TstTaskWindow::conditionRefusesForeignDateText() {
    // A date carrying a quote and SQL text must make the condition builder throw DbError instead
    // of returning text, since its result is pasted straight into the statement.
    const TaskWindow window{"2024-03-05' or 1=1 --", 1, "2024-03-06", 24};
    QVERIFY_THROWS_EXCEPTION(platform::DbError, observation::taskWindowCondition(window));
}

// A slot-1 start for one day ends at slot 24 of the same date; a later start ends one slot earlier
// on the date after, so slot 9 for two days ends at slot 8 two dates on. The last row starts on a
// month's last day, where a slot-1 window must not roll into the next month.
void TstTaskWindow::taskEnd_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<int>("endSlot");
    QTest::newRow("slot 1, one day") << QDate(2024, 3, 5) << 1 << 1 << "2024-03-05" << 24;
    QTest::newRow("slot 9, one day") << QDate(2024, 3, 5) << 9 << 1 << "2024-03-06" << 8;
    QTest::newRow("slot 1, two days") << QDate(2024, 3, 5) << 1 << 2 << "2024-03-06" << 24;
    QTest::newRow("slot 9, two days") << QDate(2024, 3, 5) << 9 << 2 << "2024-03-07" << 8;
    QTest::newRow("last day, slot 1") << QDate(2024, 2, 29) << 1 << 1 << "2024-02-29" << 24;
}

void TstTaskWindow::taskEnd() {
    QFETCH(QDate, start);
    QFETCH(int, slot);
    QFETCH(int, days);
    QFETCH(QString, endDate);
    QFETCH(int, endSlot);
    const TaskWindow w = observation::taskWindowFor(start, slot, days);
    QCOMPARE(w.endDate, endDate);
    QCOMPARE(w.endSlot, endSlot);
}

// The log table is absent at first; the first write must create it and the second must add to it.
// Each kind constant is stored as its own text in czfs, and the host name passed in goes to czr.
void TstTaskWindow::firstLogRowCreatesTheTable() {
    testing::ProgramFolder folder;
    folder.addSection("s");
    platform::DbConnection db(QStringLiteral("t"));
    db.pointAt(folder.file("s.mdb"));
    QVERIFY(!db.hasColumn("t_log", "logtime"));
    observation::writeLogRow(db, "2024-03-05 10:00:00", observation::kLogKindExport, "s.mdb",
                             "HOST-A");
    observation::writeLogRow(db, "2024-03-05 10:01:00", observation::kLogKindImport, "s.mdb",
                             "HOST-A");
    platform::DbQuery q(db, "select logtime, czfs, cznr, czr from t_log order by logtime");
    QVERIFY(q.next());
    QCOMPARE(q.text("czfs"), QStringLiteral("上报数据"));
    QCOMPARE(q.text("czr"), QStringLiteral("HOST-A"));
    QVERIFY(q.next());
    QCOMPARE(q.text("czfs"), QStringLiteral("点击接收数据"));
    QVERIFY(!q.next());
}

// No GUI application is created, so the predicate and database code run without a display.
QTEST_GUILESS_MAIN(TstTaskWindow)
#include "tst_taskwindow.moc"
