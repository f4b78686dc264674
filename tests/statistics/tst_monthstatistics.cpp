// The month and slot routines of the statistics engine over real section databases: averages,
// the down values, the row sets with zeros, categories outside the section's sets, the shares.
#include "platform/database.h"
#include "sectionfixture.h"

#include <QTest>

using testing::StatisticsSection;

namespace {
// Direction texts as stored in the records' hxmc field, and the month key the routines take.
const QString up = QStringLiteral("上水");
const QString down = QStringLiteral("下水");
const QString march = QStringLiteral("2025-03");

// Runs the four whole-day routines of a month as the run driver does.
void runMonth(StatisticsSection& s, const QString& key) {
    // Clearing first makes each run write a fresh set of rows for the key.
    s.clear(key);
    s.engine.TjOnMonthAVG(key);
    s.engine.TjOnMonthCX(key);
    s.engine.TjOnMonthCD(key);
    s.engine.TjOnMonthCXCD(key);
}
} // namespace

// Each test builds its own StatisticsSection, so every case starts from fresh tables.
class TstMonthStatistics : public QObject {
    Q_OBJECT

private slots:
    void averages_data();
    void averages();
    void emptyMonth_data();
    void emptyMonth();
    void allShipsTextsAndDownFromDownstreamRecords();
    void categoriesOutsideTheSets();
    void categoryCodes_data();
    void categoryCodes();
    void thirtyTwoBitSums();
    void slotRowsSumToTheWholeDay();
    void shares_data();
    void shares();
    void errorKeepsTheRowsWrittenBefore();
    void runErrorLeavesTheStoredResults();
};

void TstMonthStatistics::averages_data() {
    QTest::addColumn<int>("days1");
    QTest::addColumn<int>("days2");
    QTest::addColumn<int>("upRecords");
    QTest::addColumn<int>("downRecords");
    QTest::addColumn<double>("through");
    QTest::addColumn<double>("upAvg");
    QTest::addColumn<double>("downAvg");
    QTest::addColumn<double>("stdThrough");
    // Class 1 has the factor 0.3.
    QTest::newRow("70 records over 3 and 4 days")
        << 3 << 4 << 30 << 40 << 10.0 << 4.286 << 5.714 << 3.0;
    // One 3-day task: 10 / 3 = 3.333, each direction 5 / 3 = 1.667, standard 10 * 0.3 / 3 = 1.0.
    QTest::newRow("10, up 5, 3 days") << 3 << 0 << 5 << 5 << 3.333 << 1.667 << 1.667 << 1.0;
    // 16 task days and no upstream ships: 3 / 16 = 0.1875 appears as 0.187, and 3 * 0.3 / 16 =
    // 0.05625 as 0.056.
    QTest::newRow("3 records over 16 days") << 10 << 6 << 0 << 3 << 0.187 << 0.0 << 0.187 << 0.056;
}

