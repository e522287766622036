/*
 * A chart view with rubber-band zoom off and no antialiasing. It routes double clicks to the
 * gesture handler and, after the chart's own foreground, draws the owner's optional callback.
 */
#include "ui/OvChartView.h"

#include <QMouseEvent>

TOvChartView::TOvChartView(QChart* chart, QWidget* parent)
    : QChartView(chart, parent), TOvMouseGestures(this) {
  setRubberBand(QChartView::NoRubberBand);
  setRenderHint(QPainter::Antialiasing, false);
}

void TOvChartView::mouseDoubleClickEvent(QMouseEvent* event) {
  GestureDoubleClick(event);
  event->accept();
}

void TOvChartView::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  if (OnDrawForeground) OnDrawForeground(painter);
}
