#pragma once
// The chart view of a signal chart: it turns mouse gestures into requests, in values of the
// chart's bottom and left axes, that the signal chart carries out.
//
// - Left drag down and to the right: zoom to the dragged rectangle.
// - Left drag up or to the left: undo the last zoom.
// - Right drag: scroll the axes (the owner may refuse each move).
// - Double click: reported to the owner.
// A left click without a drag reaches the chart's series (a series may toggle its markers).
// Drawing always goes through the raster engine (OpenGL is never enabled).

#include <QChartView>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <functional>

#include "ui/OvMouseGestures.h"

class TOvSignalChartView : public QChartView, public TOvMouseGestures {
  Q_OBJECT
 public:
  explicit TOvSignalChartView(QChart* chart, QWidget* parent = nullptr);

  // The values of the bottom and left axes under a view position.
  QPointF ValueAt(const QPoint& viewPos) const;
  // The view position of a pair of values of the bottom and left axes.
  QPoint PositionOf(const QPointF& value) const;

  // Draws over the chart (in scene coordinates) whenever the view paints.
  std::function<void(QPainter*)> OnDrawForeground;

 signals:
  void ZoomDragged(const QRectF& values);
  void UndoZoomDragged();
  void PanDragged(double dx, double dy);
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

  QPointF GestureValueAt(const QPointF& pos) const override { return ValueAt(pos.toPoint()); }
  void GestureZoom(const QPoint& from, const QPoint& to) override;
  void GestureUndoZoom() override { emit UndoZoomDragged(); }
  void GesturePan(double dx, double dy) override { emit PanDragged(dx, dy); }
  void GestureDoubleClicked(Qt::MouseButton button) override;
};