void TstMonthStatistics::averages() {
    QFETCH(int, days1);
    QFETCH(int, days2);
    QFETCH(int, upRecords);
    QFETCH(int, downRecords);
    QFETCH(double, through);
    QFETCH(double, upAvg);
    QFETCH(double, downAvg);
    QFETCH(double, stdThrough);

    StatisticsSection s;
    s.addTask("2025-03-01", days1);
    // The second task starts in slot 9 of 2025-03-20, so the down records below fall on its first
    // day.
    if (days2)
        s.addTask("2025-03-20", days2, 9); // ends in the slot before 9 of its last day
    s.addRecords("2025-03-02", 5, up, 11, 1, upRecords);
    // Without a second task, the down records fall on the last day of the first task, 2025-03-03.
    s.addRecords(days2 ? "2025-03-20" : "2025-03-03", 9, down, 11, 1, downRecords);
    // Outside every task window, and a task of the next month with its own records.
    s.addRecords("2025-03-20", 8, up, 11, 1, 4);
    // The April task and its records lie outside the March key and must not change any March
    // value.
    s.addTask("2025-04-01", 1);
    s.addRecords("2025-04-01", 3, up, 11, 1, 6);

    runMonth(s, march);
    // sddm = 0 marks the whole-day rows.
    const QString month = "YearMonth = '2025-03' and sddm = 0";
    // Type 11 and class 1 hold every record, so the type, class, pair and all-ships tables carry
    // the same averages.
    QCOMPARE(s.value("tj_avgcx", "avgcx", month + " and cxdm = 11"), through);
    QCOMPARE(s.value("tj_avgcx", "avgUpcx", month + " and cxdm = 11"), upAvg);
    QCOMPARE(s.value("tj_avgcx", "avgDowncx", month + " and cxdm = 11"), downAvg);
    QCOMPARE(s.value("tj_avgcx", "avgstdcx", month + " and cxdm = 11"), stdThrough);
    QCOMPARE(s.value("tj_avgcd", "avgcd", month + " and cddm = 1"), through);
    QCOMPARE(s.value("tj_avgcd", "avgUpcd", month + " and cddm = 1"), upAvg);
    QCOMPARE(s.value("tj_avgcd", "avgDowncd", month + " and cddm = 1"), downAvg);
    QCOMPARE(s.value("tj_avgcxcd", "avgcxcd", month + " and cxdm = 11 and cddm = 1"), through);
    QCOMPARE(s.value("tj_avgcxcd", "avgUpcxcd", month + " and cxdm = 11 and cddm = 1"), upAvg);
    QCOMPARE(s.value("tj_avgcxcd", "avgDowncxcd", month + " and cxdm = 11 and cddm = 1"), downAvg);
    QCOMPARE(s.value("tj_avg", "avgThrough", month), through);
    QCOMPARE(s.value("tj_avg", "avgUp", month), upAvg);
    QCOMPARE(s.value("tj_avg", "avgDown", month), downAvg);
    QCOMPARE(s.value("tj_avg", "avgStdThrough", month), stdThrough);
    // The only type and class with records has every share 1 where it has traffic.
    QCOMPARE(s.value("tj_avgcx", "percentcx", month + " and cxdm = 11"), 1.0);
    // With no upstream records the upstream share is 0 rather than left empty.
    QCOMPARE(s.value("tj_avgcx", "percentUpcx", month + " and cxdm = 11"), upRecords ? 1.0 : 0.0);
    QCOMPARE(s.value("tj_avgcd", "percentDowncd", month + " and cddm = 1"), 1.0);
}

void TstMonthStatistics::emptyMonth_data() {
    QTest::addColumn<bool>("withTasks");
    QTest::newRow("no task") << false;
    QTest::newRow("tasks without records") << true;
}

void TstMonthStatistics::emptyMonth() {
    QFETCH(bool, withTasks);
    StatisticsSection s;
    if (withTasks) {
        s.addTask("2025-03-01", 3);
        s.addTask("2025-03-10", 2);
    }
    // A record of February, outside the March key, so both rows see a month with no counted ships.
    s.addRecords("2025-02-27", 4, up, 11, 1, 5); // another month
    runMonth(s, march);
    for (int slot = 1; slot <= 24; ++slot) {
        // The slot rows are cleared once, before slot 1; then all four slot routines run for each
        // of the 24 slots.
        if (slot == 1)
            s.clear(march, true);
        s.engine.TjOnSddmAVG(march, slot);
        s.engine.TjOnSddmCX(march, slot);
        s.engine.TjOnSddmCD(march, slot);
        s.engine.TjOnSddmCXCD(march, slot);
    }
    // Slot 0 is the whole day; slots 1 and 24 are the first and last of the day.
    for (int slot : {0, 1, 24}) {
        const QString where = QStringLiteral("YearMonth = '2025-03' and sddm = %1").arg(slot);
        QCOMPARE(s.count("tj_avg", where), 1);
        // Every slot gets one all-ships row, one row for each of 9 types and 5 classes, and 9 * 5
        // = 45 pair rows, even with nothing counted.
        QCOMPARE(s.count("tj_avgcx", where), 9);
        QCOMPARE(s.count("tj_avgcd", where), 5);
        QCOMPARE(s.count("tj_avgcxcd", where), 45);
        QCOMPARE(s.value("tj_avg",
                         "avgThrough + avgStdThrough + avgUp + avgStdUp + avgDown + avgStdDown",
                         where),
                 0.0);
    }
    // 25 row sets: the whole day plus 24 slots.
    QCOMPARE(s.count("tj_avgcx"), 25 * 9);
    QCOMPARE(s.count("tj_avgcx", "avgcx + avgstdcx + avgUpcx + avgUpstdcx + avgDowncx + "
                                 "avgDownstdcx <> 0"),
             0);
    // Shares are written as 0, not left empty.
    QCOMPARE(s.count("tj_avgcx", "percentcx = 0 and percentstdcx = 0 and percentUpcx = 0 and "
                                 "percentUpstdcx = 0 and percentDowncx = 0 and "
                                 "percentDownstdcx = 0"),
             25 * 9);
    QCOMPARE(s.count("tj_avgcd", "percentcd = 0 and percentUpcd = 0 and percentDowncd = 0"),
             25 * 5);
    QCOMPARE(s.count("tj_avgcxcd", "avgcxcd + avgUpcxcd + avgDowncxcd <> 0"), 0);
    // Types and pairs come in code order, types outside and classes inside.
    platform::DbQuery pairs(s.db, "select cxdm, cddm from tj_avgcxcd where sddm = 0 order by "
                                  "rowid limit 6");
    QList<int> seen;
    while (pairs.next())
        seen << pairs.integer(0) * 100 + pairs.integer(1);
    QCOMPARE(seen, (QList<int>{1101, 1102, 1103, 1104, 1105, 1201}));
}

