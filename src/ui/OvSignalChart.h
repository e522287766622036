#pragma once
// A signal chart: line and marker series over a bottom axis and a left value axis (and
// optionally a right one), with zoom to a dragged rectangle and an undo history, scrolling
// that the owner may refuse, a double-click signal and, optionally, a row of check boxes that
// show or hide each series (the legend).
//
// The owner fills the series and keeps the axes as it likes; the chart changes an axis only
// when its ends really change (every change re-strokes the series) and reports every zoom,
// undo or scroll with ViewChanged, so that the owner can redraw what the new view shows.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractSeries;
class QChart;
class QCheckBox;
class QHBoxLayout;
class QLineSeries;
class QPainter;
class QScatterSeries;
class QValueAxis;
class TOvSignalChartView;

class TOvSignalChart : public QWidget {
  Q_OBJECT
 public:
  // `name` is the chart's objectName; its parts are named after it.
  TOvSignalChart(const QString& name, bool legendChecks, QWidget* parent = nullptr);
  ~TOvSignalChart() override;

  QChart* Chart() const { return fChart; }
  TOvSignalChartView* View() const { return fView; }
  QValueAxis* AxisX() const { return fAxisX; }
  QValueAxis* AxisY() const { return fAxisY; }
  // A second value axis on the right (made on first use).
  QValueAxis* AxisRight();

  // A solid line; on the left axis unless another is given.
  QLineSeries* AddLine(const QString& name, const QColor& color, int width,
                       QValueAxis* axisY = nullptr);
  // A solid line that the chart draws itself over the plot area (see OvChartLines.h): its
  // points are given with SetDrawnPoints; the series stays empty.
  QLineSeries* AddDrawnLine(const QString& name, const QColor& color, int width,
                            QValueAxis* axisY = nullptr);
  // The points of a drawn line, in axis values; the plot is repainted when they change.
  void SetDrawnPoints(const QLineSeries* series, const QList<QPointF>& points);
  // The points of a drawn line (none for any other series).
  const QList<QPointF>& DrawnPoints(const QLineSeries* series) const;
  // Points drawn as diagonal crosses of `size` pixels in `color`.
  QScatterSeries* AddCross(const QString& name, const QColor& color, int size);
  // The legend check box of a series (none without a legend).
  QCheckBox* LegendCheck(const QAbstractSeries* series) const;

  // Sets an axis' ends when they differ from its current ones.
  static void SetAxisRange(QValueAxis* axis, double lo, double hi);
  // Ticks at round values, at most `maxTicks` intervals and at least `minStep` apart,
  // following every change of the axis' range.
  static void SetRoundTicks(QValueAxis* axis, int maxTicks, double minStep = 0.0);

  // Zoom of the bottom and left axes, with a history of the views it replaced.
  bool Zoomed() const { return !fZoomUndo.empty(); }
  int ZoomDepth() const { return static_cast<int>(fZoomUndo.size()); }
  void ZoomTo(const QRectF& values);
  bool UndoZoom();
  // Back to the view before the first zoom.
  void UndoZoomAll();
  // Forgets the history and leaves the axes as they are.
  void ZoomClear() { fZoomUndo.clear(); }
  // Scrolls the bottom and left axes by value amounts; each moves only when OnAllowScroll, if
  // set, accepts its new ends. True when something moved.
  bool Pan(double dx, double dy);
  std::function<bool(Qt::Orientation axis, double newMin, double newMax)> OnAllowScroll;

  // The number of pixel columns of the plot area (a guess before the first layout).
  int Columns() const;

 signals:
  // A zoom, undo or scroll changed the view.
  void ViewChanged();
  void DoubleClicked();

 private:
  struct TView {
    double XMin, XMax, YMin, YMax;
  };
  TView CurrentView() const;
  void SetView(const TView& view);
  void AddLegendCheck(QAbstractSeries* series, const QColor& color);
  // The plot area in scene coordinates.
  QRectF PlotRect() const;
  void DrawLines(QPainter* painter);

  struct TDrawnLine {
    const QLineSeries* Series;
    QValueAxis* AxisY;
    QList<QPointF> Points;
  };

  QChart* fChart = nullptr;
  TOvSignalChartView* fView = nullptr;
  QValueAxis* fAxisX = nullptr;
  QValueAxis* fAxisY = nullptr;
  QValueAxis* fAxisRight = nullptr;
  QHBoxLayout* fLegend = nullptr;
  std::vector<std::pair<const QAbstractSeries*, QCheckBox*>> fChecks;
  std::vector<TView> fZoomUndo;
  std::vector<TDrawnLine> fDrawn;
  QList<QLineF> fSegments;  // reused by every drawing
};
