#pragma once
// A square plan-view plot drawn with QPainter: easting across, northing up, the same number of
// metres per pixel on both axes whatever the widget's size or zoom.
//
// It draws line series (tracks) and point series (dots with labels), each shown or hidden on
// its own, over axes with titles and labels at round values. The plot area is the largest
// square that fits in the widget less its margins and the axes' labels, centred. Zoom:
// dragging the left button down and to the right zooms to the dragged rectangle (the
// horizontal range then takes the vertical span, so the scale stays equal); dragging up or to
// the left undoes the last zoom; dragging the right button scrolls the view (the scale stays).
// A double click is reported to the owner. Fit shows every dot with a margin at equal scale; the
// mouse wheel zooms about the point under the cursor; a dot outside the view is shown by a
// small arrow at the plot's edge pointing towards it, with its series' marker text.
//
// Many points are cheap here (a chart library's scatter series would take tens of
// milliseconds for thousands of points): a paint transforms each point once and strokes each
// track as one run of segments. A change repaints only the pixels it touches (a new dot and
// where the old one was, a track's new segment and the one it dropped): the window keeps the
// rest, and a paint draws only what crosses the region it repaints.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/OvMouseGestures.h"
#include "ui/OvPlanPlotSeries.h"

class QPainter;

class TOvPlanPlot : public QWidget, public TOvMouseGestures {
  Q_OBJECT
 public:
  // Space kept free around the plot, in pixels.
  static constexpr int kMarginLeft = 6;
  static constexpr int kMarginTop = 6;
  static constexpr int kMarginRight = 12;
  static constexpr int kMarginBottom = 6;

  explicit TOvPlanPlot(QWidget* parent = nullptr);
  ~TOvPlanPlot() override;

  // Series, in drawing order (later ones on top). Returns the new series' index.
  int AddSeries(EOvPlanPlotKind kind, const QString& title, const QColor& color, int capacity);
  int SeriesCount() const { return static_cast<int>(fSeries.size()); }
  const TOvPlanPlotSeries& Series(int index) const { return *fSeries[static_cast<size_t>(index)]; }
  // Changes that repaint; an index out of range is ignored.
  void SeriesAdd(int index, const QPointF& point, const QString& label = QString());
  void SeriesClear(int index);
  void SetSeriesVisible(int index, bool value);
  void SetSeriesLineWidth(int index, int value);
  void SetSeriesPointSize(int index, int value);
  // The short text by the edge arrow of a dot series whose dot is outside the view (a beacon's
  // number); a series without one gets no arrow.
  void SetSeriesMarker(int index, const QString& marker);

  void SetAxisTitles(const QString& xTitle, const QString& yTitle);
  const QString& XTitle() const { return fXTitle; }
  const QString& YTitle() const { return fYTitle; }

  // The fixed ranges (the view when not zoomed); clears the zoom history.
  void SetRange(double xMin, double xMax, double yMin, double yMax);
  // The ranges on show: x from left() to right(), y from top() (the minimum) to bottom().
  const QRectF& View() const { return fView; }

  // Zooms to a rectangle of values (any corner order); the horizontal range keeps its
  // minimum and takes the vertical span. An empty rectangle is ignored.
  void ZoomTo(const QRectF& values);
  bool Zoomed() const { return !fZoomUndo.empty(); }
  int ZoomDepth() const { return static_cast<int>(fZoomUndo.size()); }
  // Back to the view before the last zoom; false when not zoomed.
  bool UndoZoom();
  // Back to the fixed ranges.
  void UndoZoomAll();
  // Moves the view by value amounts (the zoom history stays).
  void Pan(double dx, double dy);
  // Shows every dot of the visible dot series, with a margin, at equal scale (a zoom that
  // Undo takes back). With no dot, the fixed ranges.
  void Fit();
  // The view Fit chooses: the square around the dots' bounding box grown by kFitMargin of its
  // side on every side, at least kFitMinSpan metres across.
  QRectF FitView() const;
  static constexpr double kFitMargin = 0.1;
  static constexpr double kFitMinSpan = 10.0;
  // Scales the view by `factor` (below 1 zooms in) keeping the value `about` where it is.
  void ZoomAbout(const QPointF& about, double factor);
  // The arrows for dots outside the view: where each points from (on the plot's edge, widget
  // pixels), the direction towards its dot, and the series' marker and colour.
  struct TEdgeMark {
    QPointF Tip;
    QPointF Direction;  // unit vector in widget pixels
    QString Marker;
    QColor Color;
  };
  std::vector<TEdgeMark> EdgeMarks() const;

