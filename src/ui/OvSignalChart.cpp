/*
 * Builds a QChart with a bottom and a left value axis, wraps it in a TOvSignalChartView and routes
 * the view's drag and double-click signals to zoom, undo, pan and DoubleClicked; when asked, a row
 * of legend check boxes sits above it. Series from AddLine and AddCross are drawn by the chart
 * itself, while drawn lines keep their points in fDrawn and are painted by DrawLines through the
 * view's foreground hook. Zoom, undo and pan all go through SetView, which changes each axis only
 * when its ends differ and then emits ViewChanged. Round-tick settings are stored as properties on
 * the axis, so the static functions and the range handler need no chart instance.
 */
#include "ui/OvSignalChart.h"

#include <QChart>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QVariant>
#include <algorithm>

#include "ui/OvChartLines.h"
#include "ui/OvChartSize.h"
#include "ui/OvPlanPlotTicks.h"
#include "ui/OvSignalChartView.h"

namespace {

// Columns falls back to this while the plot area still has no width.
constexpr int kDefaultColumns = 600;  // before the plot has been laid out

// A diagonal cross of `size` pixels, the marker of a point series.
QImage CrossImage(const QColor& color, int size) {
  // The image is premultiplied ARGB filled with transparency, so only the two strokes cover the
  // plot.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(color, 2));
  // The strokes run one pixel in from each edge so the 2-pixel pen stays inside the image; for
  // size 8 they go from (1,1) to (7,7) and from (1,7) to (7,1).
  p.drawLine(QPointF(1, 1), QPointF(size - 1, size - 1));
  p.drawLine(QPointF(1, size - 1), QPointF(size - 1, 1));
  return image;
}

}  // namespace

// fLegend stays null when legendChecks is false, and AddLegendCheck relies on that to add no check
// boxes.
TOvSignalChart::TOvSignalChart(const QString& name, bool legendChecks, QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  fChart = new QChart();
  fChart->setAnimationOptions(QChart::NoAnimation);
  fChart->legend()->hide();
  fChart->setMargins(QMargins(2, 2, 2, 2));
  fChart->setBackgroundRoundness(0);
  fAxisX = new QValueAxis(fChart);
  fAxisX->setObjectName(name + QStringLiteral("AxisX"));
  fAxisX->setLabelFormat(QStringLiteral("%.0f"));
  fAxisY = new QValueAxis(fChart);
  fAxisY->setObjectName(name + QStringLiteral("AxisY"));
  fChart->addAxis(fAxisX, Qt::AlignBottom);
  fChart->addAxis(fAxisY, Qt::AlignLeft);

  fView = new TOvSignalChartView(fChart, this);
  fView->setObjectName(name + QStringLiteral("View"));
  fView->setMinimumSize(OvChartMinimumSize(fView->fontMetrics()));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  if (legendChecks) {
    fLegend = new QHBoxLayout();
    fLegend->setContentsMargins(4, 0, 4, 0);
    // The stretch goes in first and each check box is inserted before it, so the boxes line up
    // from the left and the stretch stays last.
    fLegend->addStretch(1);
    layout->addLayout(fLegend);
  }
  layout->addWidget(fView, 1);

  connect(fView, &TOvSignalChartView::ZoomDragged, this, &TOvSignalChart::ZoomTo);
  connect(fView, &TOvSignalChartView::UndoZoomDragged, this, [this] { UndoZoom(); });
  connect(fView, &TOvSignalChartView::PanDragged, this,
          [this](double dx, double dy) { Pan(dx, dy); });
  connect(fView, &TOvSignalChartView::DoubleClicked, this, &TOvSignalChart::DoubleClicked);
  // The view calls this hook while painting its foreground, which is where drawn lines are painted
  // over the series.
  fView->OnDrawForeground = [this](QPainter* painter) { DrawLines(painter); };
}

TOvSignalChart::~TOvSignalChart() = default;

// Made on first call and reused afterwards; it is named after the chart, like the other axes.
QValueAxis* TOvSignalChart::AxisRight() {
  if (fAxisRight == nullptr) {
    fAxisRight = new QValueAxis(fChart);
    fAxisRight->setObjectName(objectName() + QStringLiteral("AxisRight"));
    fChart->addAxis(fAxisRight, Qt::AlignRight);
  }
  return fAxisRight;
}

QLineSeries* TOvSignalChart::AddLine(const QString& name, const QColor& color, int width,
                                     QValueAxis* axisY) {
  auto* series = new QLineSeries(fChart);
  series->setName(name);
  QPen pen(color);
  pen.setWidth(width);
  series->setPen(pen);
  series->setColor(color);
  fChart->addSeries(series);
  series->attachAxis(fAxisX);
  // A null axisY means the left axis, so the series always has both a horizontal and a vertical
  // axis.
  series->attachAxis(axisY ? axisY : fAxisY);
  AddLegendCheck(series, color);
  return series;
}

