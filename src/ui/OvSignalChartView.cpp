/*
 * Maps between view pixels and values of the chart's bottom and left value axes by linear
 * interpolation over the plot area. Each mouse event goes both to the gesture handling of
 * TOvChartView and to QChartView. The gestures come out as signals: a zoom drag becomes a
 * rectangle in axis values, undo and pan are passed on directly, and a left double-click becomes
 * DoubleClicked.
 */
#include "ui/OvSignalChartView.h"

#include <QChart>
#include <QMouseEvent>
#include <QValueAxis>

namespace {

// The chart's first axis of an orientation on a side.
QValueAxis* AxisOf(QChart* chart, Qt::Orientation orientation, Qt::Alignment side) {
  for (QAbstractAxis* axis : chart->axes(orientation)) {
    // qobject_cast yields null when the matching axis is not a value axis.
    if (axis->alignment() == side) return qobject_cast<QValueAxis*>(axis);
  }
  return nullptr;
}

}  // namespace

TOvSignalChartView::TOvSignalChartView(QChart* chart, QWidget* parent)
    : TOvChartView(chart, parent) {}

QPointF TOvSignalChartView::ValueAt(const QPoint& viewPos) const {
  QChart* c = chart();
  QValueAxis* ax = AxisOf(c, Qt::Horizontal, Qt::AlignBottom);
  QValueAxis* ay = AxisOf(c, Qt::Vertical, Qt::AlignLeft);
  const QRectF plot = c->plotArea();
  // Returns a default point rather than dividing by a plot area of zero size.
  if (!ax || !ay || plot.width() <= 0 || plot.height() <= 0) return QPointF();
  const QPointF p = c->mapFromScene(mapToScene(viewPos));
  // With an X range of 0 to 100 and a plot 200 pixels wide starting at x 50, x = 150 gives 50; Y
  // is measured up from the bottom edge.
  return QPointF(ax->min() + (p.x() - plot.left()) / plot.width() * (ax->max() - ax->min()),
                 ay->min() + (plot.bottom() - p.y()) / plot.height() * (ay->max() - ay->min()));
}

QPoint TOvSignalChartView::PositionOf(const QPointF& value) const {
  QChart* c = chart();
  QValueAxis* ax = AxisOf(c, Qt::Horizontal, Qt::AlignBottom);
  QValueAxis* ay = AxisOf(c, Qt::Vertical, Qt::AlignLeft);
  const QRectF plot = c->plotArea();
  // Axes with no span would divide by zero.
  if (!ax || !ay || ax->max() <= ax->min() || ay->max() <= ay->min()) return QPoint();
  const QPointF p(
      plot.left() + (value.x() - ax->min()) / (ax->max() - ax->min()) * plot.width(),
      plot.bottom() - (value.y() - ay->min()) / (ay->max() - ay->min()) * plot.height());
  // Chart coordinates go to the scene and then to the view.
  return mapFromScene(c->mapToScene(p));
}

void TOvSignalChartView::mousePressEvent(QMouseEvent* event) {
  GesturePress(event);
  // The press also reaches the series, so that a click on one is seen.
  QChartView::mousePressEvent(event);
  event->accept();
}

void TOvSignalChartView::mouseMoveEvent(QMouseEvent* event) {
  // QChartView gets the move only when no gesture consumed it.
  if (!GestureMove(event)) QChartView::mouseMoveEvent(event);
  event->accept();
}

void TOvSignalChartView::mouseReleaseEvent(QMouseEvent* event) {
  // QChartView sees the release first; the event is accepted only when a gesture ended with it.
  QChartView::mouseReleaseEvent(event);
  if (GestureRelease(event)) event->accept();
}

void TOvSignalChartView::GestureZoom(const QPoint& from, const QPoint& to) {
  emit ZoomDragged(QRectF(ValueAt(from), ValueAt(to)).normalized());
}

void TOvSignalChartView::GestureDoubleClicked(Qt::MouseButton button) {
  // Only left double-clicks are reported.
  if (button == Qt::LeftButton) emit DoubleClicked();
}
