/*
 * Paints the two about pictures with QPainter into a pixmap of the requested size. Every
 * coordinate is a fraction of the width or height, so each scene scales with the size it is given.
 * aboutPicture layers a sky gradient, hills, a river with waves, two ships, a post with a dashed
 * sight line and a title. aboutUsPicture lays a diagonal gradient, a translucent water strip,
 * waves, one ship, a heading and a text block that includes platform::makerHomePage(). drawShip
 * and drawWaves are shared by both.
 */
#include "observation/windows/tfrmabout_picture.h"

#include "platform/settings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace observation {

namespace {

// A ship seen from the side, `length` long, its keel on `waterline`.
void drawShip(QPainter& p, qreal x, qreal waterline, qreal length, const QColor& hull) {
    // Every part scales with length: h, the hull height, is 18% of it, so a 100-pixel ship has an
    // 18-pixel hull.
    const qreal h = length * 0.18;
    QPainterPath body;
    // The hull is a trapezoid: the deck runs the full length at waterline - h, and the keel runs
    // from 6% to 90% of the length, so the bow slopes more than the stern.
    body.moveTo(x, waterline - h);
    body.lineTo(x + length, waterline - h);
    body.lineTo(x + length * 0.9, waterline);
    body.lineTo(x + length * 0.06, waterline);
    body.closeSubpath();
    p.fillPath(body, hull);
    // Superstructure over 62% to 84% of the length, rising 2.3h above the waterline; the red
    // funnel on it reaches 3.1h.
    p.fillRect(QRectF(x + length * 0.62, waterline - h * 2.3, length * 0.22, h * 1.3),
               QColor(245, 245, 240));
    p.fillRect(QRectF(x + length * 0.70, waterline - h * 3.1, length * 0.05, h * 0.8),
               QColor(200, 60, 40));
    // Three blocks starting at 12%, 28% and 44% of the length, each 13% long, their colour
    // stepping with i.
    for (int i = 0; i < 3; ++i)
        p.fillRect(
            QRectF(x + length * (0.12 + i * 0.16), waterline - h * 1.9, length * 0.13, h * 0.9),
            QColor(60 + i * 50, 110, 160 - i * 30));
}

void drawWaves(QPainter& p, const QRectF& water) {
    // White at alpha 90, so the water shows through the wave lines.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
    // One wave line every 14 pixels, starting 10 below the water's top. Each is a chain of
    // 24-pixel periods, a crest 3 pixels up and then a trough 3 down; the last period may run past
    // the rectangle's right edge.
    for (qreal y = water.top() + 10; y < water.bottom(); y += 14) {
        QPainterPath wave;
        wave.moveTo(water.left(), y);
        for (qreal x = water.left(); x < water.right(); x += 24) {
            wave.quadTo(x + 6, y - 3, x + 12, y);
            wave.quadTo(x + 18, y + 3, x + 24, y);
        }
        p.drawPath(wave);
    }
}

} // namespace

QPixmap aboutPicture(const QSize& size) {
    // Sky and water together span the whole height, so every pixel of the new pixmap gets painted.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(QRectF(0, 0, w, h * 0.6), sky);
    QPainterPath hills;
    // The hill path starts and ends on the horizon at 60% of the height and is closed along it, so
    // the fill stays above the water.
    hills.moveTo(0, h * 0.6);
    hills.cubicTo(w * 0.2, h * 0.38, w * 0.35, h * 0.5, w * 0.5, h * 0.45);
    hills.cubicTo(w * 0.7, h * 0.38, w * 0.85, h * 0.52, w, h * 0.48);
    hills.lineTo(w, h * 0.6);
    hills.closeSubpath();
    p.fillPath(hills, QColor(90, 140, 95));
    const QRectF water(0, h * 0.6, w, h * 0.4);
    QLinearGradient river(0, water.top(), 0, h);
    river.setColorAt(0, QColor(40, 100, 150));
    river.setColorAt(1, QColor(20, 60, 105));
    p.fillRect(water, river);
    drawWaves(p, water);
    // The ships sit at different depths, their keels at 74% and 90% of the height.
    drawShip(p, w * 0.08, h * 0.74, w * 0.34, QColor(30, 40, 60));
    drawShip(p, w * 0.55, h * 0.9, w * 0.3, QColor(120, 30, 30));
    // The observation post on the bank, with its line of sight across the river.
    p.fillRect(QRectF(w * 0.9, h * 0.4, w * 0.03, h * 0.2), QColor(230, 230, 230));
    p.setPen(QPen(QColor(255, 230, 120), 1.5, Qt::DashLine));
    // Dashed sight line from near the top of the post down to the lower left of the water.
    p.drawLine(QPointF(w * 0.915, h * 0.42), QPointF(w * 0.05, h * 0.98));
    QFont font(p.font());
    // 14% of the height, at least 12 pixels: a 243-pixel picture gives int(34.02) = 34.
    font.setPixelSize(qMax(12, int(h * 0.14)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(w * 0.05, h * 0.05, w * 0.9, h * 0.25), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("水路交通流量观测"));
    return pixmap;
}

QPixmap aboutUsPicture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient ground(0, 0, w, h);
    ground.setColorAt(0, QColor(18, 52, 96));
    ground.setColorAt(1, QColor(40, 110, 160));
    // Diagonal gradient from the top-left to the bottom-right corner, filling the whole pixmap.
    p.fillRect(pixmap.rect(), ground);
    const QRectF water(0, h * 0.72, w, h * 0.28);
    // Alpha 180 lets the background gradient show through the water.
    p.fillRect(water, QColor(15, 45, 80, 180));
    drawWaves(p, water);
    drawShip(p, w * 0.6, h * 0.84, w * 0.3, QColor(230, 230, 235));

    QFont title(p.font());
    // 11% of the height, at least 14: a 313-pixel picture gives 34.
    title.setPixelSize(qMax(14, int(h * 0.11)));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(w * 0.07, h * 0.08, w * 0.86, h * 0.16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("关于我们"));
    QFont body(p.font());
    // 5.5% of the height, at least 10: 313 pixels gives 17.
    body.setPixelSize(qMax(10, int(h * 0.055)));
    body.setBold(false);
    p.setFont(body);
    p.setPen(QColor(225, 235, 245));
    // The blank line from \n\n separates the maker lines from the product line; %1 takes the home
    // page from platform::makerHomePage().
    const QString text = QStringLiteral("Merovane研究所 研制\nHalvorsk 出品\n\n"
                                        "水路交通流量观测与统计软件\n%1")
                             .arg(platform::makerHomePage());
    // Top-aligned so the lines flow down from 28% of the height inside a box 42% tall.
    p.drawText(QRectF(w * 0.07, h * 0.28, w * 0.86, h * 0.42), Qt::AlignLeft | Qt::AlignTop, text);
    return pixmap;
}

} // namespace observation
