// The twelve charts of the statistics window, put in the places the window leaves for them
// (empty widgets named after the charts), each with its save and print button beside it; the
// pie-mode buttons and the key of the line charts go in a row under the panel's charts.
// The board draws what the window's grids hold; the window keeps the pie modes and view codes.
#pragma once

#include "statistics/chartseries.h"

#include <QObject>
#include <QString>

QT_BEGIN_NAMESPACE
class QPushButton;
class QWidget;
QT_END_NAMESPACE

namespace statistics {

class ChartKey;
class ChartLineView;
class ChartPieView;

// The pie panels: ship types and length classes, whole day and per slot.
enum class PiePanel { CX, CD, SDCX, SDCD };
// The line panels: months of a year (Chart10-12) and slots (Chart4, 6, 7).
enum class LinePanel { MonthYear, MonthYearSD };

class ChartBoard : public QObject {
    Q_OBJECT
public:
    // Replaces every placeholder found under `window`; a missing one is skipped.
    explicit ChartBoard(QWidget* window);

    ChartPieView* pie(const QString& name) const;
    ChartLineView* line(const QString& name) const;
    // Every chart text (titles, axis labels, legends, slice marks, the line key) at the
    // screen's factor of its design size.
    void setFontScale(double scale);

    // A one-period whole-day view: every row, through values.
    void fillPies(PiePanel panel, const ChartRows& rows, const QString& period);
    // A grid click or a pie-mode button: the group of the current row in the panel's mode.
    // Nothing happens for a view code the panel does not draw.
    void clickPies(PiePanel panel, const ChartRows& rows, int current, int viewCode, PieMode mode);
    // Empties the panel's pies, titles kept.
    void clearPies(PiePanel panel);

    // The line charts of a view.
    void drawLines(LinePanel panel, const ChartRows& rows, LineShape shape, const QString& period);
    // A click on the per-slot all-ships grid: the clicked month's slots (view code 3 only).
    void clickSlotLines(const ChartRows& rows, int current, int viewCode);

signals:
    // A pie-mode button (Button1 .. Button12): the window sets the panel's mode to 1 (through),
    // 2 (upstream) or 3 (downstream) and redraws through the panel grid's click handler.
    void pieModeChosen(statistics::PiePanel panel, int mode);

private:
    // The chart's box (chart above, its buttons below) in the placeholder's place; null when
    // the window has no place for the chart.
    QWidget* place(QWidget* window, QWidget* chart, const QString& saveName,
                   const QString& printName, bool lineChart);
    void drawLines(LinePanel panel, const LineCharts& charts);

    QList<ChartPieView*> m_pies;
    QList<ChartLineView*> m_lines;
    QList<ChartKey*> m_keys;
};

} // namespace statistics