QLineSeries* TOvSignalChart::AddDrawnLine(const QString& name, const QColor& color, int width,
                                          QValueAxis* axisY) {
  QLineSeries* series = AddLine(name, color, width, axisY);
  // The entry records the same resolved axis as the series, so DrawLines maps the points with the
  // axis the series is attached to; the points start empty.
  fDrawn.push_back({series, axisY ? axisY : fAxisY, {}});
  // Drawn lines are skipped by DrawLines while their series is hidden, so a change of visibility
  // needs this repaint to show or remove them.
  connect(series, &QLineSeries::visibleChanged, this, [this] { fChart->update(); });
  return series;
}

void TOvSignalChart::SetDrawnPoints(const QLineSeries* series, const QList<QPointF>& points) {
  for (TDrawnLine& line : fDrawn) {
    // An equal point list causes no repaint, and a series not added with AddDrawnLine matches no
    // entry and is ignored.
    if (line.Series != series || line.Points == points) continue;
    line.Points = points;
    // Only the plot area is invalidated; before the chart is in a scene the points are only
    // stored.
    if (QGraphicsScene* scene = fChart->scene()) scene->update(PlotRect());
  }
}

const QList<QPointF>& TOvSignalChart::DrawnPoints(const QLineSeries* series) const {
  // A static empty list lets a reference be returned for a series that has no drawn line.
  static const QList<QPointF> kNone;
  for (const TDrawnLine& line : fDrawn) {
    if (line.Series == series) return line.Points;
  }
  return kNone;
}

QRectF TOvSignalChart::PlotRect() const {
  // plotArea is in chart coordinates; mapping it to the scene matches both the foreground painter
  // and scene->update.
  return fChart->mapRectToScene(fChart->plotArea());
}

void TOvSignalChart::DrawLines(QPainter* painter) {
  const QRectF plot = PlotRect();
  for (const TDrawnLine& line : fDrawn) {
    // The series' pen, set by AddLine, gives the colour and width; fSegments is passed as a reused
    // buffer.
    if (line.Series->isVisible())
      OvDrawChartLine(painter, plot, *fAxisX, *line.AxisY, line.Points, line.Series->pen(),
                      fSegments);
  }
}

QScatterSeries* TOvSignalChart::AddCross(const QString& name, const QColor& color, int size) {
  auto* series = new QScatterSeries(fChart);
  series->setName(name);
  series->setMarkerSize(size);
  // The cross image is as large as the marker, so it replaces the default marker shape pixel for
  // pixel; crosses always use the left axis.
  series->setLightMarker(CrossImage(color, size));
  series->setColor(color);
  series->setBorderColor(color);
  fChart->addSeries(series);
  series->attachAxis(fAxisX);
  series->attachAxis(fAxisY);
  AddLegendCheck(series, color);
  return series;
}

void TOvSignalChart::AddLegendCheck(QAbstractSeries* series, const QColor& color) {
  // Without a legend nothing is recorded, so LegendCheck returns null for every series.
  if (fLegend == nullptr) return;
  auto* check = new QCheckBox(series->name(), this);
  check->setObjectName(objectName() + series->name() + QStringLiteral("Chk"));
  check->setChecked(series->isVisible());
  check->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(color.name()));
  connect(check, &QCheckBox::toggled, series, &QAbstractSeries::setVisible);
  // The two connections keep the check box and the visibility in step both ways: setChecked with
  // an unchanged state emits no toggled, so they do not feed each other without end.
  connect(series, &QAbstractSeries::visibleChanged, check,
          [check, series] { check->setChecked(series->isVisible()); });
  fLegend->insertWidget(fLegend->count() - 1, check);
  // LegendCheck searches this list in order.
  fChecks.emplace_back(series, check);
}

QCheckBox* TOvSignalChart::LegendCheck(const QAbstractSeries* series) const {
  for (const auto& entry : fChecks) {
    if (entry.first == series) return entry.second;
  }
  return nullptr;
}

namespace {

// The round ticks an axis was given, kept on the axis.
const char* const kMaxTicksProperty = "ovRoundTicksMax";
// Stored on the axis, so RoundStep can read them from the axis alone.
const char* const kMinStepProperty = "ovRoundTicksMinStep";

// The round tick step of an axis for a range; 0 for an axis without round ticks.
double RoundStep(const QValueAxis* axis, double lo, double hi) {
  const QVariant maxTicks = axis->property(kMaxTicksProperty);
  // An axis that SetRoundTicks never touched has no such property and gets step 0.
  if (!maxTicks.isValid()) return 0.0;
  // The larger of the minimum step and the round step wins; with minStep 1 and a span of 0.5, the
  // step is at least 1.
  return std::max(axis->property(kMinStepProperty).toDouble(),
                  OvPlotTickStep(hi - lo, maxTicks.toInt()));
}

}  // namespace

