// What the charts draw from the rows of the result grids: the group of rows a click selects,
// the column of each pie mode, slice labels, line points and axes, and the titles with their
// period and direction; and, over a computed section, that the columns read are the stored ones.
#include "sectionfixture.h"
#include "statistics/chartseries.h"

#include <QSqlQuery>
#include <QTest>

using statistics::ChartRows;
using statistics::LineDirection;
using statistics::LineShape;
using statistics::PieKind;
using statistics::PieMode;
using statistics::TableChartRows;

// These declarations let the enums travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(PieKind)
Q_DECLARE_METATYPE(PieMode)
Q_DECLARE_METATYPE(LineShape)
Q_DECLARE_METATYPE(LineDirection)

namespace {

// The column order of the ship-type grid; monthOf copies these columns, in this order, from a
// wider grid.
const QStringList typeColumns = {"YearMonth", "cxdm",       "cxmc",      "avgcx",       "avgstdcx",
                                 "avgUpcx",   "avgUpstdcx", "avgDowncx", "avgDownstdcx"};

// The ship-type grid of the months of a year; May holds a type at zero.
TableChartRows typesByMonth() {
    // Rows 0 and 1 are April's and rows 2 to 4 are May's, so in pieClick a current row from 2 to 4
    // selects May's group.
    return {typeColumns,
            {
                {"2008-04", 1, "货船", 4.0, 2.4, 3.0, 1.8, 1.0, 0.6},
                {"2008-04", 2, "客船", 2.0, 1.2, 1.5, 0.9, 0.5, 0.3},
                {"2008-05", 1, "货船", 6.0, 3.6, 2.0, 1.2, 4.0, 2.4},
                {"2008-05", 2, "客船", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                {"2008-05", 3, "拖船", 1.5, 0.9, 0.5, 0.3, 1.0, 0.6},
            }};
}

// The length-class grid of one month.
TableChartRows classesOfMay() {
    // May's two classes; the through values 5 and 2.5 are the ones periodPie must draw.
    return {{"YearMonth", "cddm", "cdfw", "avgcd", "avgUpcd", "avgDowncd"},
            {
                {"2008-05", 1, "<30米", 5.0, 2.0, 3.0},
                {"2008-05", 2, "30-50米", 2.5, 1.0, 1.5},
            }};
}

// The per-slot ship-type layout: month, slot code and slot text come before the type columns.
const QStringList slotTypeColumns = {"YearMonth",  "sddm",      "sdfw",        "cxdm",
                                     "cxmc",       "avgcx",     "avgstdcx",    "avgUpcx",
                                     "avgUpstdcx", "avgDowncx", "avgDownstdcx"};

// The per-slot ship-type grid of the months of a year (month, slot, code); 08~09 of March
// saw no ship.
TableChartRows typesBySlot() {
    // Rows 0 to 3 are March, with slot 8 and the all-zero slot 9, and rows 4 and 5 are April's
    // slot 8. A click must therefore tell months apart even on the same slot.
    return {slotTypeColumns,
            {
                {"2008-03", 8, "07~08", 1, "货船", 3.0, 1.8, 1.0, 0.6, 2.0, 1.2},
                {"2008-03", 8, "07~08", 2, "客船", 1.0, 0.5, 1.0, 0.5, 0.0, 0.0},
                {"2008-03", 9, "08~09", 1, "货船", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                {"2008-03", 9, "08~09", 2, "客船", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                {"2008-04", 8, "07~08", 1, "货船", 5.0, 3.0, 2.0, 1.2, 3.0, 1.8},
                {"2008-04", 8, "07~08", 2, "客船", 2.0, 1.0, 2.0, 1.0, 0.0, 0.0},
            }};
}

// A slot table of one slot: March's and April's rows meet on the same slot text.
TableChartRows typesOfOneSlot() {
    return {slotTypeColumns,
            {
                {"2008-03", 8, "07~08", 1, "货船", 3.0, 1.8, 1.0, 0.6, 2.0, 1.2},
                {"2008-03", 8, "07~08", 2, "客船", 1.0, 0.5, 1.0, 0.5, 0.0, 0.0},
                {"2008-04", 8, "07~08", 1, "货船", 5.0, 3.0, 2.0, 1.2, 3.0, 1.8},
            }};
}

TableChartRows classesBySlot() {
    // One slot of May with two classes. Upstream gives 1 and 2, so the second class is the larger
    // one in that direction only.
    return {{"YearMonth", "sddm", "sdfw", "cddm", "cdfw", "avgcd", "avgUpcd", "avgDowncd"},
            {
                {"2008-05", 8, "07~08", 1, "<30米", 4.0, 1.0, 3.0},
                {"2008-05", 8, "07~08", 2, "30-50米", 2.0, 2.0, 0.0},
            }};
}

// The all-ships layout shared by the line views; sddm 0 marks whole-day rows, and slot rows use
// sddm 1 to 24.
const QStringList allShipColumns = {"YearMonth", "sddm",     "avgThrough", "avgStdThrough",
                                    "avgUp",     "avgStdUp", "avgDown",    "avgStdDown"};

// A year whose stored months are March, May and December only (computed month by month).
TableChartRows yearWithMonthsMissing() {
    return {allShipColumns,
            {
                {"2008-03", 0, 10.0, 4.0, 6.0, 2.4, 4.0, 1.6},
                {"2008-05", 0, 12.5, 13.0, 5.0, 5.2, 7.5, 7.8},
                {"2008-12", 0, 8.0, 3.0, 3.0, 1.0, 5.0, 2.0},
            }};
}

// Twelve months whose natural and standard maxima are both 12.
TableChartRows fullYearEqualMaxima() {
    // Month m has natural through m and standard through 13 - m, so both maxima are 12, in
    // December and January. Up and down hold half of each; for example January's upstream values
    // are 0.5 and 6.
    QList<QVariantList> rows;
    for (int m = 1; m <= 12; ++m)
        rows.append({QStringLiteral("2008-%1").arg(m, 2, 10, QLatin1Char('0')), 0, double(m),
                     double(13 - m), m / 2.0, (13 - m) / 2.0, m / 2.0, (13 - m) / 2.0});
    return {allShipColumns, rows};
}

// The slots of the months of a year, three slots a month: March small, April large.
TableChartRows slotsByMonth() {
    // Each value comes from n = month * 10 + slot, so March holds 31 to 33 and April 41 to 43. A
    // click on March must therefore report leftMax 33, not 43.
    QList<QVariantList> rows;
    for (int month : {3, 4})
        for (int slot = 1; slot <= 3; ++slot) {
            const double n = month * 10 + slot;
            rows.append({QStringLiteral("2008-%1").arg(month, 2, 10, QLatin1Char('0')), slot, n,
                         n / 2, n / 4, n / 8, n * 3 / 4, n * 3 / 8});
        }
    return {allShipColumns, rows};
}

TableChartRows slotsOfMay() {
    // The same May rows as the board test's: slot s has through s and standard through 1.5s, so
    // the largest value is 36, in slot 24.
    QList<QVariantList> rows;
    for (int slot = 1; slot <= 24; ++slot)
        rows.append({"2008-05", slot, double(slot), slot * 1.5, slot / 2.0, slot * 0.75, slot / 2.0,
                     slot * 0.75});
    return {allShipColumns, rows};
}

// Maps the name in a data row to its grid. "empty" yields a grid with no columns and no rows, and
// any unknown name aborts the test run with qFatal.
TableChartRows fixture(const QString& name) {
    if (name == "types by month")
        return typesByMonth();
    if (name == "classes of May")
        return classesOfMay();
    if (name == "types by slot")
        return typesBySlot();
    if (name == "types of one slot")
        return typesOfOneSlot();
    if (name == "classes by slot")
        return classesBySlot();
    if (name == "year with months missing")
        return yearWithMonthsMissing();
    if (name == "full year equal maxima")
        return fullYearEqualMaxima();
    if (name == "slots by month")
        return slotsByMonth();
    if (name == "slots of May")
        return slotsOfMay();
    if (name == "empty")
        return {};
    qFatal("no fixture %s", qPrintable(name));
}

// The rows of one month of a fixture.
TableChartRows monthOf(const TableChartRows& rows, const QStringList& columns,
                       const QString& month) {
    // Rows are matched on their YearMonth text and copied column by column by name, so the order
    // of the source grid's columns does not matter.
    QList<QVariantList> out;
    for (int r = 0; r < rows.count(); ++r) {
        if (rows.text(r, "YearMonth") != month)
            continue;
        QVariantList row;
        for (const QString& c : columns)
            row.append(rows.value(r, c));
        out.append(row);
    }
    return {columns, out};
}

// The four helpers flatten slices and points into lists, so that QCOMPARE checks a whole series at
// once and shows both lists on a mismatch.
QStringList labelsOf(const statistics::PieValues& pie) {
    QStringList out;
    for (const auto& slice : pie.slices)
        out.append(slice.label);
    return out;
}

QList<double> valuesOf(const statistics::PieValues& pie) {
    QList<double> out;
    for (const auto& slice : pie.slices)
        out.append(slice.value);
    return out;
}

QList<double> xsOf(const std::vector<statistics::LinePoint>& points) {
    QList<double> out;
    for (const auto& p : points)
        out.append(p.x);
    return out;
}

QList<double> ysOf(const std::vector<statistics::LinePoint>& points) {
    QList<double> out;
    for (const auto& p : points)
        out.append(p.y);
    return out;
}

} // namespace

class TstChartSeries : public QObject {
    Q_OBJECT

private slots:
    void periodPie_data();
    void periodPie();
    void pieClick_data();
    void pieClick();
    void viewLines_data();
    void viewLines();
    void monthSlotClick_data();
    void monthSlotClick();
    void initialTitles();
    void seriesReadTheStoredColumns_data();
    void seriesReadTheStoredColumns();
};

void TstChartSeries::periodPie_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<PieKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<double>>("values");

    // One-period views draw the through values, and write a blank before the length-class text.
    QTest::newRow("type natural") << "types of May" << PieKind::TypeNatural
                                  << "2008-05 分船舶类型通过断面自然艘次"
                                  << QList<double>{6, 0, 1.5};
    // The standard view reads avgstdcx of May's rows, 3.6, 0 and 0.9; 客船 at zero still keeps its
    // slice.
    QTest::newRow("type standard")
        << "types of May" << PieKind::TypeStandard << "2008-05 分船舶类型通过断面标准艘次"
        << QList<double>{3.6, 0, 0.9};
    QTest::newRow("class") << "classes of May" << PieKind::Class
                           << "2008-05 分船舶长度通过断面自然艘次" << QList<double>{5, 2.5};
}

void TstChartSeries::periodPie() {
    QFETCH(QString, rows);
    QFETCH(PieKind, kind);
    QFETCH(QString, title);
    QFETCH(QList<double>, values);

    // "types of May" is not a fixture name: it is cut from typesByMonth here, leaving May's three
    // rows.
    const TableChartRows source =
        rows == "types of May" ? monthOf(typesByMonth(), typeColumns, "2008-05") : fixture(rows);
    const statistics::PieValues pie = statistics::periodPie(source, kind, "2008-05");
    QCOMPARE(pie.title, title);
    QCOMPARE(valuesOf(pie), values);
    // Only the number of labels is checked here; their text is checked in pieClick.
    QCOMPARE(labelsOf(pie).size(), values.size());
}

// perSlot chooses slotPie over wholeDayPie. viewCode is the grid's view code, with 0 meaning
// nothing is drawn, and current is the clicked row. The expected titles fix the exact blanks,
// which differ from case to case.
void TstChartSeries::pieClick_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("perSlot");
    QTest::addColumn<int>("viewCode");
    QTest::addColumn<int>("current");
    QTest::addColumn<PieKind>("kind");
    QTest::addColumn<PieMode>("mode");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");

    // Row 3 is one of May's rows, so the pie covers rows 2 to 4, and the zero-valued type still
    // keeps its slice.
    QTest::newRow("whole day: months: May with a type at zero, through")
        << "types by month" << false << 2 << 3 << PieKind::TypeNatural << PieMode::Through << true
        << "2008-05 分船舶类型通过断面自然艘次" << QStringList{"货船", "客船", "拖船"}
        << QList<double>{6, 0, 1.5};
    QTest::newRow("whole day: months: May's last row, standard upstream")
        << "types by month" << false << 2 << 4 << PieKind::TypeStandard << PieMode::Up << true
        << "2008-05 分船舶类型通过断面上行标准艘次" << QStringList{"货船", "客船", "拖船"}
        << QList<double>{1.2, 0, 0.3};
    // Row 0 is April's, so only April's two types appear, with their downstream values 1 and 0.5.
    QTest::newRow("whole day: months: April's first row, natural downstream")
        << "types by month" << false << 2 << 0 << PieKind::TypeNatural << PieMode::Down << true
        << "2008-04 分船舶类型通过断面下行自然艘次" << QStringList{"货船", "客船"}
        << QList<double>{1, 0.5};
    QTest::newRow("whole day: one period: all rows, class upstream, no blank")
        << "classes of May" << false << 1 << 1 << PieKind::Class << PieMode::Up << true
        << "2008-05分船舶长度通过断面上行自然艘次" << QStringList{"<30米", "30-50米"}
        << QList<double>{2, 1};
    QTest::newRow("whole day: one period: class downstream")
        << "classes of May" << false << 1 << 0 << PieKind::Class << PieMode::Down << true
        << "2008-05分船舶长度通过断面下行自然艘次" << QStringList{"<30米", "30-50米"}
        << QList<double>{3, 1.5};
    QTest::newRow("whole day: one period: class through")
        << "classes of May" << false << 1 << 0 << PieKind::Class << PieMode::Through << true
        << "2008-05分船舶长度通过断面自然艘次" << QStringList{"<30米", "30-50米"}
        << QList<double>{5, 2.5};
    // With no rows there is no period: the title keeps only its fixed text, and no slices are
    // drawn.
    QTest::newRow("whole day: empty grid: type text alone")
        << "empty" << false << 1 << 0 << PieKind::TypeNatural << PieMode::Through << true
        << " 分船舶类型通过断面自然艘次" << QStringList{} << QList<double>{};
    QTest::newRow("whole day: empty grid: class text alone")
        << "empty" << false << 2 << 0 << PieKind::Class << PieMode::Up << true
        << "分船舶长度通过断面上行自然艘次" << QStringList{} << QList<double>{};
    // View code 0 yields no pie at all, whatever row is current.
    QTest::newRow("whole day: no view yet")
        << "types by month" << false << 0 << 3 << PieKind::TypeNatural << PieMode::Through << false
        << "" << QStringList{} << QList<double>{};
    // Row 1 is March at slot 8. April's rows for the same slot, rows 4 and 5, must stay out.
    QTest::newRow("per slot: March 07~08, not April's")
        << "types by slot" << true << 3 << 1 << PieKind::TypeNatural << PieMode::Through << true
        << "2008-03 07~08时段分船舶类型通过断面自然艘次" << QStringList{"货船", "客船"}
        << QList<double>{3, 1};
    QTest::newRow("per slot: April 07~08, standard downstream")
        << "types by slot" << true << 3 << 4 << PieKind::TypeStandard << PieMode::Down << true
        << "2008-04 07~08时段分船舶类型通过断面下行标准艘次" << QStringList{"货船", "客船"}
        << QList<double>{1.8, 0};
    // Row 3 is March at slot 9, where every value is zero, yet both types are still drawn with
    // zero.
    QTest::newRow("per slot: a slot with no ships")
        << "types by slot" << true << 3 << 3 << PieKind::TypeNatural << PieMode::Up << true
        << "2008-03 08~09时段分船舶类型通过断面上行自然艘次" << QStringList{"货船", "客船"}
        << QList<double>{0, 0};
    QTest::newRow("per slot: slots of one period")
        << "types by slot" << true << 2 << 0 << PieKind::TypeStandard << PieMode::Up << true
        << "2008-03 07~08时段分船舶类型通过断面上行标准艘次" << QStringList{"货船", "客船"}
        << QList<double>{0.6, 0.5};
    // April's row shares March's slot text 07~08, yet a click on March leaves it out.
    QTest::newRow("per slot: neighbouring months on one slot text")
        << "types of one slot" << true << 3 << 1 << PieKind::TypeNatural << PieMode::Through << true
        << "2008-03 07~08时段分船舶类型通过断面自然艘次" << QStringList{"货船", "客船"}
        << QList<double>{3, 1};
    QTest::newRow("per slot: class upstream")
        << "classes by slot" << true << 2 << 1 << PieKind::Class << PieMode::Up << true
        << "2008-05 07~08时段分船舶长度通过断面上行自然艘次" << QStringList{"<30米", "30-50米"}
        << QList<double>{1, 2};
    QTest::newRow("per slot: empty grid")
        << "empty" << true << 3 << 0 << PieKind::Class << PieMode::Down << true
        << "时段分船舶长度通过断面下行自然艘次" << QStringList{} << QList<double>{};
    QTest::newRow("per slot: no view yet")
        << "types by slot" << true << 0 << 0 << PieKind::TypeNatural << PieMode::Through << false
        << "" << QStringList{} << QList<double>{};
}

void TstChartSeries::pieClick() {
    QFETCH(QString, rows);
    QFETCH(bool, perSlot);
    QFETCH(int, viewCode);
    QFETCH(int, current);
    QFETCH(PieKind, kind);
    QFETCH(PieMode, mode);
    QFETCH(bool, drawn);
    QFETCH(QString, title);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);

