// The result views as data: the display formats, the rows each view shape lists (zero rows,
// code sets, order) and the grid query's displayed cells.
#include "platform/database.h"
#include "sectionfixture.h"
#include "statistics/displayformat.h"
#include "statistics/resulttablemodel.h"
#include "statistics/resultview.h"

#include <QTest>

using statistics::Breakdown;
using statistics::PeriodShape;
using statistics::ViewId;
using testing::StatisticsSection;

// Registering both enums as metatypes lets the QTest data columns of type PeriodShape and
// Breakdown carry them; addColumn and QFETCH need this for custom types.
Q_DECLARE_METATYPE(statistics::PeriodShape)
Q_DECLARE_METATYPE(statistics::Breakdown)

namespace {

// Writes one stored by-type result row in which only avgcx and percentcx vary; the standard and
// up/down columns are zero, and share defaults to 0. A four-character key such as "2024" goes to
// tj_Yearavgcx, and any other key, such as "2024-05", goes to tj_avgcx.
void insertType(StatisticsSection& s, const QString& key, int sddm, int cxdm, double avg,
                double share = 0) {
    // Year keys go to the year table.
    const QString table =
        key.size() == 4 ? QStringLiteral("tj_Yearavgcx") : QStringLiteral("tj_avgcx");
    s.db.exec("insert into " + table +
                  " (YearMonth, sddm, cxdm, avgcx, avgstdcx, avgUpcx, avgUpstdcx, "
                  "avgDowncx, avgDownstdcx, percentcx) values (:0, :1, :2, :3, 0, 0, 0, 0, 0, :4)",
              {key, sddm, cxdm, avg, share});
}

// The display text of one column of every row.
QStringList column(const statistics::ResultTableModel& m, int c) {
    // data() is called without a role, so these are the display texts the grid shows (formatted
    // numbers, names), not the raw field values.
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, c)).toString();
    return out;
}

} // namespace

class TstResultViews : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void viewNamesAndCodes_data();
    void viewNamesAndCodes();
    void rowsOfEachShape_data();
    void rowsOfEachShape();
    void slotsInSlotThenCodeOrder();
    void gridShowsStoredValuesFormatted();
    void allShipsRow();
};

// Each row gives a value, the number of decimals and the expected text. Grid rows use three
// decimals and box rows use two. Trailing zeros are dropped ("10", "12.3"), there is never a
// thousands separator or exponent ("1e20" prints all its digits), and an exact half rounds away
// from zero, on both signs.
void TstResultViews::formats_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("binary noise") << 4.2860000000000005 << 3 << "4.286";
    QTest::newRow("three sixteenths stored") << 0.187 << 3 << "0.187";
    QTest::newRow("whole") << 10.0 << 3 << "10";
    QTest::newRow("share") << 0.125 << 3 << "0.125";
    QTest::newRow("one decimal") << 12.5 << 3 << "12.5";
    QTest::newRow("zero") << 0.0 << 3 << "0";
    QTest::newRow("no thousands separator") << 1234567.25 << 3 << "1234567.25";
    QTest::newRow("boxes: two decimals") << 12.3 << 2 << "12.3";
    QTest::newRow("boxes: rounded") << 4.286 << 2 << "4.29";
    QTest::newRow("boxes: exact half away from zero") << 0.125 << 2 << "0.13";
    // Stored values are three-decimal results: their decimal half rounds up, whatever
    // side of it the nearest double lies on.
    QTest::newRow("boxes: stored 1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("boxes: stored 0.145") << 0.145 << 2 << "0.15";
    QTest::newRow("boxes: stored 0.015") << 0.015 << 2 << "0.02";
    QTest::newRow("boxes: stored 2.675") << 2.675 << 2 << "2.68";
    // Rounding 9.995 to two places carries into the integer part, and the text is "10" with no
    // ".00" left behind.
    QTest::newRow("boxes: carried into the whole") << 9.995 << 2 << "10";
    QTest::newRow("boxes: below the half") << 0.144 << 2 << "0.14";
    QTest::newRow("boxes: negative half") << -0.145 << 2 << "-0.15";
    QTest::newRow("grid: decimal half") << 1.0005 << 3 << "1.001";
    QTest::newRow("grid: carried") << 0.9995 << 3 << "1";
    QTest::newRow("grid: large") << 1e20 << 3 << "100000000000000000000";
    QTest::newRow("boxes: small") << 0.05 << 2 << "0.05";
    // -0.0004 rounds to zero and must print as "0", never as "-0".
    QTest::newRow("negative rounding to zero") << -0.0004 << 3 << "0";
    QTest::newRow("negative") << -2.5 << 3 << "-2.5";
}

void TstResultViews::formats() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(statistics::formatFloat(value, decimals), text);
}

