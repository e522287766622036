#pragma once
// A strip chart: one or more line series over a common time axis that counts samples, with a
// legend of one check box per series, vertical zoom with undo, scrolling that the owner may
// refuse, and a double-click signal.
//
// The samples live in the chart's own histories (TOvStripChartHistory); what is drawn is a view
// of each thinned to two points per column of the plot (a column as wide as the line, two
// pixels), made only while the chart is on screen — a hidden chart catches up when it is
// shown. The chart draws the lines itself over the plot area, as line segments in the series'
// pens: a line series of the chart library would build an outline of every line for its
// mouse test on each change, which costs several times the drawing. The series stay empty and
// carry the names, pens and visibility. Axis ranges are set only when they change, so a
// refresh costs one line of at most one point per pixel per series, whatever the history
// length.

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "ui/OvStripChartHistory.h"

class QChart;
class QCheckBox;
class QLineSeries;
class QPainter;
class QValueAxis;
class TOvStripChartView;

struct TOvStripChartSeriesDef {
  QString Name;
  QColor Color;
};

struct TOvStripChartDef {
  QString Name;  // object name of the chart; its parts are named after it
  std::vector<TOvStripChartSeriesDef> Series;
  QString ValueTitle;
  QString ValueFormat;        // label format of the value axis
  double ValueMin = 0;        // the value axis' lower end
  double ValueMax = 1;        // its upper end, the start value when ValueAutoMax
  bool ValueAutoMax = false;  // the upper end follows the data (while not zoomed)
  bool ValueReverse = false;  // values grow downwards
  // The time axis runs from 1 to the history length of the last reset; otherwise it follows
  // the samples, from 0 to the last index.
  bool TimeFromOne = false;
};

class TOvStripChart : public QWidget {
  Q_OBJECT
 public:
  explicit TOvStripChart(const TOvStripChartDef& def, QWidget* parent = nullptr);
  ~TOvStripChart() override;

  // Undoes any zoom, then holds `history` zero samples in every series.
  void Reset(int history);
  // One sample: values[i] goes to series i (SeriesCount() values). Appended while the first
  // series has fewer than `limit` samples, otherwise every series shifts one place left.
  void Add(const float* values, int limit);
  // The same sample kept in the histories only: the view shows it at the next Refresh.
  void Append(const float* values, int limit);
  // Draws the current histories now if the chart is on screen, or when it is next shown.
  void Refresh();

  int SeriesCount() const { return static_cast<int>(fSeries.size()); }
  // Samples of the first series.
  int Count() const { return fHistory.empty() ? 0 : fHistory.front().Count(); }
  const TOvStripChartHistory& History(int series) const {
    return fHistory[static_cast<size_t>(series)];
  }

  QChart* Chart() const { return fChart; }
  TOvStripChartView* View() const { return fView; }
  // The series of the legend: name, pen and visibility (its points stay empty).
  QLineSeries* Series(int i) const { return fSeries[static_cast<size_t>(i)]; }
  // The points drawn for series i, in axis values.
  const QList<QPointF>& Points(int i) const { return fViews[static_cast<size_t>(i)]; }
  QCheckBox* LegendCheck(int i) const { return fChecks[static_cast<size_t>(i)]; }
  QValueAxis* ValueAxis() const { return fValueAxis; }
  QValueAxis* TimeAxis() const { return fTimeAxis; }
  // The view is waiting for the chart to be shown.
  bool Stale() const { return fStale; }

  // Zoom of the value axis, with a history of the ranges it replaced.
  void ZoomValue(double from, double to);
  bool UndoZoom();
  void UndoZoomAll();
  int ZoomDepth() const { return static_cast<int>(fZoomUndo.size()); }

  // Scrolls the axes by the given amounts (value units); each axis moves only when
  // OnAllowScroll, if set, accepts its new ends. True when something moved.
  bool Pan(double dxTime, double dyValue);
  std::function<bool(Qt::Orientation axis, double newMin, double newMax)> OnAllowScroll;

 signals:
  void DoubleClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The number of columns of the thinned view: the plot's width in line widths.
  int Columns() const;
  void SetAxisRange(QValueAxis* axis, double lo, double hi);
  // The time axis, and the automatic upper end of the value axis while not zoomed.
  void UpdateAxes();
  void PlotAreaChanged();
  // The plot area in scene coordinates.
  QRectF PlotRect() const;
  // Draws the visible series' views over the plot area (the view's foreground).
  void DrawLines(QPainter* painter);

  TOvStripChartDef fDef;
  QChart* fChart = nullptr;
  TOvStripChartView* fView = nullptr;
  QValueAxis* fValueAxis = nullptr;
  QValueAxis* fTimeAxis = nullptr;
  std::vector<QLineSeries*> fSeries;
  std::vector<QCheckBox*> fChecks;
  std::vector<TOvStripChartHistory> fHistory;
  std::vector<std::pair<double, double>> fZoomUndo;
  int fResetHistory = 0;  // history length at the last reset
  int fColumns = 0;       // columns of the last drawn view
  bool fStale = true;
  std::vector<QList<QPointF>> fViews;  // per series, what is drawn
  QList<QLineF> fSegments;             // reused by every drawing
};

// The automatic upper end of a value axis whose lower end is `lo` for data reaching `hi`: a
// round number at or above hi, so that the axis changes only now and then.
double OvStripChartAutoMax(double lo, double hi);
