// The year routines: year sums over the year's observed days, not means of months.
#include "platform/database.h"
#include "sectionfixture.h"

#include <QTest>

using testing::StatisticsSection;

namespace {
const QString up = QStringLiteral("上水");
const QString down = QStringLiteral("下水");
} // namespace

// Checks the year routines and their slot variants, reading the rows they write back through the
// section fixture.
class TstYearStatistics : public QObject {
    Q_OBJECT

private slots:
    void yearAverages_data();
    void yearAverages();
    void yearWithoutTasks();
    void yearSlots();
};

void TstYearStatistics::yearAverages_data() {
    QTest::addColumn<QString>("start1");
    QTest::addColumn<int>("days1");
    QTest::addColumn<int>("records1");
    QTest::addColumn<QString>("start2");
    QTest::addColumn<int>("days2");
    QTest::addColumn<int>("records2");
    QTest::addColumn<double>("year");
    QTest::addColumn<double>("month1");
    QTest::addColumn<double>("month2");
    // Year 600 records over 30 task days gives 20, while the month values 100/10 = 10 and 500/20 =
    // 25 would average to 17.5, so the year is not a mean of months.
    QTest::newRow("10 days/100, 20 days/500")
        << "2025-03-03" << 10 << 100 << "2025-07-01" << 20 << 500 << 20.0 << 10.0 << 25.0;
    // Both tasks start in 2025-05, so the year and that one month are each 70 records over 14
    // days, which is 5.
    QTest::newRow("two 7-day tasks, 30 and 40")
        << "2025-05-01" << 7 << 30 << "2025-05-10" << 7 << 40 << 5.0 << 5.0 << 5.0;
    // The year is 20 records over 10 days, which is 2; the first month has no records (0) and the
    // second has 20/5 = 4.
    QTest::newRow("a task without records")
        << "2025-02-01" << 5 << 0 << "2025-09-01" << 5 << 20 << 2.0 << 0.0 << 4.0;
}

void TstYearStatistics::yearAverages() {
    QFETCH(QString, start1);
    QFETCH(int, days1);
    QFETCH(int, records1);
    QFETCH(QString, start2);
    QFETCH(int, days2);
    QFETCH(int, records2);
    QFETCH(double, year);
    QFETCH(double, month1);
    QFETCH(double, month2);

    StatisticsSection s;
    s.addTask(start1, days1);
    s.addTask(start2, days2);
    // Upstream records only; a task of another year with its own records.
    s.addRecords(start1, 3, up, 11, 1, records1);
    s.addRecords(start2, 20, up, 11, 1, records2);
    // If this 2024 task and its 50 records counted toward 2025, the first row would give 650/31
    // instead of 20.
    s.addTask("2024-12-01", 1);
    s.addRecords("2024-12-01", 1, up, 11, 1, 50);

    s.clear("2025");
    // The first returned text must read as the same number the routine stores as avgThrough.
    const statistics::AverageTexts texts = s.engine.TjOnYearAVG("2025");
    s.engine.TjOnYearCX("2025");
    s.engine.TjOnYearCD("2025");
    s.engine.TjOnYearCXCD("2025");
    QCOMPARE(texts[0], QString::number(year));
    const QString y = "YearMonth = '2025' and sddm = 0";
    QCOMPARE(s.value("tj_Yearavg", "avgThrough", y), year);
    QCOMPARE(s.value("tj_Yearavg", "avgUp", y), year);
    QCOMPARE(s.value("tj_Yearavg", "avgDown", y), 0.0);
    QCOMPARE(s.value("tj_Yearavgcx", "avgcx", y + " and cxdm = 11"), year);
    QCOMPARE(s.value("tj_Yearavgcx", "avgDowncx", y + " and cxdm = 11"), 0.0);
    // Every record has cxdm 11, so that code takes the whole share and the down share is empty.
    QCOMPARE(s.value("tj_Yearavgcx", "percentcx", y + " and cxdm = 11"), 1.0);
    QCOMPARE(s.value("tj_Yearavgcx", "percentDowncx", y + " and cxdm = 11"), 0.0);
    QCOMPARE(s.value("tj_Yearavgcd", "avgUpcd", y + " and cddm = 1"), year);
    QCOMPARE(s.value("tj_Yearavgcxcd", "avgcxcd", y + " and cxdm = 11 and cddm = 1"), year);
    // The cx and cxcd tables hold a row per code even for codes with no records; 45 is 9 times the
    // 5 cd rows that yearWithoutTasks counts.
    QCOMPARE(s.count("tj_Yearavgcx", y), 9);
    QCOMPARE(s.count("tj_Yearavgcxcd", y), 45);

    // The month rows of the same tasks.
    const QString m1 = start1.left(7), m2 = start2.left(7);
    s.clear(m1);
    s.engine.TjOnMonthAVG(m1);
    // When both tasks start in one month, as in the second row, the month routine runs once and
    // both checks read that row.
    if (m2 != m1) {
        s.clear(m2);
        s.engine.TjOnMonthAVG(m2);
    }
    QCOMPARE(s.value("tj_avg", "avgThrough", "sddm = 0 and YearMonth = '" + m1 + "'"), month1);
    QCOMPARE(s.value("tj_avg", "avgThrough", "sddm = 0 and YearMonth = '" + m2 + "'"), month2);
}

