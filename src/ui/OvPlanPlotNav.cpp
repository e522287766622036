// The plan plot's ways of finding the dots: Fit, zoom about the cursor with the wheel, and the
// arrows at the plot's edge for dots outside the view.

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/OvPlanPlot.h"

namespace {

constexpr double kWheelStepFactor = 0.8;  // one notch forward shows 80 % of the span
constexpr double kMinSpan = 0.5;          // metres across, zoomed in furthest
constexpr double kMaxSpan = 1.0e7;        // zoomed out furthest
constexpr double kArrowLength = 10.0;
constexpr double kArrowHalfWidth = 5.0;
constexpr double kEdgeInset = 3.0;  // the arrow's tip stays this far inside the plot's frame

}  // namespace

void TOvPlanPlot::SetSeriesMarker(int index, const QString& marker) {
  if (index < 0 || index >= SeriesCount()) return;
  if (marker.isEmpty())
    fMarkers.remove(index);
  else
    fMarkers.insert(index, marker);
  update();
}

QRectF TOvPlanPlot::FitView() const {
  bool any = false;
  double left = 0, right = 0, bottom = 0, top = 0;
  for (const auto& s : fSeries) {
    if (!s->Visible() || s->Kind() != EOvPlanPlotKind::Points) continue;
    for (int i = 0; i < s->Count(); ++i) {
      const QPointF p = s->Point(i);
      if (!std::isfinite(p.x()) || !std::isfinite(p.y())) continue;
      left = any ? std::min(left, p.x()) : p.x();
      right = any ? std::max(right, p.x()) : p.x();
      bottom = any ? std::min(bottom, p.y()) : p.y();
      top = any ? std::max(top, p.y()) : p.y();
      any = true;
    }
  }
  if (!any) return fRange;
  const QRectF box(QPointF(left, bottom), QPointF(right, top));
  const double side =
      std::max(std::max(box.width(), box.height()) * (1 + 2 * kFitMargin), kFitMinSpan);
  QRectF view(0, 0, side, side);
  view.moveCenter(box.center());
  return view;
}

void TOvPlanPlot::Fit() {
  fWheelZooming = false;
  fZoomUndo.push_back(fView);
  SetView(FitView());
}

void TOvPlanPlot::ZoomAbout(const QPointF& about, double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const double span = std::clamp(fView.height() * factor, kMinSpan, kMaxSpan);
  const double scale = span / fView.height();
  if (scale == 1.0) return;
  if (!fWheelZooming) {
    // One turn of the wheel, however many notches, is one step of the zoom history.
    fZoomUndo.push_back(fView);
    fWheelZooming = true;
  }
  const double left = about.x() - (about.x() - fView.left()) * scale;
  const double top = about.y() - (about.y() - fView.top()) * scale;
  SetView(QRectF(left, top, span, span));
}

void TOvPlanPlot::wheelEvent(QWheelEvent* event) {
  if (GestureWheel(event))
    event->accept();
  else
    event->ignore();
}

bool TOvPlanPlot::GestureWheelZoom(const QPointF& pos, double notches) {
  if (!PlotRect().contains(pos.toPoint())) return false;
  ZoomAbout(ToValue(pos), std::pow(kWheelStepFactor, notches));
  return true;
}

std::vector<TOvPlanPlot::TEdgeMark> TOvPlanPlot::EdgeMarks() const {
  std::vector<TEdgeMark> marks;
  const QRectF plot = QRectF(PlotRect()).adjusted(kEdgeInset, kEdgeInset, -kEdgeInset, -kEdgeInset);
  if (plot.width() <= 0 || plot.height() <= 0) return marks;
  const QPointF centre = plot.center();
  for (auto it = fMarkers.constBegin(); it != fMarkers.constEnd(); ++it) {
    const TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(it.key())];
    if (!s.Visible() || s.Count() == 0) continue;
    const QPointF value = s.Point(s.Count() - 1);
    if (fView.contains(value) || !std::isfinite(value.x()) || !std::isfinite(value.y())) continue;
    // From the plot's centre towards the dot, cut where the ray leaves the plot.
    const QPointF d = ToPixel(value) - centre;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0) || !std::isfinite(length)) continue;
    const QPointF unit = d / length;
    const double tx = unit.x() != 0 ? (plot.width() / 2) / std::abs(unit.x()) : 1e300;
    const double ty = unit.y() != 0 ? (plot.height() / 2) / std::abs(unit.y()) : 1e300;
    marks.push_back({centre + unit * std::min(tx, ty), unit, it.value(), s.Color()});
  }
  return marks;
}

void TOvPlanPlot::EdgeMarksDraw(QPainter& painter) const {
  const QFontMetricsF fm(font());
  std::vector<QRectF> texts;  // numbers drawn so far: a later one moves inwards past them
  for (const TEdgeMark& mark : EdgeMarks()) {
    const QPointF back = mark.Tip - mark.Direction * kArrowLength;
    const QPointF side(-mark.Direction.y() * kArrowHalfWidth, mark.Direction.x() * kArrowHalfWidth);
    QPainterPath arrow;
    arrow.moveTo(mark.Tip);
    arrow.lineTo(back + side);
    arrow.lineTo(back - side);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(mark.Color);
    painter.drawPath(arrow);
    // The number sits behind the arrow, towards the plot's inside.
    const QSizeF size(fm.horizontalAdvance(mark.Marker) + 4, fm.height());
    QRectF box(QPointF(0, 0), size);
    box.moveCenter(back - mark.Direction * (std::max(size.width(), size.height()) / 2 + 1));
    // Beside a number already there, along the edge.
    const QPointF along(-mark.Direction.y(), mark.Direction.x());
    for (int tries = 0; tries < 16; ++tries) {
      if (std::none_of(texts.begin(), texts.end(),
                       [&box](const QRectF& other) { return other.intersects(box); }))
        break;
      box.translate(along *
                    (std::abs(along.x()) * size.width() + std::abs(along.y()) * size.height()));
    }
    texts.push_back(box);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignCenter, mark.Marker);
  }
}
