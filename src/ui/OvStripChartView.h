#pragma once
// The chart view of a strip chart: it turns mouse gestures into requests the strip chart
// carries out, in value coordinates of the chart's first series.
//
// - Left drag downwards: zoom the value axis to the dragged band (the time axis stays).
// - Left drag upwards: undo the last zoom.
// - Right drag: scroll the axes; the strip chart asks whether each move is allowed.
// - Double click: the owner clears its charts.
// Drawing always goes through the raster engine (OpenGL is never enabled).

#include <QChartView>
#include <QPoint>
#include <QPointF>

class QRubberBand;

class TOvStripChartView : public QChartView {
  Q_OBJECT
 public:
  explicit TOvStripChartView(QChart* chart, QWidget* parent = nullptr);

  // A drag shorter than this many pixels neither zooms nor undoes.
  static constexpr int kDragMinPixels = 4;

  // The value coordinates under a view position (of the first series' axes).
  QPointF ValueAt(const QPoint& viewPos) const;

 signals:
  void ZoomDragged(double fromValue, double toValue);
  void UndoZoomDragged();
  void PanDragged(double dxValue, double dyValue);
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QRubberBand* fBand = nullptr;
  Qt::MouseButton fButton = Qt::NoButton;
  QPoint fOrigin;
  QPoint fLast;
};