// The shape and breakdown select the view. The remaining columns are the expected view name, the
// grid name, the view code and the chart start as an int.
void TstResultViews::viewNamesAndCodes_data() {
    QTest::addColumn<PeriodShape>("shape");
    QTest::addColumn<Breakdown>("breakdown");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("grid"); // empty: the six boxes
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("charts");

    using C = statistics::ChartStart;
    // The row name n is also the expected view name, so each row's label is the name viewName must
    // return.
    const auto row = [](const char* n, PeriodShape s, Breakdown b, const char* g, int code,
                        C charts) {
        QTest::newRow(n) << s << b << QString::fromLatin1(n) << QString::fromLatin1(g) << code
                         << int(charts);
    };
    row("ShowGXdataAVG", PeriodShape::Month, Breakdown::AllShips, "", 0, C::None);
    row("ShowGXdataCX", PeriodShape::Month, Breakdown::ShipType, "dbgtj_avgcx", 1, C::Fill);
    row("ShowOnYearCD", PeriodShape::Year, Breakdown::LengthClass, "dbgtj_avgcd", 1, C::Fill);
    row("ShowOnYearCXCD", PeriodShape::Year, Breakdown::TypeAndClass, "dbgtj_avgcxcd", 0, C::None);
    row("ShowGxdataYearAVG", PeriodShape::MonthsOfYear, Breakdown::AllShips, "dbgtj_avg", 0,
        C::Lines);
    row("ShowGxdataYearCD", PeriodShape::MonthsOfYear, Breakdown::LengthClass, "dbgtj_avgcd", 2,
        C::Click);
    row("ShowGxDataSDMAVG", PeriodShape::SlotsOfMonth, Breakdown::AllShips, "dbgtj_avgSD", 2,
        C::Lines);
    row("ShowOnYearSDCX", PeriodShape::SlotsOfYear, Breakdown::ShipType, "dbgtj_avgcxSD", 2,
        C::Click);
    row("ShowGxDataSDYAVG", PeriodShape::SlotsOfMonthsOfYear, Breakdown::AllShips, "dbgtj_avgSD", 3,
        C::Click);
    row("ShowGxDataSDYCD", PeriodShape::SlotsOfMonthsOfYear, Breakdown::LengthClass,
        "dbgtj_avgcdSD", 3, C::Click);
    row("ShowGxDataSDYCXCD", PeriodShape::SlotsOfMonthsOfYear, Breakdown::TypeAndClass,
        "dbgtj_avgcxcdSD", 0, C::None);
}

void TstResultViews::viewNamesAndCodes() {
    QFETCH(PeriodShape, shape);
    QFETCH(Breakdown, breakdown);
    QFETCH(QString, name);
    QFETCH(QString, grid);
    QFETCH(int, code);
    QFETCH(int, charts);

    const ViewId view{shape, breakdown};
    QCOMPARE(statistics::viewName(view), name);
    const statistics::ViewSpec shown = statistics::viewSpec(view);
    // A one-row view has no grid; its grid name is compared as empty, matching the empty text
    // given for ShowGXdataAVG.
    QCOMPARE(shown.oneRow ? QString() : statistics::gridName(shown.grid), grid);
    QCOMPARE(shown.viewCode, code);
    QCOMPARE(int(shown.charts), charts);
}

void TstResultViews::rowsOfEachShape_data() {
    QTest::addColumn<PeriodShape>("shape");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("rows"); // YearMonth, sddm, cxdm of each row

    // Stored: May's whole day (type 11 with traffic, 12 all zero, 99 outside the set, and
    // type 21 of the set in another code set's row), May's slot 2, June's whole day, the
    // year 2024 whole day.
    QTest::newRow("month drops zero rows and foreign codes")
        << PeriodShape::Month << "2024-05" << QStringList{"2024-05 0 11"};
    QTest::newRow("year lists zeros")
        << PeriodShape::Year << "2024" << QStringList{"2024 0 11", "2024 0 12"};
    QTest::newRow("months of the year, zeros included")
        << PeriodShape::MonthsOfYear << "2024"
        << QStringList{"2024-05 0 11", "2024-05 0 12", "2024-06 0 12"};
    QTest::newRow("slots of the month")
        << PeriodShape::SlotsOfMonth << "2024-05" << QStringList{"2024-05 2 12"};
    // A period with no stored rows gives an empty result list rather than an error.
    QTest::newRow("a period without rows") << PeriodShape::Month << "2023-05" << QStringList();
}

