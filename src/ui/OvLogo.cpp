/*
 * Draws the logo from fixed 64-unit design coordinates: a rounded background, two stroked arcs,
 * and filled shapes for the beacon and its base. Paint maps that square into the given rectangle;
 * Pixmap draws it onto a transparent square picture.
 */
#include "ui/OvLogo.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <cmath>

void TOvLogo::Paint(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(rect.topLeft());
  // A non-square rect gets a square the size of its shorter side, placed at its top-left corner.
  // For example, a 128 × 64 rect gives scale 1, with the logo on the left.
  const qreal scale = qMin(rect.width(), rect.height()) / 64.0;
  painter.scale(scale, scale);

  // Shapes are filled without outlines until the rings set a pen.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x0b, 0x3c, 0x5d));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

  // The two rings: arcs of circles centred on the beacon's top, as in the SVG paths.
  QPen ring(QColor(0x7f, 0xd3, 0xf7), 3);
  ring.setCapStyle(Qt::RoundCap);
  painter.setPen(ring);
  painter.setBrush(Qt::NoBrush);
  const struct { qreal left, right, top, radius; } arcs[] = {{20, 44, 22, 14}, {13, 51, 17, 23}};
  for (const auto& a : arcs) {
    const qreal half = (a.right - a.left) / 2;
    const qreal cx = a.left + half;
    // The circle's centre lies `depth` below the chord, so both ends of the chord lie on it. For
    // the inner ring: half = 12, cx = 32, depth = √(196 − 144) ≈ 7.21.
    const qreal depth = std::sqrt(a.radius * a.radius - half * half);
    const qreal top = a.top;
    QPainterPath path;
    path.moveTo(a.left, top);
    const QRectF circle(cx - a.radius, top + depth - a.radius, 2 * a.radius, 2 * a.radius);
    // Qt measures angles counter-clockwise with y pointing up. For the inner ring the start angle
    // is atan2(7.21, −12) ≈ 149°, the chord's left end. The sweep −(2·149 − 180) ≈ −118° runs
    // clockwise over the top, through 90°, to about 31°, the chord's right end.
    const qreal startDeg = std::atan2(depth, -half) * 180 / M_PI;
    path.arcTo(circle, startDeg, -(2 * startDeg - 180));
    painter.drawPath(path);
  }

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xf5, 0xb7, 0x00));
  painter.drawRoundedRect(QRectF(26, 26, 12, 24), 3, 3);
  painter.drawRect(QRectF(29, 20, 6, 7));
  painter.setBrush(QColor(0xd8, 0xe6, 0xee));
  painter.drawRoundedRect(QRectF(18, 50, 28, 4), 2, 2);
  painter.restore();
}

QPixmap TOvLogo::Pixmap(int size) {
  QPixmap pixmap(size, size);
  // Filling with transparent first means only the drawn shapes are opaque, including the corners
  // outside the rounded background.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Paint(painter, QRectF(0, 0, size, size));
  return pixmap;
}
