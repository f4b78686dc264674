// The 24 result views of the statistics window as data: six period shapes by four
// breakdowns, each with its statement, its grid (or the six all-ships edit boxes), the view
// code its grid carries and how it starts its charts. Views only read statistics rows.
#pragma once

#include <QString>
#include <QVariantList>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class DbConnection;
}

namespace statistics {

enum class Breakdown { AllShips, ShipType, LengthClass, TypeAndClass };

enum class PeriodShape {
    Month,               // one month, whole day
    Year,                // one year, whole day
    MonthsOfYear,        // the months of a year, whole day
    SlotsOfMonth,        // the slots of one month
    SlotsOfYear,         // the slots of one year
    SlotsOfMonthsOfYear, // the slots of every month of a year
};

struct ViewId {
    PeriodShape shape = PeriodShape::Month;
    Breakdown breakdown = Breakdown::AllShips;
    friend bool operator==(const ViewId&, const ViewId&) = default;
};

// tj_avgcx, tj_Yearavgcd, ...: the statistics table of a breakdown, month or year.
QString statisticsTable(Breakdown breakdown, bool year);

// ShowGXdataCX, ShowOnYearSDCD, ...
QString viewName(ViewId view);

// The eight result grids, each fed by its query (qry + grid name without dbg).
enum class Grid {
    tj_avg,
    tj_avgSD,
    tj_avgcx,
    tj_avgcxSD,
    tj_avgcd,
    tj_avgcdSD,
    tj_avgcxcd,
    tj_avgcxcdSD,
};
inline constexpr int kGridCount = 8;
QString gridName(Grid grid);  // dbgtj_avgcx
QString queryName(Grid grid); // qrytj_avgcx

struct GridColumn {
    QString field;
    QString title;
    int width; // pixels at the 1024-pixel design size
};
const std::vector<GridColumn>& gridColumns(Grid grid);

// How a view starts the charts of its panel after its query opened.
enum class ChartStart {
    None,
    Fill,  // the view fills the panel's pies from all rows
    Lines, // the view draws the panel's three line charts
    Click, // the view calls the grid's click handler on the first row
};

struct ViewSpec {
    bool oneRow = false; // the all-ships edit boxes instead of a grid
    Grid grid = Grid::tj_avg;
    int viewCode = 0; // 0: the view leaves the grid's Tag alone
    ChartStart charts = ChartStart::None;
};
ViewSpec viewSpec(ViewId view);

struct Statement {
    QString sql;
    QVariantList params;
};

// The select of a grid view: every column of the statistics table and the name columns of
// the joined code tables, the code sets of the section, the period P ('yyyy-MM' or 'yyyy').
Statement viewStatement(ViewId view, const QString& period, int sectionCxlx, int sectionCdlx);

// The one-row views: the six all-ships values of tj_avg (month) or tj_Yearavg (year), in the
// order of the edit boxes; none when the period has no whole-day row.
using AllShipsValues = std::array<double, 6>;
std::optional<AllShipsValues> readAllShipsRow(platform::DbConnection& db, bool year,
                                              const QString& period);

// The six all-ships value columns, in the order of the edit boxes.
const std::array<QString, 6>& allShipsColumns();

} // namespace statistics