void TstMonthStatistics::allShipsTextsAndDownFromDownstreamRecords() {
    StatisticsSection s;
    s.addTask("2025-03-01", 3);
    // Through 10 / 3 = 3.333; standard (5 * 0.6 + 4 * 1 + 1 * 1) / 3 = 2.667; up 5 / 3 and
    // standard up 3 / 3 = 1.
    s.addRecords("2025-03-01", 2, up, 11, 2, 5);     // factor 0.6
    s.addRecords("2025-03-02", 2, down, 12, 3, 4);   // factor 1
    // The crossing record counts in the all-ships through values but in neither direction here, so
    // the down value is 4 / 3 = 1.333.
    s.addRecords("2025-03-03", 2, "横越", 13, 3, 1); // neither direction: through only
    statistics::AverageTexts shown;
    int pumped = 0;
    // The callback receives the texts TjOnMonthAVG returns, so they can be checked against its
    // result.
    s.engine.setAveragesShown([&](const statistics::AverageTexts& t) { shown = t; });
    // Counts the calls to the pending-events hook during the routine.
    s.engine.setPendingEvents([&] { ++pumped; });
    s.clear(march);
    const statistics::AverageTexts texts = s.engine.TjOnMonthAVG(march);
    // Texts keep up to three decimals and drop trailing zeros, so the standard up average shows as
    // "1".
    const statistics::AverageTexts expected{"3.333", "2.667", "1.667", "1", "1.333", "1.333"};
    QCOMPARE(texts, expected);
    QCOMPARE(shown, expected);
    QVERIFY(pumped > 0);
    const QString month = "YearMonth = '2025-03' and sddm = 0";
    QCOMPARE(s.value("tj_avg", "avgThrough", month), 3.333);
    QCOMPARE(s.value("tj_avg", "avgStdThrough", month), 2.667);
    QCOMPARE(s.value("tj_avg", "avgUp", month), 1.667);
    QCOMPARE(s.value("tj_avg", "avgStdUp", month), 1.0);
    QCOMPARE(s.value("tj_avg", "avgDown", month), 1.333);
    QCOMPARE(s.value("tj_avg", "avgStdDown", month), 1.333);

    // The by-type down value is through minus up: the crossing record counts as down there.
    s.engine.TjOnMonthCX(march);
    // Type 13 has one crossing record and no upstream ones: (1 - 0) / 3 = 0.333.
    QCOMPARE(s.value("tj_avgcx", "avgDowncx", month + " and cxdm = 13"), 0.333);

    // A slot routine leaves the shown texts alone.
    shown = {};
    // The slot routine for slot 2 runs on freshly cleared slot rows.
    s.clear(march, true);
    s.engine.TjOnSddmAVG(march, 2);
    QCOMPARE(shown, statistics::AverageTexts{});
    // Every record lies in slot 2, so that slot's average equals the whole day's 3.333.
    QCOMPARE(s.value("tj_avg", "avgThrough", "YearMonth = '2025-03' and sddm = 2"), 3.333);
}

