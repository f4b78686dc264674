#include "statistics/windows/chartstyle.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLinearGradient>
#include <algorithm>
#include <array>

namespace statistics {

QFont chartFont(double pointSize, bool bold) {
    // Installed by the setup on every machine; the desktop default may lack Chinese glyphs.
    QFont font(QStringLiteral("WenQuanYi Zen Hei"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void setChartFonts(QChart* chart, double titlePoints, double scale) {
    chart->setTitleFont(chartFont(titlePoints * scale, true));
    // Small enough for the nine ship types of a set to fit beside a pie on a 1024-pixel screen.
    QFont legendFont = chartFont(8);
    legendFont.setPixelSize(std::max(1, qRound(11 * scale)));
    chart->legend()->setFont(legendFont);
}

QBrush chartBackground() {
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(64, 128, 128));
    gradient.setColorAt(1, Qt::white);
    return gradient;
}

QColor sliceColour(int n) {
    static const std::array<QColor, 15> colours = {
        QColor(255, 0, 0),   QColor(0, 128, 0),     QColor(255, 255, 0), QColor(0, 0, 255),
        QColor(255, 128, 0), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
        QColor(0, 0, 128),   QColor(128, 0, 0),     QColor(0, 255, 0),   QColor(128, 128, 0),
        QColor(128, 0, 128), QColor(192, 192, 192), QColor(0, 255, 255),
    };
    return colours.at(static_cast<size_t>(n) % colours.size());
}

void styleChart(QChartView* view, QChart* chart, const QString& title) {
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::NoRubberBand);
    view->setFrameShape(QFrame::NoFrame);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(chartBackground());
    chart->setBackgroundRoundness(0);
    // The gradient fills the whole widget, as the bitmap and the printout show it.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Narrow margins leave the legend room for a whole ship-type set.
    chart->setMargins(QMargins(6, 6, 6, 2));
    setChartFonts(chart, 10, 1.0);
    chart->setTitleBrush(Qt::black);
    chart->setTitle(title);
    chart->legend()->setLabelColor(Qt::black);
    view->setChart(chart);
}

} // namespace statistics
