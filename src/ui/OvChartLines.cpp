#include "ui/OvChartLines.h"

#include <QPainter>
#include <QPen>
#include <QValueAxis>

void OvDrawChartLine(QPainter* painter, const QRectF& plot, const QValueAxis& x,
                     const QValueAxis& y, const QList<QPointF>& points, const QPen& pen,
                     QList<QLineF>& segments) {
  const double xMin = x.min(), xMax = x.max(), yMin = y.min(), yMax = y.max();
  if (points.size() < 2 || plot.isEmpty() || !(xMax > xMin) || !(yMax > yMin)) return;
  const double sx = plot.width() / (xMax - xMin);
  const double sy = plot.height() / (yMax - yMin);
  const bool reverse = y.isReverse();
  auto toPixel = [&](const QPointF& p) {
    const double up = (p.y() - yMin) * sy;
    return QPointF(plot.left() + (p.x() - xMin) * sx,
                   reverse ? plot.top() + up : plot.bottom() - up);
  };
  // Separate segments take the raster engine's fast path for wide lines.
  segments.clear();
  segments.reserve(points.size() - 1);
  QPointF from = toPixel(points.first());
  for (qsizetype k = 1; k < points.size(); ++k) {
    const QPointF to = toPixel(points[k]);
    segments.append(QLineF(from, to));
    from = to;
  }
  painter->save();
  painter->setClipRect(plot, Qt::IntersectClip);
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(pen);
  painter->drawLines(segments);
  painter->restore();
}
