/*
 * Draws the main window's icons in code. Each drawing function paints on a 32-unit square. drawn()
 * renders a drawing at six pixel sizes into one QIcon, and mainWindowImage maps an image index to
 * its drawing.
 */
#include "observation/windows/tfrmmain_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace observation {

namespace {

// Each picture is drawn on a 32 × 32 grid and scaled to the size asked for.
using Drawing = void (*)(QPainter&);

// Builds a filled outline from the corners in order; closeSubpath joins the last corner back to
// the first.
QPainterPath outline(std::initializer_list<QPointF> corners) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    path.closeSubpath();
    return path;
}

// Draws a page with a folded top-right corner, three text lines and a green disc holding a white
// plus.
void drawNew(QPainter& p) {
    p.setPen(QPen(QColor(105, 105, 105), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(outline({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}));
    p.setBrush(QColor(215, 215, 215));
    p.drawPath(outline({{20, 3}, {20, 9}, {26, 9}}));
    p.setPen(QPen(QColor(120, 160, 210), 1.4));
    for (int y : {13, 17, 21})
        p.drawLine(QPointF(10, y), QPointF(y < 17 ? 22 : 15, y));
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(40, 150, 60));
    p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
    p.setPen(QPen(Qt::white, 2.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(19, 23), QPointF(27, 23));
    p.drawLine(QPointF(23, 19), QPointF(23, 27));
}

void drawSave(QPainter& p) {
    p.setPen(QPen(QColor(20, 45, 100), 1.2));
    p.setBrush(QColor(45, 85, 165));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 210, 220));
    p.drawRect(QRectF(10, 4.6, 12, 8));
    p.setBrush(QColor(45, 85, 165));
    p.drawRect(QRectF(18, 6, 2.5, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 16, 16, 11.4));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y : {19, 22, 25})
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

// Draws the same two strokes twice: first wide and dark, then narrower and bright on top, which
// leaves a dark rim around the red cross.
void drawDelete(QPainter& p) {
    const QLineF strokes[] = {{8, 8, 24, 24}, {24, 8, 8, 24}};
    p.setPen(QPen(QColor(135, 20, 20), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLines(strokes, 2);
    p.setPen(QPen(QColor(225, 60, 50), 4.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLines(strokes, 2);
}

void drawClose(QPainter& p) {
    p.setPen(QPen(QColor(90, 55, 25), 1.2));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(5, 3, 15, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 80));
    p.drawEllipse(QPointF(16.5, 16), 1.4, 1.4);
    p.setPen(QPen(QColor(20, 90, 35), 1.2));
    p.setBrush(QColor(50, 165, 70));
    p.drawPath(
        outline({{12, 13.5}, {21, 13.5}, {21, 9}, {29, 16}, {21, 23}, {21, 18.5}, {12, 18.5}}));
}

// For each size, the pixmap starts transparent and is scaled by size/32. At 16 pixels the scale is
// 0.5, so the grid's far corner (32, 32) lands at pixel 16. p.end() finishes painting before the
// pixmap is added to the icon.
QIcon drawn(Drawing draw) {
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// Indices 3 to 6, and any index outside 0–7, return a null QIcon.
QIcon mainWindowImage(int index) {
    switch (index) {
    case 0:
        return drawn(drawNew);
    case 1:
        return drawn(drawSave);
    case 2:
        return drawn(drawDelete);
    case 7:
        return drawn(drawClose);
    default:
        return {};
    }
}

} // namespace observation