    const auto pie = perSlot
                         ? statistics::slotPie(fixture(rows), current, viewCode, kind, mode)
                         : statistics::wholeDayPie(fixture(rows), current, viewCode, kind, mode);
    // drawn says whether a pie is expected at all; without one the remaining checks are skipped.
    QCOMPARE(pie.has_value(), drawn);
    if (!pie)
        return;
    QCOMPARE(pie->title, title);
    QCOMPARE(labelsOf(*pie), labels);
    QCOMPARE(valuesOf(*pie), values);
}

void TstChartSeries::viewLines_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<LineShape>("shape");
    QTest::addColumn<QString>("period");
    QTest::addColumn<LineDirection>("direction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<double>>("xs");
    QTest::addColumn<QList<double>>("natural");
    QTest::addColumn<QList<double>>("standard");
    QTest::addColumn<double>("bottomMin");
    QTest::addColumn<double>("bottomMax");
    QTest::addColumn<float>("leftMax");

    // Each stored month is placed at its month number, 3, 5 and 12, while the bottom axis still
    // spans 1 to 12. leftMax 13 is May's standard through value, and the downstream case keeps 13
    // too, so leftMax takes the largest value over all directions.
    QTest::newRow("year with months missing: each month at its place")
        << "year with months missing" << LineShape::MonthsOfYear << "2008" << LineDirection::Through
        << "2008平均通过断面自然、标准艘次对比图" << QList<double>{3, 5, 12}
        << QList<double>{10, 12.5, 8} << QList<double>{4, 13, 3} << 1.0 << 12.0 << 13.0f;
    QTest::newRow("year with months missing: downstream")
        << "year with months missing" << LineShape::MonthsOfYear << "2008" << LineDirection::Down
        << "2008平均通过断面下行自然、标准艘次对比图" << QList<double>{3, 5, 12}
        << QList<double>{4, 7.5, 5} << QList<double>{1.6, 7.8, 2} << 1.0 << 12.0 << 13.0f;
    // The upstream values reach only 6, but leftMax is 12, the through maximum.
    QTest::newRow("full year, equal maxima")
        << "full year equal maxima" << LineShape::MonthsOfYear << "2008" << LineDirection::Up
        << "2008平均通过断面上行自然、标准艘次对比图"
        << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
        << QList<double>{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6}
        << QList<double>{6, 5.5, 5, 4.5, 4, 3.5, 3, 2.5, 2, 1.5, 1, 0.5} << 1.0 << 12.0 << 12.0f;
    // Slot s is drawn at x = s - 1, so 24 slots span 0 to 23; leftMax 36 is slot 24's standard
    // through value, 24 * 1.5.
    QList<double> slotXs, naturalUp, standardUp;
    for (int s = 1; s <= 24; ++s) {
        slotXs.append(s - 1);
        naturalUp.append(s / 2.0);
        standardUp.append(s * 0.75);
    }
    QTest::newRow("slots of a month, upstream")
        << "slots of May" << LineShape::Slots << "2008-05" << LineDirection::Up
        << "2008-05 分时段平均上行自然、标准艘次对比图" << slotXs << naturalUp << standardUp << 0.0
        << 23.0 << 36.0f;
    // Without rows the slot axis still spans 0 to 23 and leftMax is 0.
    QTest::newRow("no rows") << "empty" << LineShape::Slots << "2008" << LineDirection::Through
                             << "2008 分时段平均自然、标准艘次对比图" << QList<double>{}
                             << QList<double>{} << QList<double>{} << 0.0 << 23.0 << 0.0f;
}

