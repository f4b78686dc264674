// A line chart of the statistics window: a natural and a standard series without point marks
// or legend, on axes whose ranges the program sets (months 1 to 12 or slots 0 to 23 below, 0 to
// the through maximum on the left).
#pragma once

#include "statistics/chartseries.h"

#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

namespace statistics {

class ChartLineView : public QChartView {
    Q_OBJECT
public:
    ChartLineView(const QString& name, LineShape shape, LineDirection direction,
                  QWidget* parent = nullptr);

    // Replaces both series, the axis ranges and the title.
    void draw(const LineValues& values, double bottomMin, double bottomMax, float leftMax);
    void draw(const LineCharts& charts, LineDirection direction);
    void clearSeries();
    // Title and axis labels at the screen's factor of their design sizes.
    void setFontScale(double scale);

    QString title() const;
    QLineSeries* naturalSeries() const { return m_natural; }
    QLineSeries* standardSeries() const { return m_standard; }
    QValueAxis* bottomAxis() const { return m_bottom; }
    QValueAxis* leftAxis() const { return m_left; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setBottomRange(double min, double max);
    void setLeftRange(float max);
    double bottomInterval(double min, double max) const;

    QLineSeries* m_natural;
    QLineSeries* m_standard;
    QValueAxis* m_bottom;
    QValueAxis* m_left;
};

} // namespace statistics