void TstMonthStatistics::categoriesOutsideTheSets() {
    StatisticsSection s;
    s.addTask("2025-03-01", 1);
    s.addRecords("2025-03-01", 1, up, 99, 1, 2); // type outside the set
    s.addRecords("2025-03-01", 1, up, 11, 7, 3); // class of another set
    s.addRecords("2025-03-01", 1, up, 11, 0, 1); // no class at all
    s.addRecords("2025-03-01", 1, down, 12, 2, 4);
    runMonth(s, march);
    const QString month = "YearMonth = '2025-03' and sddm = 0";
    // All ships count every record: 2 + 3 + 1 + 4 = 10 over one day.
    QCOMPARE(s.value("tj_avg", "avgThrough", month), 10.0);
    // Only classes in the set bring a factor: 2 * 0.3 + 4 * 0.6 = 3.0; classes 7 and 0 add
    // nothing.
    QCOMPARE(s.value("tj_avg", "avgStdThrough", month), 3.0);
    // Type 11 counts its 3 + 1 records whatever their class, but both classes lie outside the set,
    // so its standard value is 0.
    QCOMPARE(s.value("tj_avgcx", "avgcx", month + " and cxdm = 11"), 4.0);
    QCOMPARE(s.value("tj_avgcx", "avgstdcx", month + " and cxdm = 11"), 0.0);
    // Type 99 has no row: the 9 type rows sum to 4 + 4 = 8 of the 10 ships.
    QCOMPARE(s.value("tj_avgcx", "sum(avgcx)", month), 8.0);
    QCOMPARE(s.count("tj_avgcx", month), 9);
    // Class 1 counts the 2 records of type 99; class rows sum to 2 + 4 = 6.
    QCOMPARE(s.value("tj_avgcd", "avgcd", month + " and cddm = 1"), 2.0);
    QCOMPARE(s.value("tj_avgcd", "sum(avgcd)", month), 6.0);
    // Shares are taken over the class rows' sum, 2 / 6 = 0.333, not over the 10 ships.
    QCOMPARE(s.value("tj_avgcd", "percentcd", month + " and cddm = 1"), 0.333);
    // Only type 12 with class 2 has both codes in the sets, so the pair rows sum to its 4 ships.
    QCOMPARE(s.value("tj_avgcxcd", "sum(avgcxcd)", month), 4.0);
    QCOMPARE(s.value("tj_avgcxcd", "avgDowncxcd", month + " and cxdm = 12 and cddm = 2"), 4.0);
}

void TstMonthStatistics::categoryCodes_data() {
    QTest::addColumn<int>("listedCode"); // added to the type set and to the class set
    QTest::addColumn<QVariant>("recordType");
    QTest::addColumn<QVariant>("recordClass");
    QTest::addColumn<int>("rows");            // rows of the listed type
    QTest::addColumn<double>("average");      // of each of those rows
    QTest::addColumn<double>("share");
    // Each row of the code feeds on the same groups; the shares are taken over both rows.
    QTest::newRow("type listed twice") << 12 << QVariant(12) << QVariant(2) << 2 << 3.0 << 0.5;
    // No code equals NULL, so records without codes count for all ships only.
    const QVariant none(QMetaType::fromType<int>());
    QTest::newRow("code 0 listed, records without codes") << 0 << none << none << 1 << 0.0 << 0.0;
}