void TstChartSeries::viewLines() {
    QFETCH(QString, rows);
    QFETCH(LineShape, shape);
    QFETCH(QString, period);
    QFETCH(LineDirection, direction);
    QFETCH(QString, title);
    QFETCH(QList<double>, xs);
    QFETCH(QList<double>, natural);
    QFETCH(QList<double>, standard);
    QFETCH(double, bottomMin);
    QFETCH(double, bottomMax);
    QFETCH(float, leftMax);

    const statistics::LineCharts lines = statistics::viewLines(fixture(rows), shape, period);
    // The charts are indexed by the integer value of LineDirection; monthSlotClick reads index 0
    // as through and index 2 as downstream.
    const statistics::LineValues& chart = lines.charts.at(static_cast<size_t>(direction));
    QCOMPARE(chart.title, title);
    QCOMPARE(xsOf(chart.natural), xs);
    // The natural and standard series share the same x positions.
    QCOMPARE(xsOf(chart.standard), xs);
    QCOMPARE(ysOf(chart.natural), natural);
    QCOMPARE(ysOf(chart.standard), standard);
    QCOMPARE(lines.bottomMin, bottomMin);
    QCOMPARE(lines.bottomMax, bottomMax);
    QCOMPARE(lines.leftMax, leftMax);
}

