#include "ui/OvSignalChartView.h"

#include <QChart>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>

namespace {

// The chart's first axis of an orientation on a side.
QValueAxis* AxisOf(QChart* chart, Qt::Orientation orientation, Qt::Alignment side) {
  for (QAbstractAxis* axis : chart->axes(orientation)) {
    if (axis->alignment() == side) return qobject_cast<QValueAxis*>(axis);
  }
  return nullptr;
}

}  // namespace

TOvSignalChartView::TOvSignalChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::NoRubberBand);
  setRenderHint(QPainter::Antialiasing, false);
  fBand = new QRubberBand(QRubberBand::Rectangle, this);
}

QPointF TOvSignalChartView::ValueAt(const QPoint& viewPos) const {
  QChart* c = chart();
  QValueAxis* ax = AxisOf(c, Qt::Horizontal, Qt::AlignBottom);
  QValueAxis* ay = AxisOf(c, Qt::Vertical, Qt::AlignLeft);
  const QRectF plot = c->plotArea();
  if (!ax || !ay || plot.width() <= 0 || plot.height() <= 0) return QPointF();
  const QPointF p = c->mapFromScene(mapToScene(viewPos));
  return QPointF(ax->min() + (p.x() - plot.left()) / plot.width() * (ax->max() - ax->min()),
                 ay->min() + (plot.bottom() - p.y()) / plot.height() * (ay->max() - ay->min()));
}

QPoint TOvSignalChartView::PositionOf(const QPointF& value) const {
  QChart* c = chart();
  QValueAxis* ax = AxisOf(c, Qt::Horizontal, Qt::AlignBottom);
  QValueAxis* ay = AxisOf(c, Qt::Vertical, Qt::AlignLeft);
  const QRectF plot = c->plotArea();
  if (!ax || !ay || ax->max() <= ax->min() || ay->max() <= ay->min()) return QPoint();
  const QPointF p(
      plot.left() + (value.x() - ax->min()) / (ax->max() - ax->min()) * plot.width(),
      plot.bottom() - (value.y() - ay->min()) / (ay->max() - ay->min()) * plot.height());
  return mapFromScene(c->mapToScene(p));
}

void TOvSignalChartView::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  if (button == Qt::LeftButton || button == Qt::RightButton) {
    fButton = button;
    fOrigin = fLast = event->position().toPoint();
  }
  // The press also reaches the series, so that a click on one is seen.
  QChartView::mousePressEvent(event);
  event->accept();
}

void TOvSignalChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (fButton == Qt::LeftButton) {
    fBand->setGeometry(QRect(fOrigin, pos).normalized());
    fBand->show();
  } else if (fButton == Qt::RightButton) {
    const QPointF from = ValueAt(fLast), to = ValueAt(pos);
    fLast = pos;
    emit PanDragged(from.x() - to.x(), from.y() - to.y());
  } else {
    QChartView::mouseMoveEvent(event);
  }
  event->accept();
}

void TOvSignalChartView::mouseReleaseEvent(QMouseEvent* event) {
  QChartView::mouseReleaseEvent(event);
  if (event->button() != fButton) return;
  const QPoint pos = event->position().toPoint();
  if (fButton == Qt::LeftButton) {
    fBand->hide();
    const QPoint d = pos - fOrigin;
    if (d.manhattanLength() >= kDragMinPixels) {
      if (d.x() > 0 && d.y() > 0) {
        emit ZoomDragged(QRectF(ValueAt(fOrigin), ValueAt(pos)).normalized());
      } else {
        emit UndoZoomDragged();
      }
    }
  }
  fButton = Qt::NoButton;
  event->accept();
}

void TOvSignalChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  fBand->hide();
  fButton = Qt::NoButton;
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
  event->accept();
}