void TstMonthStatistics::categoryCodes() {
    QFETCH(int, listedCode);
    QFETCH(QVariant, recordType);
    QFETCH(QVariant, recordClass);
    QFETCH(int, rows);
    QFETCH(double, average);
    QFETCH(double, share);
    StatisticsSection s;
    // The listed code joins the type set; cxlx = 1 places it in the set the section uses.
    s.db.exec("insert into tc_cx (cxdm, cxmc, cxlx) values (:0, '补充', 1)", {listedCode});
    if (listedCode == 0)
        s.db.exec("insert into tc_cbcd (cddm, cdfw, cdstd, cdlx) values (0, '未分', 1, 1)");
    s.addTask("2025-03-01", 1);
    // Three upstream records in slot 4 on the task's day, with the row's type and class values,
    // NULL included.
    for (int i = 0; i < 3; ++i)
        s.db.exec("insert into t_qvclgcb (gcdm, gcrq, sddm, hxmc, cxdm, cddm) values "
                  "('断面', '2025-03-01', 4, :0, :1, :2)",
                  {up, recordType, recordClass});
    runMonth(s, march);
    // The year routines run after the month rows exist; the year tables are checked alongside the
    // month tables below.
    s.clear("2025");
    s.engine.TjOnYearCX("2025");
    s.engine.TjOnYearCXCD("2025");

    // The all-ships value counts the 3 records in both rows, whether or not their codes are
    // listed.
    QCOMPARE(s.value("tj_avg", "avgThrough", "sddm = 0"), 3.0);
    const QString type = QStringLiteral("sddm = 0 and cxdm = %1").arg(listedCode);
    for (const QString table : {"tj_avgcx", "tj_Yearavgcx"}) {
        QCOMPARE(s.count(table, type), rows);
        QCOMPARE(s.count(table, type + QStringLiteral(" and avgcx = %1 and avgUpcx = %1 and "
                                                     "percentcx = %2 and percentUpcx = %2")
                                           .arg(average)
                                           .arg(share)),
                 rows);
    }
    const QString pair = QStringLiteral("sddm = 0 and cxdm = %1 and cddm = %2")
                             .arg(listedCode)
                             .arg(recordClass.toInt());
    for (const QString table : {"tj_avgcxcd", "tj_Yearavgcxcd"})
        QCOMPARE(s.count(table, pair + QStringLiteral(" and avgcxcd = %1").arg(average)), rows);
    if (listedCode == 0)
        QCOMPARE(s.value("tj_avgcd", "avgcd", "sddm = 0 and cddm = 0"), 0.0);
}

void TstMonthStatistics::thirtyTwoBitSums() {
    // 100000.001 has no 32-bit float: the sums, and so the averages, lose the thousandth.
    StatisticsSection s;
    s.db.exec("update tc_cbcd set cdstd = 100000.001 where cdlx = 1 and cddm = 1");
    // Two records over 2 days: the average equals one record's factor, 100000.001, which a 32-bit
    // float holds as 100000.
    s.addTask("2025-03-01", 2);
    s.addRecords("2025-03-01", 4, up, 11, 1, 1);
    s.addRecords("2025-03-02", 4, up, 11, 1, 1);
    runMonth(s, march);
    const QString month = "YearMonth = '2025-03' and sddm = 0";
    QCOMPARE(s.value("tj_avg", "avgStdThrough", month), 100000.0);
    QCOMPARE(s.value("tj_avg", "avgStdUp", month), 100000.0);
    QCOMPARE(s.value("tj_avgcx", "avgstdcx", month + " and cxdm = 11"), 100000.0);
    QCOMPARE(s.value("tj_avgcx", "avgUpstdcx", month + " and cxdm = 11"), 100000.0);
}

