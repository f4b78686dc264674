// The slice marks show the share and the legend the name: a slice has one label, so the marks
// take the slice label and the legend markers are relabelled once the slices are in place.
#include "statistics/windows/chartpieview.h"

#include "statistics/windows/chartstyle.h"

#include <QLegend>
#include <QLegendMarker>
#include <QPieSlice>

namespace statistics {

QString percentMark(double percent, int decimals) {
    QString text = QString::number(percent, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QStringLiteral(" %");
}

ChartPieView::ChartPieView(const QString& name, const QString& title, int percentDecimals,
                           QWidget* parent)
    : QChartView(parent), m_series(new QPieSeries), m_percentDecimals(percentDecimals) {
    setObjectName(name);
    auto* chart = new QChart;
    styleChart(this, chart, title);
    m_series->setPieSize(0.6);
    chart->addSeries(m_series);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setShowToolTips(true);
}

QFont ChartPieView::markFont() const {
    return chartFont(8 * m_fontScale);
}

void ChartPieView::setFontScale(double scale) {
    m_fontScale = scale;
    setChartFonts(chart(), 10, scale);
    for (QPieSlice* slice : m_series->slices())
        slice->setLabelFont(markFont());
}

void ChartPieView::clearSeries() {
    m_series->clear();
}

void ChartPieView::draw(const PieValues& values) {
    m_series->clear();
    double total = 0;
    for (const PieSlice& s : values.slices)
        total += s.value;
    int n = 0;
    for (const PieSlice& s : values.slices) {
        auto* slice = new QPieSlice(QString(), s.value);
        slice->setBrush(sliceColour(n++));
        // A slice without ships has no angle: its border would draw a stray radius.
        slice->setPen(s.value > 0 ? QPen(Qt::black, 1) : QPen(Qt::NoPen));
        slice->setLabelFont(markFont());
        slice->setLabelBrush(Qt::black);
        // A slice without a share has no place on the pie to carry a mark.
        if (total > 0 && s.value > 0) {
            slice->setLabel(percentMark(s.value / total * 100, m_percentDecimals));
            slice->setLabelVisible(true);
        }
        m_series->append(slice);
    }
    const QList<QLegendMarker*> markers = chart()->legend()->markers(m_series);
    for (int i = 0; i < markers.size() && i < static_cast<int>(values.slices.size()); ++i)
        markers.at(i)->setLabel(values.slices.at(static_cast<size_t>(i)).label);
    chart()->setTitle(values.title);
}

QString ChartPieView::title() const {
    return chart()->title();
}

QStringList ChartPieView::legendLabels() const {
    QStringList out;
    for (QLegendMarker* marker : chart()->legend()->markers(m_series))
        out.append(marker->label());
    return out;
}

} // namespace statistics