void TstChartSeries::monthSlotClick_data() {
    QTest::addColumn<int>("viewCode");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<double>>("natural");
    QTest::addColumn<float>("leftMax");

    // March's rows only, and its maximum, not April's larger one.
    QTest::newRow("click on March") << 3 << 1 << true << "2008-03 分时段平均自然、标准艘次对比图"
                                    << QList<double>{31, 32, 33} << 33.0f;
    QTest::newRow("click on April's last row")
        << 3 << 5 << true << "2008-04 分时段平均自然、标准艘次对比图" << QList<double>{41, 42, 43}
        << 43.0f;
    // View code 2 gives no lines for any row.
    QTest::newRow("slots of one period: nothing")
        << 2 << 1 << false << "" << QList<double>{} << 0.0f;
}

void TstChartSeries::monthSlotClick() {
    QFETCH(int, viewCode);
    QFETCH(int, current);
    QFETCH(bool, drawn);
    QFETCH(QString, title);
    QFETCH(QList<double>, natural);
    QFETCH(float, leftMax);

    const auto lines = statistics::monthSlotLines(slotsByMonth(), current, viewCode);
    QCOMPARE(lines.has_value(), drawn);
    if (!lines)
        return;
    const statistics::LineValues& through = lines->charts.at(0);
    QCOMPARE(through.title, title);
    QCOMPARE(ysOf(through.natural), natural);
    QCOMPARE(xsOf(through.natural), (QList<double>{0, 1, 2}));
    QCOMPARE(lines->bottomMin, 0.0);
    QCOMPARE(lines->bottomMax, 23.0);
    QCOMPARE(lines->leftMax, leftMax);
    // The downstream title is the through title with 平均 widened to 平均下行. replace changes title in
    // place, which is harmless because this is its last use.
    QCOMPARE(lines->charts.at(2).title, title.replace("平均", "平均下行"));
}

