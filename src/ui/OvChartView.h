#pragma once
// What the charts' views share: mouse gestures turned into the owner's requests (see
// TOvMouseGestures), a double click reported, the owner's drawing over the chart, and drawing
// through the raster engine without antialiasing (OpenGL is never enabled).

#include <QChartView>
#include <QPoint>
#include <QPointF>
#include <functional>

#include "ui/OvMouseGestures.h"

class TOvChartView : public QChartView, public TOvMouseGestures {
  Q_OBJECT
 public:
  explicit TOvChartView(QChart* chart, QWidget* parent = nullptr);

  // The values under a view position, as the view's chart reads them.
  virtual QPointF ValueAt(const QPoint& viewPos) const = 0;

  // Draws over the chart (in scene coordinates) whenever the view paints.
  std::function<void(QPainter*)> OnDrawForeground;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;
  QPointF GestureValueAt(const QPointF& pos) const override { return ValueAt(pos.toPoint()); }
};
