#pragma once
// The chart view of a signal chart: it turns mouse gestures into requests, in values of the
// chart's bottom and left axes, that the signal chart carries out.
//
// - Left drag down and to the right: zoom to the dragged rectangle.
// - Left drag up or to the left: undo the last zoom.
// - Right drag: scroll the axes (the owner may refuse each move).
// - Double click: reported to the owner.
// A left click without a drag reaches the chart's series (a series may toggle its markers).

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include "ui/OvChartView.h"

class TOvSignalChartView : public TOvChartView {
  Q_OBJECT
 public:
  explicit TOvSignalChartView(QChart* chart, QWidget* parent = nullptr);

  // The values of the bottom and left axes under a view position.
  QPointF ValueAt(const QPoint& viewPos) const override;
  // The view position of a pair of values of the bottom and left axes.
  QPoint PositionOf(const QPointF& value) const;

 signals:
  void ZoomDragged(const QRectF& values);
  void UndoZoomDragged();
  void PanDragged(double dx, double dy);
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  void GestureZoom(const QPoint& from, const QPoint& to) override;
  void GestureUndoZoom() override { emit UndoZoomDragged(); }
  void GesturePan(double dx, double dy) override { emit PanDragged(dx, dy); }
  void GestureDoubleClicked(Qt::MouseButton button) override;
};