void TstResultViews::rowsOfEachShape() {
    QFETCH(PeriodShape, shape);
    QFETCH(QString, period);
    QFETCH(QStringList, rows);

    // Each data row gets a fresh section, so the rows inserted below never pile up across runs.
    StatisticsSection s;
    insertType(s, "2024-06", 0, 12, 0);
    insertType(s, "2024-05", 0, 12, 0);
    insertType(s, "2024-05", 0, 11, 2.5);
    insertType(s, "2024-05", 0, 99, 1);
    insertType(s, "2024-05", 2, 12, 1);
    insertType(s, "2024", 0, 12, 0);
    insertType(s, "2024", 0, 11, 1);
    // A type of another code set does not join.
    s.db.exec("update tc_cx set cxlx = 2 where cxdm = 13");
    insertType(s, "2024-05", 0, 13, 4);

    const ViewId view{shape, Breakdown::ShipType};
    // The statement's SQL and bound parameters run directly through DbQuery, so the test checks
    // which rows the view lists, and in what order, independently of any model.
    const statistics::Statement st = statistics::viewStatement(view, period, 1, 1);
    platform::DbQuery q(s.db, st.sql, st.params);
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1 %2 %3")
                   .arg(q.text("YearMonth"))
                   .arg(q.integer("sddm"))
                   .arg(q.integer("cxdm"));
    QCOMPARE(got, rows);
}

// Rows are inserted out of order (slots 3, 1, 2, and type 12 before 11 in each slot). The grid
// must list them by slot, then by type code. Column 1 shows the slot as its time-range text, and
// column 2 shows the type's name, with type 11's name first within each slot.
void TstResultViews::slotsInSlotThenCodeOrder() {
    StatisticsSection s;
    for (int slot : {3, 1, 2})
        for (int type : {12, 11})
            insertType(s, "2024-05", slot, type, slot);
    statistics::ResultTableModel m(statistics::Grid::tj_avgcxSD);
    m.open(s.db, statistics::viewStatement({PeriodShape::SlotsOfMonth, Breakdown::ShipType},
                                           "2024-05", 1, 1));
    QCOMPARE(column(m, 1), (QStringList{"00~01", "00~01", "01~02", "01~02", "02~03", "02~03"}));
    QCOMPARE(column(m, 2),
             (QStringList{"客船", "普通货船", "客船", "普通货船", "客船", "普通货船"}));
}

// Two stored rows open in the 14-column grid. Column 2 shows avgcx formatted to three decimals
// (4.2860000000000005 shows as "4.286", 10 as "10"), and column 3 shows the share.
void TstResultViews::gridShowsStoredValuesFormatted() {
    StatisticsSection s;
    insertType(s, "2024-05", 0, 11, 4.2860000000000005, 0.187);
    insertType(s, "2024-05", 0, 12, 10, 0.125);
    statistics::ResultTableModel m(statistics::Grid::tj_avgcx);
    QVERIFY(!m.isOpen());
    m.open(s.db,
           statistics::viewStatement({PeriodShape::Month, Breakdown::ShipType}, "2024-05", 1, 1));
    QVERIFY(m.isOpen());
    QCOMPARE(m.columnCount(), 14);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("年月"));
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("船舶类型"));
    QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("百分比"));
    QCOMPARE(column(m, 0), (QStringList{"2024-05", "2024-05"}));
    QCOMPARE(column(m, 2), (QStringList{"4.286", "10"}));
    QCOMPARE(column(m, 3), (QStringList{"0.187", "0.125"}));
    // The charts read every field, shown or not, unformatted.
    QCOMPARE(m.value(1, "cxdm").toInt(), 12);
    QCOMPARE(m.value(0, "avgcx").toDouble(), 4.2860000000000005);
    // Numeric cells align right and are centred vertically.
    QCOMPARE(m.data(m.index(0, 2), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
    // Closing drops every row and returns the model to the state it had before open.
    m.close();
    QCOMPARE(m.rowCount(), 0);
    QVERIFY(!m.isOpen());
}

void TstResultViews::allShipsRow() {
    StatisticsSection s;
    // On an empty section no row exists, so the result is empty and the optional-like value tests
    // false.
    QVERIFY(!statistics::readAllShipsRow(s.db, false, "2024-05"));
    s.db.exec("insert into tj_Yearavg (YearMonth, sddm, avgThrough, avgStdThrough, avgUp, "
              "avgStdUp, avgDown, avgStdDown) values ('2024', 0, 1, 2, 3, 4, 5, 6)");
    // A per-slot row with different values sits beside the whole-day row. Only the sddm = 0 row
    // may be read, so the nines must not appear.
    s.db.exec("insert into tj_Yearavg (YearMonth, sddm, avgThrough, avgStdThrough, avgUp, "
              "avgStdUp, avgDown, avgStdDown) values ('2024', 7, 9, 9, 9, 9, 9, 9)");
    const auto row = statistics::readAllShipsRow(s.db, true, "2024");
    QVERIFY(row);
    QCOMPARE(*row, (statistics::AllShipsValues{1, 2, 3, 4, 5, 6}));
    // The same key with false finds nothing, although the rows above sit in tj_Yearavg under
    // "2024".
    QVERIFY(!statistics::readAllShipsRow(s.db, false, "2024"));
}

QTEST_GUILESS_MAIN(TstResultViews)
#include "tst_resultviews.moc"