  // The square plot area, in widget pixels.
  QRect PlotRect() const;
  // Where the label of point `i` of a series is drawn, in widget pixels (empty without one).
  QRectF LabelBox(int index, int i) const;
  // Value to widget position and back, for the current view and size.
  QPointF ToPixel(const QPointF& value) const;
  QPointF ToValue(const QPointF& pixel) const;

 signals:
  void DoubleClicked();
  // The mouse moved over the plot area: the values (metres east and north) under it.
  void CursorMoved(const QPointF& value);
  // The mouse left the plot area.
  void CursorLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

  QPointF GestureValueAt(const QPointF& pos) const override { return ToValue(pos); }
  void GestureZoom(const QPoint& from, const QPoint& to) override;
  void GestureUndoZoom() override { UndoZoom(); }
  void GesturePan(double dx, double dy) override { Pan(dx, dy); }
  void GestureDoubleClicked(Qt::MouseButton button) override;
  bool GestureWheelZoom(const QPointF& pos, double notches) override;

 private:
  // Where things go for a size, font and view: the plot area and the axes' ticks.
  struct TLayout {
    QRectF Plot;
    double Step = 1;
    std::vector<double> XTicks;
    std::vector<double> YTicks;
    int YLabelWidth = 0;  // the widest tick label of the vertical axis
  };
  // The layout for the current size, font and view (worked out again when one changed).
  const TLayout& Layout() const;
  void SetView(const QRectF& view);
  // A value's widget position for a layout, pulled in from far outside.
  QPointF Pixel(const TLayout& layout, const QPointF& value) const;
  // The pixels that drawing covers, with a margin: a track's segment from a to b (or its only
  // point), a dot with its label, a whole series.
  void AddSegment(QRegion& region, const TOvPlanPlotSeries& s, const QPointF& a,
                  const QPointF& b) const;
  QRectF DotRect(const TOvPlanPlotSeries& s, int i) const;
  QRectF SeriesRect(const TOvPlanPlotSeries& s) const;
  // A label's box with its baseline's start at the origin.
  QRectF LabelRect(const QString& label) const;
  // Where a dot's label starts (its baseline's left end), for a dot at pixel `c`.
  QPointF LabelAt(const QPointF& c, int pointSize, const QString& label) const;
  // Repaints a part of the widget (nothing while it is hidden: showing it paints it all).
  void UpdateRect(const QRectF& pixels);
  // Draws the tracks that reach `areas` (widget pixels inside the plot) onto the track layer,
  // which is cleared there first.
  void TracksDraw(const TLayout& layout, const std::vector<QRectF>& areas);
  void EdgeMarksDraw(QPainter& painter) const;

  std::vector<std::unique_ptr<TOvPlanPlotSeries>> fSeries;
  QString fXTitle;
  QString fYTitle;
  QRectF fRange{-100, -100, 200, 200};
  QRectF fView{-100, -100, 200, 200};
  std::vector<QRectF> fZoomUndo;
  bool fWheelZooming = false;  // the wheel's zoom has one entry in the zoom history
  QHash<int, QString> fMarkers;
  bool fCursorInside = false;
  mutable TLayout fLayout;
  mutable bool fLayoutValid = false;
  mutable QSize fLayoutSize;
  mutable QRectF fLayoutView;
  mutable QFont fLayoutFont;
  mutable QHash<QString, QRectF> fLabelRects;
  mutable QFont fLabelFont;
  // The tracks of the latest paints, transparent elsewhere, the widget's size.
  QImage fTrackLayer;
  // Reused by every paint.
  std::vector<QRectF> fAreas;
  std::vector<QRectF> fReach;
  std::vector<QPointF> fPixels;
  std::vector<QLineF> fLines;
};
