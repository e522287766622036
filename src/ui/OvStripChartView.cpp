#include "ui/OvStripChartView.h"

#include <QChart>
#include <QMouseEvent>
#include <QRubberBand>

TOvStripChartView::TOvStripChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
  setRubberBand(QChartView::NoRubberBand);
  setRenderHint(QPainter::Antialiasing, false);
  fBand = new QRubberBand(QRubberBand::Rectangle, this);
}

QPointF TOvStripChartView::ValueAt(const QPoint& viewPos) const {
  QChart* c = chart();
  if (!c || c->series().isEmpty()) return QPointF();
  return c->mapToValue(c->mapFromScene(mapToScene(viewPos)), c->series().first());
}

void TOvStripChartView::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton) {
    QChartView::mousePressEvent(event);
    return;
  }
  fButton = button;
  fOrigin = fLast = event->position().toPoint();
  if (button == Qt::LeftButton) {
    const QRectF plot = chart()->plotArea();
    fBand->setGeometry(
        QRect(QPoint(qRound(plot.left()), fOrigin.y()), QSize(qRound(plot.width()), 1)));
    fBand->show();
  }
  event->accept();
}

void TOvStripChartView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (fButton == Qt::LeftButton) {
    // The band spans the plot's width: only the value axis is zoomed.
    const QRectF plot = chart()->plotArea();
    fBand->setGeometry(QRect(QPoint(qRound(plot.left()), qMin(fOrigin.y(), pos.y())),
                             QSize(qRound(plot.width()), qAbs(pos.y() - fOrigin.y()) + 1)));
  } else if (fButton == Qt::RightButton) {
    const QPointF from = ValueAt(fLast), to = ValueAt(pos);
    fLast = pos;
    emit PanDragged(from.x() - to.x(), from.y() - to.y());
  }
  event->accept();
}

void TOvStripChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != fButton) {
    QChartView::mouseReleaseEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (fButton == Qt::LeftButton) {
    fBand->hide();
    const int dy = pos.y() - fOrigin.y();
    if (dy >= kDragMinPixels)
      emit ZoomDragged(ValueAt(fOrigin).y(), ValueAt(pos).y());
    else if (dy <= -kDragMinPixels)
      emit UndoZoomDragged();
  }
  fButton = Qt::NoButton;
  event->accept();
}

void TOvStripChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  fBand->hide();
  fButton = Qt::NoButton;
  emit DoubleClicked();
  event->accept();
}
