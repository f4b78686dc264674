// The look shared by the charts of the statistics window: the CJK font set explicitly (so
// Chinese titles render wherever the setup installed it, whatever the desktop's default), the
// background gradient and the colours of the slices and lines.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace statistics {

// Chart texts are sized for the 1024 x 768 design screen; on another screen they grow by the
// factor the window's own text grows by (the window passes it on to its charts).
QFont chartFont(double pointSize, bool bold = false);
// The title at `titlePoints` and the legend, both at the screen's factor.
void setChartFonts(QChart* chart, double titlePoints, double scale);
// Teal (64, 128, 128) at the top fading to white at the bottom.
QBrush chartBackground();
// The n-th slice's colour: distinct neighbours, repeated after the last.
QColor sliceColour(int n);
inline const QColor kNaturalColour{0, 128, 255};
inline const QColor kStandardColour{Qt::red};

// Title, background and fonts of a chart of the window; no animation, nothing to zoom. The
// view takes the chart.
void styleChart(QChartView* view, QChart* chart, const QString& title);

} // namespace statistics
