// The statements, grids, view codes and chart starts of the 24 result views.
#include "statistics/resultview.h"

#include "platform/database.h"
#include "statistics/periodkey.h"

#include <QStringList>

namespace statistics {

namespace {

// Slot shapes read the rows whose slot code is not 0, join the slot names and order by slot.
bool slotShape(PeriodShape shape) {
    return shape == PeriodShape::SlotsOfMonth || shape == PeriodShape::SlotsOfYear ||
           shape == PeriodShape::SlotsOfMonthsOfYear;
}

// Only these two shapes read the year tables (tj_Yearavg...). MonthsOfYear reads the month tables
// and matches the year as a prefix of YearMonth.
bool yearTables(PeriodShape shape) {
    return shape == PeriodShape::Year || shape == PeriodShape::SlotsOfYear;
}

// These shapes span the months of one year: they match by LIKE prefix and order by YearMonth
// first.
bool monthsOfYear(PeriodShape shape) {
    return shape == PeriodShape::MonthsOfYear || shape == PeriodShape::SlotsOfMonthsOfYear;
}

// TypeAndClass is the one breakdown that satisfies both joinsTypes and joinsClasses.
bool joinsTypes(Breakdown b) {
    return b == Breakdown::ShipType || b == Breakdown::TypeAndClass;
}
bool joinsClasses(Breakdown b) {
    return b == Breakdown::LengthClass || b == Breakdown::TypeAndClass;
}

GridColumn col(const char* field, const char* title, int width) {
    return {QString::fromUtf8(field), QString::fromUtf8(title), width};
}

// Widths in pixels at the design size, shared by the columns of all eight grids.
constexpr int kPeriodWidth = 64;
constexpr int kSlotWidth = 56;
constexpr int kNameWidth = 84;
constexpr int kValueWidth = 86;
constexpr int kShareWidth = 52;

// The order here matches allShipsColumns, the order of the edit boxes.
std::vector<GridColumn> allShipsValues() {
    return {col("avgThrough", "自然艘次", kValueWidth),
            col("avgStdThrough", "标准艘次", kValueWidth),
            col("avgUp", "上行自然艘次", kValueWidth),
            col("avgStdUp", "上行标准艘次", kValueWidth),
            col("avgDown", "下行自然艘次", kValueWidth),
            col("avgStdDown", "下行标准艘次", kValueWidth)};
}

std::vector<GridColumn> typeValues() {
    return {col("avgcx", "自然艘次", kValueWidth),
            col("percentcx", "百分比", kShareWidth),
            col("avgstdcx", "标准艘次", kValueWidth),
            col("percentstdcx", "百分比", kShareWidth),
            col("avgUpcx", "上行自然艘次", kValueWidth),
            col("percentUpcx", "百分比", kShareWidth),
            col("avgUpstdcx", "上行标准艘次", kValueWidth),
            col("percentUpstdcx", "百分比", kShareWidth),
            col("avgDowncx", "下行自然艘次", kValueWidth),
            col("percentDowncx", "百分比", kShareWidth),
            col("avgDownstdcx", "下行标准艘次", kValueWidth),
            col("percentDownstdcx", "百分比", kShareWidth)};
}

std::vector<GridColumn> classValues() {
    return {col("avgcd", "通过艘次", kValueWidth),     col("percentcd", "百分比", kShareWidth),
            col("avgUpcd", "上行艘次", kValueWidth),   col("percentUpcd", "百分比", kShareWidth),
            col("avgDowncd", "下行艘次", kValueWidth), col("percentDowncd", "百分比", kShareWidth)};
}

// head is taken by value, so the caller's list is copied, extended and returned.
std::vector<GridColumn> joined(std::vector<GridColumn> head, const std::vector<GridColumn>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// gridColumns indexes this list by int(grid), so the entries must follow the order of Grid:
// whole-day before slot, all ships, type, class, then pair.
std::vector<std::vector<GridColumn>> buildColumns() {
    const GridColumn period = col("YearMonth", "年月", kPeriodWidth);
    const GridColumn slot = col("sdfw", "时段", kSlotWidth);
    const GridColumn type = col("cxmc", "船舶类型", kNameWidth);
    const GridColumn cls = col("cdfw", "长度范围", kNameWidth);
    return {
        joined({period}, allShipsValues()),
        joined({period, slot}, allShipsValues()),
        joined({period, type}, typeValues()),
        joined({period, slot, type}, typeValues()),
        joined({period, cls}, classValues()),
        joined({period, slot, cls}, classValues()),
        {period, type, cls, col("avgcxcd", "通过自然艘次", kValueWidth),
         col("avgUpcxcd", "上行艘次", kValueWidth), col("avgDowncxcd", "下行艘次", kValueWidth)},
        {period, slot, type, cls, col("avgcxcd", "自然艘次", kValueWidth),
         col("avgUpcxcd", "上行艘次", kValueWidth), col("avgDowncxcd", "下行艘次", kValueWidth)},
    };
}

} // namespace

// The suffix is chosen by enum position. For example, LengthClass with year true gives
// "tj_Yearavgcd", and AllShips with year false gives "tj_avg".
QString statisticsTable(Breakdown breakdown, bool year) {
    static const char* const suffix[] = {"", "cx", "cd", "cxcd"};
    return (year ? QStringLiteral("tj_Yearavg") : QStringLiteral("tj_avg")) +
           QLatin1String(suffix[int(breakdown)]);
}

// Both arrays follow the enum orders. For example, SlotsOfYear with TypeAndClass gives
// "ShowOnYearSD" + "CXCD".
QString viewName(ViewId view) {
    static const char* const shapes[] = {"ShowGXdata",    "ShowOnYear",   "ShowGxdataYear",
                                         "ShowGxDataSDM", "ShowOnYearSD", "ShowGxDataSDY"};
    static const char* const breakdowns[] = {"AVG", "CX", "CD", "CXCD"};
    return QLatin1String(shapes[int(view.shape)]) + QLatin1String(breakdowns[int(view.breakdown)]);
}

QString gridName(Grid grid) {
    static const char* const names[] = {"dbgtj_avg",     "dbgtj_avgSD",    "dbgtj_avgcx",
                                        "dbgtj_avgcxSD", "dbgtj_avgcd",    "dbgtj_avgcdSD",
                                        "dbgtj_avgcxcd", "dbgtj_avgcxcdSD"};
    return QLatin1String(names[int(grid)]);
}

// Drops the three-character "dbg" prefix, so "dbgtj_avgcx" becomes "qrytj_avgcx".
QString queryName(Grid grid) {
    return QStringLiteral("qry") + gridName(grid).mid(3);
}

const std::vector<GridColumn>& gridColumns(Grid grid) {
    // Built once, on the first call, and shared by every later call.
    static const std::vector<std::vector<GridColumn>> columns = buildColumns();
    return columns[size_t(grid)];
}

// For example, Month or Year with AllShips fills the edit boxes with code 0. Month with ShipType
// feeds tj_avgcx with code 1 and Fill. MonthsOfYear with LengthClass feeds tj_avgcd with code 2
// and Click. A TypeAndClass view always gets code 0 and no charts.
ViewSpec viewSpec(ViewId view) {
    const Breakdown b = view.breakdown;
    // Picks one of the four grids for the breakdown; TypeAndClass leaves the switch and takes the
    // pair grid.
    const auto byBreakdown = [b](Grid all, Grid type, Grid cls, Grid pair) {
        switch (b) {
        case Breakdown::AllShips:
            return all;
        case Breakdown::ShipType:
            return type;
        case Breakdown::LengthClass:
            return cls;
        case Breakdown::TypeAndClass:
            break;
        }
        return pair;
    };
    const bool pair = b == Breakdown::TypeAndClass;
    switch (view.shape) {
    case PeriodShape::Month:
    case PeriodShape::Year:
        // With one whole-day row there is nothing to list, so all ships go to the edit boxes
        // instead of a grid.
        if (b == Breakdown::AllShips)
            return {true, Grid::tj_avg, 0, ChartStart::None};
        return {false, byBreakdown(Grid::tj_avg, Grid::tj_avgcx, Grid::tj_avgcd, Grid::tj_avgcxcd),
                pair ? 0 : 1, pair ? ChartStart::None : ChartStart::Fill};
    // All ships over the months draw the line charts with code 0; type and class start from a
    // click with code 2.
    case PeriodShape::MonthsOfYear:
        return {false, byBreakdown(Grid::tj_avg, Grid::tj_avgcx, Grid::tj_avgcd, Grid::tj_avgcxcd),
                (pair || b == Breakdown::AllShips) ? 0 : 2,
                pair                       ? ChartStart::None
                : b == Breakdown::AllShips ? ChartStart::Lines
                                           : ChartStart::Click};
    // Slots of one month or year carry code 2, like the months of a year.
    case PeriodShape::SlotsOfMonth:
    case PeriodShape::SlotsOfYear:
        return {false,
                byBreakdown(Grid::tj_avgSD, Grid::tj_avgcxSD, Grid::tj_avgcdSD, Grid::tj_avgcxcdSD),
                pair ? 0 : 2,
                pair                       ? ChartStart::None
                : b == Breakdown::AllShips ? ChartStart::Lines
                                           : ChartStart::Click};
    // SlotsOfMonthsOfYear falls through to the return below, which gives code 3.
    case PeriodShape::SlotsOfMonthsOfYear:
        break;
    }
    return {false,
            byBreakdown(Grid::tj_avgSD, Grid::tj_avgcxSD, Grid::tj_avgcdSD, Grid::tj_avgcxcdSD),
            pair ? 0 : 3, pair ? ChartStart::None : ChartStart::Click};
}

// Builds the select: t.* plus the joined name columns, joined in the order slot, type, class, with
// a matching sort. For example, SlotsOfMonthsOfYear with TypeAndClass orders by t.YearMonth,
// t.sddm, t.cxdm, t.cddm.
Statement viewStatement(ViewId view, const QString& period, int sectionCxlx, int sectionCdlx) {
    const Breakdown b = view.breakdown;
    QStringList names;
    QString joins;
    QStringList order;
    if (monthsOfYear(view.shape))
        order << QStringLiteral("t.YearMonth");
    if (slotShape(view.shape)) {
        names << QStringLiteral("s.sdfw");
        joins += QStringLiteral(" inner join tc_gcsd as s on s.sddm = t.sddm");
        order << QStringLiteral("t.sddm");
    }
    if (joinsTypes(b)) {
        names << QStringLiteral("x.cxmc");
        // The section's code set is written into the join as an integer. Being an inner join, it
        // drops rows whose type code is outside that set.
        joins += QStringLiteral(" inner join tc_cx as x on x.cxdm = t.cxdm and x.cxlx = %1")
                     .arg(sectionCxlx);
        order << QStringLiteral("t.cxdm");
    }
    if (joinsClasses(b)) {
        names << QStringLiteral("c.cdfw");
        joins += QStringLiteral(" inner join tc_cbcd as c on c.cddm = t.cddm and c.cdlx = %1")
                     .arg(sectionCdlx);
        order << QStringLiteral("t.cddm");
    }
    // The order stays empty only for all ships over one month or year, which then sorts by
    // YearMonth.
    if (order.isEmpty())
        order << QStringLiteral("t.YearMonth");

    // Slot code 0 marks the whole-day rows; slot shapes take every other code.
    QString where =
        slotShape(view.shape) ? QStringLiteral("t.sddm <> 0") : QStringLiteral("t.sddm = 0");
    QVariantList params;
    // Months of a year match the key 'yyyy' as an escaped prefix; every other shape matches the
    // key exactly. In both cases the key is bound as a parameter.
    if (monthsOfYear(view.shape)) {
        where += QStringLiteral(" and t.YearMonth like :0") + kLikeEscape;
        params << likePrefix(period);
    } else {
        where += QStringLiteral(" and t.YearMonth = :0");
        params << period;
    }
    // Only the month's whole-day breakdowns drop the categories without through traffic.
    if (view.shape == PeriodShape::Month && b != Breakdown::AllShips) {
        // The through column is picked by breakdown position. The empty first entry is never used,
        // since all ships are excluded above.
        static const char* const through[] = {"", "avgcx", "avgcd", "avgcxcd"};
        where += QStringLiteral(" and t.%1 <> 0").arg(QLatin1String(through[int(b)]));
    }

    QString columns = QStringLiteral("t.*");
    for (const QString& n : names)
        columns += QStringLiteral(", ") + n;
    // arg with several strings fills %1 to %5 in a single pass, so a % inside an earlier
    // replacement is not substituted again.
    return {QStringLiteral("select %1 from %2 as t%3 where %4 order by %5")
                .arg(columns, statisticsTable(view.breakdown, yearTables(view.shape)), joins, where,
                     order.join(QStringLiteral(", "))),
            params};
}

const std::array<QString, 6>& allShipsColumns() {
    static const std::array<QString, 6> columns = {
        QStringLiteral("avgThrough"), QStringLiteral("avgStdThrough"),
        QStringLiteral("avgUp"),      QStringLiteral("avgStdUp"),
        QStringLiteral("avgDown"),    QStringLiteral("avgStdDown")};
    return columns;
}

// Reads only the whole-day row with exactly this YearMonth and takes the first row returned;
// nullopt when there is none.
std::optional<AllShipsValues> readAllShipsRow(platform::DbConnection& db, bool year,
                                              const QString& period) {
    platform::DbQuery q(db,
                        QStringLiteral("select * from %1 where sddm = 0 and YearMonth = :0")
                            .arg(statisticsTable(Breakdown::AllShips, year)),
                        {period});
    if (!q.next())
        return std::nullopt;
    AllShipsValues values{};
    // Each value is read by column name in allShipsColumns order, so values[i] belongs to edit box
    // i.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = q.number(allShipsColumns()[i]);
    return values;
}

} // namespace statistics