void TstChartSeries::initialTitles() {
    // Before any data the titles carry no period and no leading blank.
    QCOMPARE(statistics::initialPieTitle(PieKind::TypeNatural), "分船舶类型通过断面自然艘次");
    QCOMPARE(statistics::initialPieTitle(PieKind::TypeStandard), "分船舶类型通过断面标准艘次");
    QCOMPARE(statistics::initialPieTitle(PieKind::Class), "分船舶长度通过断面自然艘次");
    QCOMPARE(statistics::initialLineTitle(LineShape::MonthsOfYear, LineDirection::Up),
             "平均通过断面上行自然、标准艘次对比图");
    QCOMPARE(statistics::initialLineTitle(LineShape::Slots, LineDirection::Through),
             "分时段平均通过断面自然、标准艘次对比图");
    QCOMPARE(statistics::initialLineTitle(LineShape::Slots, LineDirection::Down),
             "分时段平均通过断面下行自然、标准艘次对比图");
}

// Each of the nine kind and mode pairs names the stored column its slices must read.
void TstChartSeries::seriesReadTheStoredColumns_data() {
    QTest::addColumn<PieKind>("kind");
    QTest::addColumn<PieMode>("mode");
    QTest::addColumn<QString>("column");

    QTest::newRow("type natural through") << PieKind::TypeNatural << PieMode::Through << "avgcx";
    QTest::newRow("type natural up") << PieKind::TypeNatural << PieMode::Up << "avgUpcx";
    QTest::newRow("type natural down") << PieKind::TypeNatural << PieMode::Down << "avgDowncx";
    QTest::newRow("type standard through")
        << PieKind::TypeStandard << PieMode::Through << "avgstdcx";
    QTest::newRow("type standard up") << PieKind::TypeStandard << PieMode::Up << "avgUpstdcx";
    QTest::newRow("type standard down") << PieKind::TypeStandard << PieMode::Down << "avgDownstdcx";
    QTest::newRow("class through") << PieKind::Class << PieMode::Through << "avgcd";
    QTest::newRow("class up") << PieKind::Class << PieMode::Up << "avgUpcd";
    QTest::newRow("class down") << PieKind::Class << PieMode::Down << "avgDowncd";
}

