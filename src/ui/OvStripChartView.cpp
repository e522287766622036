/*
 * Sends mouse presses, moves and releases through the base view's gesture handling, and passes on
 * the events it does not take to the plain chart view. Zoom drags become a pair of values: each
 * view position is mapped through the scene and chart onto the first series' axes.
 */
#include "ui/OvStripChartView.h"

#include <QChart>
#include <QMouseEvent>

TOvStripChartView::TOvStripChartView(QChart* chart, QWidget* parent)
    : TOvChartView(chart, parent) {}

QPointF TOvStripChartView::ValueAt(const QPoint& viewPos) const {
  QChart* c = chart();
  // With no chart or no series there are no axes to map onto, so a null point is returned.
  if (!c || c->series().isEmpty()) return QPointF();
  return c->mapToValue(c->mapFromScene(mapToScene(viewPos)), c->series().first());
}

void TOvStripChartView::mousePressEvent(QMouseEvent* event) {
  if (!GesturePress(event)) {
    QChartView::mousePressEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton) GestureShowBand(GestureOrigin());
  event->accept();
}

void TOvStripChartView::mouseMoveEvent(QMouseEvent* event) {
  GestureMove(event);
  event->accept();
}

void TOvStripChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (!GestureRelease(event)) {
    QChartView::mouseReleaseEvent(event);
    return;
  }
  event->accept();
}

QRect TOvStripChartView::GestureBand(const QPoint& origin, const QPoint& pos) const {
  const QRectF plot = chart()->plotArea();
  // The band takes its x and width from the plot, whatever the mouse's x. Its height counts both
  // end rows, hence the +1.
  return QRect(QPoint(qRound(plot.left()), qMin(origin.y(), pos.y())),
               QSize(qRound(plot.width()), qAbs(pos.y() - origin.y()) + 1));
}

TOvMouseGestures::EDrag TOvStripChartView::GestureDragKind(const QPoint& delta) const {
  // A vertical drag shorter than kDragMinPixels in either direction does nothing.
  if (delta.y() >= kDragMinPixels) return EDrag::Zoom;
  if (delta.y() <= -kDragMinPixels) return EDrag::UndoZoom;
  return EDrag::None;
}

void TOvStripChartView::GestureZoom(const QPoint& from, const QPoint& to) {
  emit ZoomDragged(ValueAt(from).y(), ValueAt(to).y());
}
