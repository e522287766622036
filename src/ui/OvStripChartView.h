#pragma once
// The chart view of a strip chart: it turns mouse gestures into requests the strip chart
// carries out, in value coordinates of the chart's first series.
//
// - Left drag downwards: zoom the value axis to the dragged band (the time axis stays).
// - Left drag upwards: undo the last zoom.
// - Right drag: scroll the axes; the strip chart asks whether each move is allowed.
// - Double click: the owner clears its charts.

#include <QPoint>
#include <QPointF>

#include "ui/OvChartView.h"

class TOvStripChartView : public TOvChartView {
  Q_OBJECT
 public:
  explicit TOvStripChartView(QChart* chart, QWidget* parent = nullptr);

  // The value coordinates under a view position (of the first series' axes).
  QPointF ValueAt(const QPoint& viewPos) const override;

 signals:
  void ZoomDragged(double fromValue, double toValue);
  void UndoZoomDragged();
  void PanDragged(double dxValue, double dyValue);
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // The band spans the plot's width: only the value axis is zoomed.
  QRect GestureBand(const QPoint& origin, const QPoint& pos) const override;
  // Down zooms, up undoes: only the vertical distance counts.
  EDrag GestureDragKind(const QPoint& delta) const override;
  void GestureZoom(const QPoint& from, const QPoint& to) override;
  void GestureUndoZoom() override { emit UndoZoomDragged(); }
  void GesturePan(double dx, double dy) override { emit PanDragged(dx, dy); }
  void GestureDoubleClicked(Qt::MouseButton) override { emit DoubleClicked(); }
};