// A computed month of a real section: the slices carry the stored values of the mode's column,
// labelled with the code table's names, and the lines the stored all-ships values.
void TstChartSeries::seriesReadTheStoredColumns() {
    QFETCH(PieKind, kind);
    QFETCH(PieMode, mode);
    QFETCH(QString, column);

    // Two task days from 2025-03-03, with three upstream ships of type 11, class 1 in slot 8, two
    // downstream of type 12, class 2 in slot 9, and five downstream of type 15, class 3 in slot 8
    // on the second day.
    testing::StatisticsSection s;
    s.addTask("2025-03-03", 2);
    s.addRecords("2025-03-03", 8, "上水", 11, 1, 3);
    s.addRecords("2025-03-03", 9, "下水", 12, 2, 2);
    s.addRecords("2025-03-04", 8, "下水", 15, 3, 5);
    // clear deletes the month's whole-day rows from the average tables first, and the three month
    // computations then fill them.
    s.clear("2025-03");
    s.engine.TjOnMonthAVG("2025-03");
    s.engine.TjOnMonthCX("2025-03");
    s.engine.TjOnMonthCD("2025-03");

    const bool byClass = kind == PieKind::Class;
    const QString table = byClass ? "tj_avgcd" : "tj_avgcx";
    const QString code = byClass ? "cddm" : "cxdm";
    const QString names = byClass ? "tc_cbcd" : "tc_cx";
    const QString set = byClass ? "cdlx" : "cxlx";
    QSqlQuery q(s.db.database());
    // Joining the code table adds the name column used as the slice label, limited to the code set
    // 1 that the section row uses. Ordering by month and code makes slice r line up with row r.
    QVERIFY(q.exec(QStringLiteral("select t.*, c.%4 from %1 t inner join %2 c on t.%3 = c.%3 "
                                  "where c.%5 = 1 and t.sddm = 0 and t.YearMonth like '2025%' "
                                  "order by t.YearMonth, t.%3")
                       .arg(table, names, code, byClass ? "cdfw" : "cxmc", set)));
    const TableChartRows rows = TableChartRows::read(q);
    QVERIFY(rows.count() >= 3);

    // Current row 1 with view code 2 selects that row's month. Every row belongs to 2025-03, so
    // each row must become a slice.
    const auto pie = statistics::wholeDayPie(rows, 1, 2, kind, mode);
    QVERIFY(pie);
    QCOMPARE(int(pie->slices.size()), rows.count());
    for (int r = 0; r < rows.count(); ++r) {
        const int c = rows.value(r, code).toInt();
        QCOMPARE(pie->slices.at(r).value,
                 s.value(table, column, QStringLiteral("sddm = 0 and %1 = %2").arg(code).arg(c)));
        QVERIFY(!pie->slices.at(r).label.isEmpty());
    }
    double total = 0;
    for (const auto& slice : pie->slices)
        total += slice.value;
    // A positive total makes sure the computed month is not all zeros, in which case the
    // comparisons above would prove little.
    QVERIFY(total > 0);

    QVERIFY(q.exec("select * from tj_avg where sddm = 0 and YearMonth = '2025-03'"));
    const statistics::LineCharts lines =
        statistics::viewLines(TableChartRows::read(q), LineShape::MonthsOfYear, "2025");
    for (const auto& [direction, natural, standard] :
         {std::tuple{LineDirection::Through, "avgThrough", "avgStdThrough"},
          std::tuple{LineDirection::Up, "avgUp", "avgStdUp"},
          std::tuple{LineDirection::Down, "avgDown", "avgStdDown"}}) {
        const auto& chart = lines.charts.at(static_cast<size_t>(direction));
        // The stored value is fetched under sddm = 0 alone, which holds only while tj_avg has
        // exactly one whole-day row.
        QCOMPARE(ysOf(chart.natural), QList<double>{s.value("tj_avg", natural, "sddm = 0")});
        QCOMPARE(ysOf(chart.standard), QList<double>{s.value("tj_avg", standard, "sddm = 0")});
        QCOMPARE(xsOf(chart.natural), QList<double>{3});
    }
    QVERIFY(lines.leftMax > 0);
}

QTEST_GUILESS_MAIN(TstChartSeries)
#include "tst_chartseries.moc"
