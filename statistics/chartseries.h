// What the charts of the statistics window draw, worked out from the rows of a result grid:
// which rows make up the drawn group, which column gives each value, the slice labels, the
// axis ranges and the titles with their period and direction. The chart widgets only draw.
#pragma once

#include "statistics/chartrows.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace statistics {

// The direction a pie shows; the values are those the window stores in its pie modes.
enum class PieMode { Through = 1, Up = 2, Down = 3 };
PieMode pieModeOf(int value); // anything but 2 and 3 reads as Through

// The three pies: ship-type natural (CrtCX, Chart1), ship-type standard (CrtCXSTD, Chart2)
// and length-class natural (CrtCD, Chart3).
enum class PieKind { TypeNatural, TypeStandard, Class };

struct PieSlice {
    QString label;
    double value = 0;
};

struct PieValues {
    QString title;
    std::vector<PieSlice> slices;
};

// The title a pie shows until its first redraw (the whole-day and slot pies share them).
QString initialPieTitle(PieKind kind);

// Pies of a one-period whole-day view: every row, through values whatever the pie mode.
PieValues periodPie(const ChartRows& rows, PieKind kind, const QString& period);

// A click on a whole-day grid (view code 1: all rows; 2: the clicked row's month). Nothing to
// draw (nullopt) for any other view code.
std::optional<PieValues> wholeDayPie(const ChartRows& rows, int current, int viewCode, PieKind kind,
                                     PieMode mode);

// A click on a per-slot grid (view codes 2 and 3): the categories of the clicked row's slot in
// the clicked row's period.
std::optional<PieValues> slotPie(const ChartRows& rows, int current, int viewCode, PieKind kind,
                                 PieMode mode);

// The line charts: through, upstream and downstream, natural and standard counts.
enum class LineShape { MonthsOfYear, Slots };
enum class LineDirection { Through, Up, Down };

struct LinePoint {
    double x = 0;
    double y = 0;
};

struct LineValues {
    QString title;
    std::vector<LinePoint> natural;
    std::vector<LinePoint> standard;
};

struct LineCharts {
    std::array<LineValues, 3> charts; // indexed by LineDirection
    double bottomMin = 0;
    double bottomMax = 0;
    // The larger of the natural and the standard through maximum; 0 without rows.
    float leftMax = 0;
};

QString initialLineTitle(LineShape shape, LineDirection direction);

// Lines of a whole view. The row of month m stands at x = m (bottom axis 1 to 12), the row of
// slot s at x = s - 1 (bottom axis 0 to 23); a month or slot without a row has no point.
LineCharts viewLines(const ChartRows& rows, LineShape shape, const QString& period);

// A click on the per-slot all-ships grid: with view code 3 (slots of every month of a year) the
// slot lines of the clicked row's month; nothing to draw for any other view code.
std::optional<LineCharts> monthSlotLines(const ChartRows& rows, int current, int viewCode);

} // namespace statistics