// With records only in 2024, 2025 has no task days, yet every table still gets its rows, all with
// zero values.
void TstYearStatistics::yearWithoutTasks() {
    StatisticsSection s;
    s.addTask("2024-06-01", 2);
    s.addRecords("2024-06-01", 5, down, 12, 2, 8);
    s.clear("2025");
    QCOMPARE(s.engine.TjOnYearAVG("2025"),
             (statistics::AverageTexts{"0", "0", "0", "0", "0", "0"}));
    s.engine.TjOnYearCX("2025");
    s.engine.TjOnYearCD("2025");
    s.engine.TjOnYearCXCD("2025");
    QCOMPARE(s.count("tj_Yearavg"), 1);
    QCOMPARE(s.count("tj_Yearavgcx", "avgcx = 0 and percentcx = 0 and percentDownstdcx = 0"), 9);
    QCOMPARE(s.count("tj_Yearavgcd", "avgcd = 0 and percentcd = 0 and percentUpcd = 0"), 5);
    QCOMPARE(s.count("tj_Yearavgcxcd", "avgcxcd = 0"), 45);
}

// There are 4 task days in all. Slot 4 has 3 up and 1 down, so through 1.0, up 0.75, down 0.25 and
// cxdm 11 holds 0.75 of it; slot 5 has 6 down over 4 days, so 1.5, all cxdm 12.
void TstYearStatistics::yearSlots() {
    StatisticsSection s;
    s.addTask("2025-01-10", 2);
    s.addTask("2025-11-20", 2);
    s.addRecords("2025-01-10", 4, up, 11, 1, 3);
    s.addRecords("2025-11-21", 4, down, 12, 2, 1);
    s.addRecords("2025-11-21", 5, down, 12, 2, 6);
    s.clear("2025", true);
    // Each slot routine writes one slot, so every slot from 1 to 24 is run, including slots with
    // no records.
    for (int slot = 1; slot <= 24; ++slot) {
        s.engine.TjOnYearSDAVG("2025", slot);
        s.engine.TjOnYearSDCX("2025", slot);
        s.engine.TjOnYearSDCD("2025", slot);
        s.engine.TjOnYearSDCXCD("2025", slot);
    }
    QCOMPARE(s.count("tj_Yearavg", "sddm between 1 and 24"), 24);
    QCOMPARE(s.value("tj_Yearavg", "avgThrough", "sddm = 4"), 1.0);
    QCOMPARE(s.value("tj_Yearavg", "avgUp", "sddm = 4"), 0.75);
    QCOMPARE(s.value("tj_Yearavg", "avgDown", "sddm = 4"), 0.25);
    QCOMPARE(s.value("tj_Yearavg", "avgThrough", "sddm = 5"), 1.5);
    QCOMPARE(s.value("tj_Yearavgcx", "avgcx", "sddm = 4 and cxdm = 11"), 0.75);
    QCOMPARE(s.value("tj_Yearavgcx", "percentcx", "sddm = 4 and cxdm = 11"), 0.75);
    QCOMPARE(s.value("tj_Yearavgcx", "percentcx", "sddm = 5 and cxdm = 12"), 1.0);
    QCOMPARE(s.value("tj_Yearavgcd", "avgDowncd", "sddm = 5 and cddm = 2"), 1.5);
    QCOMPARE(s.value("tj_Yearavgcxcd", "avgUpcxcd", "sddm = 4 and cxdm = 11 and cddm = 1"), 0.75);
    QCOMPARE(s.count("tj_Yearavgcxcd", "sddm <> 0"), 24 * 45);
    // Only slot routines ran, so no whole-day row with sddm 0 exists.
    QCOMPARE(s.count("tj_Yearavg", "sddm = 0"), 0);
}

QTEST_GUILESS_MAIN(TstYearStatistics)
#include "tst_yearstatistics.moc"
