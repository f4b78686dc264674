// A pie chart of the statistics window: one series, one slice per grid row in row order, each
// slice marked with its share of the pie and listed in the legend under its row's name.
#pragma once

#include "statistics/chartseries.h"

#include <QChartView>
#include <QPieSeries>

namespace statistics {

class ChartPieView : public QChartView {
    Q_OBJECT
public:
    // percentDecimals: at most this many decimals in the slice marks ("##0.# %" is 1).
    ChartPieView(const QString& name, const QString& title, int percentDecimals,
                 QWidget* parent = nullptr);

    // Replaces the slices and the title.
    void draw(const PieValues& values);
    // Empties the pie; the title stays.
    void clearSeries();
    // Title, legend and slice marks at the screen's factor of their design sizes.
    void setFontScale(double scale);

    QString title() const;
    QPieSeries* series() const { return m_series; }
    // The legend text of each slice, in slice order.
    QStringList legendLabels() const;

private:
    QFont markFont() const;

    QPieSeries* m_series;
    int m_percentDecimals;
    double m_fontScale = 1.0;
};

// A share of the pie as a mark shows it: at most `decimals` decimals, no trailing zeros
// (12.5 %, 30 %).
QString percentMark(double percent, int decimals);

} // namespace statistics
