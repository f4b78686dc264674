// Groups are walked as runs of neighbouring rows, since the grids sort by period, then slot,
// then code: the run around the clicked row is exactly the group it belongs to.
#include "statistics/chartseries.h"

#include <algorithm>

namespace statistics {

namespace {

const QString kYearMonth = QStringLiteral("YearMonth");
const QString kSlotText = QStringLiteral("sdfw");

QString directionText(PieMode mode) {
    switch (mode) {
    case PieMode::Up:
        return QStringLiteral("上行");
    case PieMode::Down:
        return QStringLiteral("下行");
    case PieMode::Through:
        break;
    }
    return {};
}

QString directionText(LineDirection direction) {
    return directionText(direction == LineDirection::Up     ? PieMode::Up
                         : direction == LineDirection::Down ? PieMode::Down
                                                            : PieMode::Through);
}

QString valueColumn(PieKind kind, PieMode mode) {
    static const std::array<std::array<const char*, 3>, 3> columns = {{
        {"avgcx", "avgUpcx", "avgDowncx"},
        {"avgstdcx", "avgUpstdcx", "avgDownstdcx"},
        {"avgcd", "avgUpcd", "avgDowncd"},
    }};
    return QString::fromLatin1(
        columns.at(static_cast<size_t>(kind)).at(static_cast<size_t>(static_cast<int>(mode) - 1)));
}

QString labelColumn(PieKind kind) {
    return kind == PieKind::Class ? QStringLiteral("cdfw") : QStringLiteral("cxmc");
}

// The title text after the period: "时段" first on the per-slot pies. On the whole-day pies
// the ship-type texts begin with a blank and the length-class text does not; the one-period
// view writes a blank before both.
QString pieText(PieKind kind, PieMode mode, bool perSlot) {
    const char* what = kind == PieKind::Class          ? "分船舶长度通过断面%1自然艘次"
                       : kind == PieKind::TypeStandard ? "分船舶类型通过断面%1标准艘次"
                                                       : "分船舶类型通过断面%1自然艘次";
    const QString text = QString::fromUtf8(what).arg(directionText(mode));
    if (perSlot)
        return QStringLiteral("时段") + text;
    return kind == PieKind::Class ? text : QLatin1Char(' ') + text;
}

struct Range {
    int first = 0;
    int end = 0; // one past the last row
};

// The run of rows around `current` on which every key column holds the current row's value.
Range runAround(const ChartRows& rows, int current, const QStringList& keys) {
    const auto same = [&](int row) {
        return std::all_of(keys.cbegin(), keys.cend(), [&](const QString& key) {
            return rows.value(row, key) == rows.value(current, key);
        });
    };
    Range range{current, current + 1};
    while (range.first > 0 && same(range.first - 1))
        --range.first;
    while (range.end < rows.count() && same(range.end))
        ++range.end;
    return range;
}

int clampedCurrent(const ChartRows& rows, int current) {
    return std::clamp(current, 0, std::max(rows.count() - 1, 0));
}

PieValues slicesOf(const ChartRows& rows, Range range, PieKind kind, PieMode mode) {
    PieValues pie;
    const QString column = valueColumn(kind, mode);
    const QString label = labelColumn(kind);
    for (int row = range.first; row < range.end; ++row)
        pie.slices.push_back({rows.text(row, label), rows.number(row, column)});
    return pie;
}

struct LineColumns {
    const char* natural;
    const char* standard;
};
constexpr std::array<LineColumns, 3> kLineColumns = {{
    {"avgThrough", "avgstdThrough"},
    {"avgUp", "avgstdUp"},
    {"avgDown", "avgstdDown"},
}};

QString lineTitle(LineShape shape, LineDirection direction, const QString& period) {
    const QString d = directionText(direction);
    if (shape == LineShape::MonthsOfYear)
        return period + QStringLiteral("平均通过断面%1自然、标准艘次对比图").arg(d);
    return period + QStringLiteral(" 分时段平均%1自然、标准艘次对比图").arg(d);
}

// Where a row stands on the bottom axis: its month, or its slot less one. A row that does not
// say (a key the grid lacks) falls back on its place in the group.
double xOf(const ChartRows& rows, int row, int place, LineShape shape) {
    bool ok = false;
    if (shape == LineShape::MonthsOfYear) {
        const int month = rows.text(row, kYearMonth).mid(5, 2).toInt(&ok);
        return ok && month >= 1 && month <= 12 ? month : place + 1;
    }
    const int slot = rows.value(row, QStringLiteral("sddm")).toInt(&ok);
    return ok && slot >= 1 && slot <= 24 ? slot - 1 : place;
}

LineCharts linesOf(const ChartRows& rows, Range range, LineShape shape, const QString& period) {
    LineCharts out;
    if (shape == LineShape::MonthsOfYear) {
        out.bottomMin = 1;
        out.bottomMax = 12;
    } else {
        out.bottomMin = 0;
        out.bottomMax = 23;
    }
    // Running maxima of the through values, from the group's first row on; they bound the
    // upstream and downstream values, so one left axis serves all three charts.
    double naturalMax = 0;
    double standardMax = 0;
    for (int row = range.first; row < range.end; ++row) {
        const double n = rows.number(row, QStringLiteral("avgThrough"));
        const double s = rows.number(row, QStringLiteral("avgstdThrough"));
        if (row == range.first || n > naturalMax)
            naturalMax = n;
        if (row == range.first || s > standardMax)
            standardMax = s;
    }
    out.leftMax = static_cast<float>(naturalMax > standardMax ? naturalMax : standardMax);

    for (size_t d = 0; d < out.charts.size(); ++d) {
        LineValues& chart = out.charts.at(d);
        chart.title = lineTitle(shape, static_cast<LineDirection>(d), period);
        const QString natural = QString::fromLatin1(kLineColumns.at(d).natural);
        const QString standard = QString::fromLatin1(kLineColumns.at(d).standard);
        for (int row = range.first; row < range.end; ++row) {
            const double x = xOf(rows, row, row - range.first, shape);
            chart.natural.push_back({x, rows.number(row, natural)});
            chart.standard.push_back({x, rows.number(row, standard)});
        }
    }
    return out;
}

} // namespace

PieMode pieModeOf(int value) {
    return value == 2 ? PieMode::Up : value == 3 ? PieMode::Down : PieMode::Through;
}

QString initialPieTitle(PieKind kind) {
    return pieText(kind, PieMode::Through, false).trimmed();
}

PieValues periodPie(const ChartRows& rows, PieKind kind, const QString& period) {
    PieValues pie = slicesOf(rows, {0, rows.count()}, kind, PieMode::Through);
    pie.title = period + QLatin1Char(' ') + pieText(kind, PieMode::Through, false).trimmed();
    return pie;
}

std::optional<PieValues> wholeDayPie(const ChartRows& rows, int current, int viewCode, PieKind kind,
                                     PieMode mode) {
    if (viewCode != 1 && viewCode != 2)
        return std::nullopt;
    if (rows.count() == 0)
        return PieValues{pieText(kind, mode, false), {}};
    current = clampedCurrent(rows, current);
    const Range range =
        viewCode == 1 ? Range{0, rows.count()} : runAround(rows, current, {kYearMonth});
    PieValues pie = slicesOf(rows, range, kind, mode);
    pie.title = rows.text(range.first, kYearMonth) + pieText(kind, mode, false);
    return pie;
}

std::optional<PieValues> slotPie(const ChartRows& rows, int current, int viewCode, PieKind kind,
                                 PieMode mode) {
    if (viewCode != 2 && viewCode != 3)
        return std::nullopt;
    if (rows.count() == 0)
        return PieValues{pieText(kind, mode, true), {}};
    current = clampedCurrent(rows, current);
    // The month as well as the slot text bounds the run: neighbouring months can meet on the
    // same slot text when a code table holds a single slot.
    const Range range = runAround(rows, current, {kSlotText, kYearMonth});
    PieValues pie = slicesOf(rows, range, kind, mode);
    pie.title = rows.text(current, kYearMonth) + QLatin1Char(' ') + rows.text(current, kSlotText) +
                pieText(kind, mode, true);
    return pie;
}

QString initialLineTitle(LineShape shape, LineDirection direction) {
    const QString d = directionText(direction);
    if (shape == LineShape::MonthsOfYear)
        return QStringLiteral("平均通过断面%1自然、标准艘次对比图").arg(d);
    // The slot charts start with the words of the month charts, 通过断面 included.
    return QStringLiteral("分时段平均通过断面%1自然、标准艘次对比图").arg(d);
}

LineCharts viewLines(const ChartRows& rows, LineShape shape, const QString& period) {
    return linesOf(rows, {0, rows.count()}, shape, period);
}

std::optional<LineCharts> monthSlotLines(const ChartRows& rows, int current, int viewCode) {
    if (viewCode != 3)
        return std::nullopt;
    if (rows.count() == 0)
        return linesOf(rows, {0, 0}, LineShape::Slots, QString());
    current = clampedCurrent(rows, current);
    const Range range = runAround(rows, current, {kYearMonth});
    return linesOf(rows, range, LineShape::Slots, rows.text(current, kYearMonth));
}

} // namespace statistics