void TstMonthStatistics::slotRowsSumToTheWholeDay() {
    StatisticsSection s;
    // The window runs from slot 7 of 2025-03-05 to slot 6 of 2025-03-08.
    s.addTask("2025-03-05", 3, 7); // starts in slot 7, ends on the 8th in slot 6
    const int counts[] = {1, 2, 5, 7, 3};
    for (int slot = 1; slot <= 24; ++slot) {
        // Type 11 on the 6th runs up in odd slots and down in even ones; slot s takes counts[s %
        // 5] records.
        s.addRecords("2025-03-06", slot, slot % 2 ? up : down, 11, 1, counts[slot % 5]);
        // Type 12 on the 7th is all downstream, slot s taking counts[(s + 2) % 5].
        s.addRecords("2025-03-07", slot, down, 12, 2, counts[(slot + 2) % 5]);
    }
    s.addRecords("2025-03-05", 7, up, 13, 3, 2);    // the first slot of the window
    s.addRecords("2025-03-05", 6, up, 13, 3, 50);   // before it
    s.addRecords("2025-03-08", 6, down, 13, 3, 1);  // the last slot
    s.addRecords("2025-03-08", 7, down, 13, 3, 50); // after it
    // Whole-day and slot rows are both cleared before the CX routines write them afresh.
    s.clear(march);
    s.clear(march, true);
    s.engine.TjOnMonthCX(march);
    for (int slot = 1; slot <= 24; ++slot)
        s.engine.TjOnSddmCX(march, slot);

    // 24 slots times the 9 types of the set.
    QCOMPARE(s.count("tj_avgcx", "sddm <> 0"), 24 * 9);
    for (int type : {11, 12, 13}) {
        const QString where = QStringLiteral("cxdm = %1 and sddm ").arg(type);
        for (const char* column : {"avgcx", "avgUpcx", "avgDowncx", "avgstdcx"}) {
            const double whole = s.value("tj_avgcx", column, where + "= 0");
            const double slotSum =
                s.value("tj_avgcx", QStringLiteral("sum(%1)").arg(column), where + "<> 0");
            // Each slot average keeps three decimals, so 24 slots may drift from the whole day by
            // up to 24 * 0.0005.
            QVERIFY2(qAbs(whole - slotSum) <= 24 * 0.0005 + 1e-9,
                     qPrintable(QStringLiteral("%1 %2: %3 vs %4")
                                    .arg(type)
                                    .arg(column)
                                    .arg(whole)
                                    .arg(slotSum)));
        }
    }
    // Type 13 counts the 2 records of the first slot and the 1 of the last: 3 / 3 = 1; both groups
    // of 50 fall outside.
    QCOMPARE(s.value("tj_avgcx", "avgcx", "cxdm = 13 and sddm = 0"), 1.0);
    // Slot 7 holds type 13's 2 records of the first window slot: 2 / 3 = 0.667.
    QCOMPARE(s.value("tj_avgcx", "avgcx", "cxdm = 13 and sddm = 7"), 0.667);
    // Slot 3 on the 6th is odd, so upstream, with counts[3] = 7 records: 7 / 3 = 2.333.
    QCOMPARE(s.value("tj_avgcx", "avgcx", "cxdm = 11 and sddm = 3"), 2.333);
    // Shares within slot 7: the up traffic there is 1.667 of type 11 and 0.667 of type 13.
    QCOMPARE(s.value("tj_avgcx", "percentUpcx", "cxdm = 13 and sddm = 7"), 0.286);
    // In slot 7 type 11 runs up and type 13's slot-7 records are up or outside, so type 12 holds
    // all the down traffic.
    QCOMPARE(s.value("tj_avgcx", "percentDowncx", "cxdm = 12 and sddm = 7"), 1.0);
}

void TstMonthStatistics::shares_data() {
    QTest::addColumn<QList<int>>("records"); // natural through per type 11, 12, 13
    QTest::addColumn<QList<double>>("expected");
    // Shares are each type's count over the sum: 1 / 4, 2 / 4 and 1 / 4.
    QTest::newRow("1, 2, 1") << QList<int>{1, 2, 1} << QList<double>{0.25, 0.5, 0.25};
    QTest::newRow("three equal") << QList<int>{3, 3, 3} << QList<double>{0.333, 0.333, 0.333};
    QTest::newRow("one type only") << QList<int>{0, 5, 0} << QList<double>{0, 1, 0};
}

