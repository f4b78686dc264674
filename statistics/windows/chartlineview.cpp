#include "statistics/windows/chartlineview.h"

#include "statistics/windows/chartstyle.h"

#include <QLegend>
#include <cmath>

namespace statistics {

namespace {

// A round step (1, 2 or 5 times a power of ten) giving about five intervals up to max.
double roundStep(double max) {
    const double raw = max / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    return 10 * magnitude;
}

// Qt Charts lays a dynamic-tick axis out at once on every range change, with the interval the
// axis has at that moment: a range widened under the small interval of a narrow one builds a
// tick and a label for every interval (tens of thousands) and paints them all. Whichever of the
// two intervals is wider goes first, so that no moment holds more ticks than the old or the new
// range shows.
void setAxis(QValueAxis* axis, double min, double max, double interval, double anchor) {
    axis->setTickAnchor(anchor);
    if (interval >= axis->tickInterval()) {
        axis->setTickInterval(interval);
        axis->setRange(min, max);
    } else {
        axis->setRange(min, max);
        axis->setTickInterval(interval);
    }
}

void fill(QLineSeries* series, const std::vector<LinePoint>& points) {
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const LinePoint& p : points)
        list.append(QPointF(p.x, p.y));
    series->replace(list);
}

} // namespace

ChartLineView::ChartLineView(const QString& name, LineShape shape, LineDirection direction,
                             QWidget* parent)
    : QChartView(parent), m_natural(new QLineSeries), m_standard(new QLineSeries),
      m_bottom(new QValueAxis), m_left(new QValueAxis) {
    setObjectName(name);
    auto* chart = new QChart;
    styleChart(this, chart, initialLineTitle(shape, direction));
    chart->legend()->hide();
    chart->setPlotAreaBackgroundVisible(false);

    m_natural->setPen(QPen(kNaturalColour, 2));
    m_standard->setPen(QPen(kStandardColour, 2));
    chart->addSeries(m_natural);
    chart->addSeries(m_standard);

    for (QValueAxis* axis : {m_bottom, m_left}) {
        axis->setLabelsColor(Qt::black);
        axis->setGridLineColor(QColor(160, 160, 160));
    }
    m_bottom->setLabelFormat(QStringLiteral("%d"));
    m_left->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(m_bottom, Qt::AlignBottom);
    chart->addAxis(m_left, Qt::AlignLeft);
    for (QLineSeries* series : {m_natural, m_standard}) {
        series->attachAxis(m_bottom);
        series->attachAxis(m_left);
    }
    m_bottom->setTickType(QValueAxis::TicksDynamic);
    m_left->setTickType(QValueAxis::TicksDynamic);
    setFontScale(1.0);
    if (shape == LineShape::MonthsOfYear)
        setBottomRange(1, 12);
    else
        setBottomRange(0, 23);
    setLeftRange(0);
}

void ChartLineView::draw(const LineValues& values, double bottomMin, double bottomMax,
                         float leftMax) {
    fill(m_natural, values.natural);
    fill(m_standard, values.standard);
    setBottomRange(bottomMin, bottomMax);
    setLeftRange(leftMax);
    chart()->setTitle(values.title);
}

void ChartLineView::draw(const LineCharts& charts, LineDirection direction) {
    draw(charts.charts.at(static_cast<size_t>(direction)), charts.bottomMin, charts.bottomMax,
         charts.leftMax);
}

void ChartLineView::setFontScale(double scale) {
    // Three charts share the panel's width: a smaller title keeps it whole.
    setChartFonts(chart(), 9, scale);
    for (QValueAxis* axis : {m_bottom, m_left})
        axis->setLabelsFont(chartFont(8 * scale));
}

void ChartLineView::clearSeries() {
    m_natural->clear();
    m_standard->clear();
}

void ChartLineView::setBottomRange(double min, double max) {
    setAxis(m_bottom, min, max, bottomInterval(min, max), min);
}

void ChartLineView::setLeftRange(float max) {
    // All values zero (or none) would leave no height to draw in.
    const double top = max > 0 ? double(max) : 1.0;
    setAxis(m_left, 0, top, roundStep(top), 0);
}

double ChartLineView::bottomInterval(double min, double max) const {
    // A label for every month or slot while they fit, else for every other one.
    const double count = max - min + 1;
    const int plotWidth = width() - 70;
    return plotWidth / count < 20 ? 2 : 1;
}

void ChartLineView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    m_bottom->setTickInterval(bottomInterval(m_bottom->min(), m_bottom->max()));
}

QString ChartLineView::title() const {
    return chart()->title();
}

} // namespace statistics