void TOvSignalChart::SetAxisRange(QValueAxis* axis, double lo, double hi) {
  // The comparison is exact; equal ends skip both the step and the range, and the new layout they
  // would cause.
  if (axis->min() == lo && axis->max() == hi) return;
  // The chart lays the axis out as soon as its range changes, before the new step is set: a
  // range that grows a thousandfold would first be laid out with a thousand times the ticks
  // (seconds of work). A coarser step goes in first; a finer one follows the range.
  const double step = RoundStep(axis, lo, hi);
  // Only a coarser step is set before the range; a finer one is set by the rangeChanged handler
  // from SetRoundTicks once the range is in. An axis without round ticks yields step 0, so only
  // its range changes.
  if (step > axis->tickInterval()) axis->setTickInterval(step);
  axis->setRange(lo, hi);
}

void TOvSignalChart::SetRoundTicks(QValueAxis* axis, int maxTicks, double minStep) {
  axis->setProperty(kMaxTicksProperty, maxTicks);
  axis->setProperty(kMinStepProperty, minStep);
  auto apply = [axis] {
    const double step = RoundStep(axis, axis->min(), axis->max());
    if (axis->tickInterval() != step) axis->setTickInterval(step);
  };
  // Dynamic ticks anchored at 0 put every tick on a multiple of the step.
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  // The axis is the context of the connection, so the handler lasts exactly as long as the axis.
  QObject::connect(axis, &QValueAxis::rangeChanged, axis, apply);
  // Applied once at once, so the current range gets its step without waiting for a range change.
  apply();
}

TOvSignalChart::TView TOvSignalChart::CurrentView() const {
  // Only the bottom and left axes make up a view; the right axis takes no part in zoom, undo or
  // pan.
  return {fAxisX->min(), fAxisX->max(), fAxisY->min(), fAxisY->max()};
}

void TOvSignalChart::SetView(const TView& view) {
  SetAxisRange(fAxisX, view.XMin, view.XMax);
  SetAxisRange(fAxisY, view.YMin, view.YMax);
  // Emitted even when neither axis needed to change.
  emit ViewChanged();
}

void TOvSignalChart::ZoomTo(const QRectF& values) {
  // In value coordinates, top is the smaller Y value, so it becomes YMin and bottom becomes YMax.
  const QRectF r = values.normalized();
  // The negated comparisons also reject NaN; a flat or empty rectangle leaves both the view and
  // the history as they are.
  if (!(r.width() > 0) || !(r.height() > 0)) return;
  // The current view is saved before the change, so UndoZoom returns to exactly this view.
  fZoomUndo.push_back(CurrentView());
  SetView({r.left(), r.right(), r.top(), r.bottom()});
}

bool TOvSignalChart::UndoZoom() {
  if (fZoomUndo.empty()) return false;
  const TView view = fZoomUndo.back();
  fZoomUndo.pop_back();
  SetView(view);
  return true;
}

void TOvSignalChart::UndoZoomAll() {
  if (fZoomUndo.empty()) return;
  // The oldest entry is the view from before the first zoom.
  const TView view = fZoomUndo.front();
  fZoomUndo.clear();
  SetView(view);
}

// Each axis is checked on its own: with dx 5 on an X range of 0 to 100, OnAllowScroll gets
// (Horizontal, 5, 105), and a refusal there still lets a vertical move through. Panning adds
// nothing to the zoom history.
bool TOvSignalChart::Pan(double dx, double dy) {
  TView view = CurrentView();
  bool moved = false;
  auto move = [&](Qt::Orientation axis, double d, double& lo, double& hi) {
    if (d == 0) return;
    if (OnAllowScroll && !OnAllowScroll(axis, lo + d, hi + d)) return;
    lo += d;
    hi += d;
    moved = true;
  };
  move(Qt::Horizontal, dx, view.XMin, view.XMax);
  move(Qt::Vertical, dy, view.YMin, view.YMax);
  // ViewChanged is emitted only when at least one axis moved.
  if (moved) SetView(view);
  return moved;
}

int TOvSignalChart::Columns() const {
  const int width = qRound(fChart->plotArea().width());
  // A width that rounds to zero or below, as before the first layout, gives the default.
  return width > 0 ? width : kDefaultColumns;
}