void TstMonthStatistics::shares() {
    QFETCH(QList<int>, records);
    QFETCH(QList<double>, expected);
    StatisticsSection s;
    // All factors 0: natural shares computed, standard shares all 0.
    s.db.exec("update tc_cbcd set cdstd = 0 where cdlx = 1");
    s.addTask("2025-03-01", 1);
    for (int i = 0; i < 3; ++i)
        s.addRecords("2025-03-01", 4, down, 11 + i, 1 + i, records[i]);
    runMonth(s, march);
    for (int i = 0; i < 3; ++i) {
        const QString where =
            QStringLiteral("YearMonth = '2025-03' and sddm = 0 and cxdm = %1").arg(11 + i);
        QCOMPARE(s.value("tj_avgcx", "percentcx", where), expected[i]);
        QCOMPARE(s.value("tj_avgcx", "percentDowncx", where), expected[i]);
        // With no upstream traffic at all, the upstream shares are 0.
        QCOMPARE(s.value("tj_avgcx", "percentUpcx", where), 0.0);
        QCOMPARE(s.value("tj_avgcx", "percentstdcx", where), 0.0);
        QCOMPARE(s.value("tj_avgcx", "percentDownstdcx", where), 0.0);
        const QString cls =
            QStringLiteral("YearMonth = '2025-03' and sddm = 0 and cddm = %1").arg(1 + i);
        QCOMPARE(s.value("tj_avgcd", "percentcd", cls), expected[i]);
        QCOMPARE(s.value("tj_avgcd", "percentDowncd", cls), expected[i]);
        QCOMPARE(s.value("tj_avgcd", "percentUpcd", cls), 0.0);
    }
}

void TstMonthStatistics::errorKeepsTheRowsWrittenBefore() {
    StatisticsSection s;
    s.addTask("2025-03-01", 1);
    s.addRecords("2025-03-01", 4, up, 11, 1, 2);
    // Renaming a share column makes the share update of the type routine fail after its inserts.
    s.db.exec("alter table tj_avgcx rename column percentDowncx to lost");
    s.clear(march);
    // The routine throws DbError rather than returning.
    QVERIFY_THROWS_EXCEPTION(platform::DbError, s.engine.TjOnMonthCX(march));
    // The inserts before the failed share update stay, committed.
    QVERIFY(!s.db.inTransaction());
    // The 9 type rows written before the failure remain, with type 11's 2 ships.
    QCOMPARE(s.count("tj_avgcx", "YearMonth = '2025-03' and sddm = 0"), 9);
    QCOMPARE(s.value("tj_avgcx", "avgcx", "cxdm = 11"), 2.0);

    // Dropping this view makes the class routine fail before it writes a row.
    s.db.exec("drop view t_qvclgcbTJ");
    QVERIFY_THROWS_EXCEPTION(platform::DbError, s.engine.TjOnMonthCD(march));
    QCOMPARE(s.count("tj_avgcd"), 0);
}

void TstMonthStatistics::runErrorLeavesTheStoredResults() {
    StatisticsSection s;
    s.addTask("2025-03-01", 1);
    s.addRecords("2025-03-01", 4, up, 11, 1, 2);
    // Stores a whole-day result before the run, then marks type 11 with 42 to see whether it
    // survives.
    s.engine.TjOnMonthCX(march);
    s.db.exec("update tj_avgcx set avgcx = 42 where cxdm = 11");
    // The class routine's share step will fail, as in errorKeepsTheRowsWrittenBefore.
    s.db.exec("alter table tj_avgcd rename column percentDowncd to lost");
    try {
        // While this object lives, the routines run inside one transaction; leaving the try
        // through the exception ends it without a commit.
        statistics::RoutineTransaction run = s.engine.runTransaction();
        s.clear(march);
        s.engine.TjOnMonthCX(march);
        QVERIFY(s.db.inTransaction()); // the routine joined the run, committing nothing
        s.engine.TjOnMonthCD(march);   // fails in its share step
        // Reached only if the class routine did not throw.
        QFAIL("the run went through");
    } catch (const platform::DbError&) {
    }
    QVERIFY(!s.db.inTransaction());
    // Rolled back, deletes included, as another connection sees.
    platform::DbConnection other("other");
    other.pointAt(s.db.file());
    platform::DbQuery q(other, "select (select count(*) from tj_avgcx where sddm = 0), "
                               "(select avgcx from tj_avgcx where cxdm = 11), "
                               "(select count(*) from tj_avgcd where sddm = 0)");
    QVERIFY(q.next());
    // The clear and the new CX rows were undone: the 9 old rows and the marked 42 are back.
    QCOMPARE(q.integer(0), 9);
    QCOMPARE(q.number(1), 42.0);
    // tj_avgcd had no rows before the run, and none were committed.
    QCOMPARE(q.integer(2), 0);
}

// No widgets are used here, so the test needs no GUI application.
QTEST_GUILESS_MAIN(TstMonthStatistics)
#include "tst_monthstatistics.moc"
