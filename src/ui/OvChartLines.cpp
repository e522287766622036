#include "ui/OvChartLines.h"

#include <QPainter>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Cuts the segment a-b to the part inside `box` (Liang and Barsky); false when none is. The
// raster engine's fixed-point arithmetic draws garbage for ends millions of pixels away.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  double t0 = 0.0, t1 = 1.0;
  auto edge = [&](double p, double q) {
    if (p == 0.0) return q >= 0.0;  // parallel to this edge: inside or not at all
    const double t = q / p;
    if (p < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!edge(-dx, a.x() - box.left()) || !edge(dx, box.right() - a.x()) ||
      !edge(-dy, a.y() - box.top()) || !edge(dy, box.bottom() - a.y()))
    return false;
  const QPointF start = a;
  a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
  b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
  return true;
}

}  // namespace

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
  // A sample that is no number, or too large to have a pixel, leaves a gap in the line; the
  // rest is cut to a box a little larger than the plot (the painter clips to the plot itself).
  auto usable = [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); };
  const double margin = pen.widthF() + 2.0;
  const QRectF box = plot.adjusted(-margin, -margin, margin, margin);
  // Separate segments take the raster engine's fast path for wide lines.
  segments.clear();
  segments.reserve(points.size() - 1);
  QPointF from = toPixel(points.first());
  for (qsizetype k = 1; k < points.size(); ++k) {
    const QPointF to = toPixel(points[k]);
    QPointF a = from, b = to;
    if (usable(a) && usable(b) && ClipSegment(a, b, box)) segments.append(QLineF(a, b));
    from = to;
  }
  painter->save();
  painter->setClipRect(plot, Qt::IntersectClip);
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(pen);
  painter->drawLines(segments);
  painter->restore();
}
