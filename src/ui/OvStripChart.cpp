/*
 * Keeps one history per defined series, fed by Add or Append, and thins each into fViews at
 * Columns() points. DrawLines paints these over the time (bottom) and value (left) axes; the
 * QLineSeries supply only pen and visibility. Refresh waits while the chart is hidden (fStale) and
 * runs again on show or when a new plot width changes the column count. Zoom changes only the
 * value axis and keeps a history of ranges, and while that history is non-empty the automatic
 * maximum is suspended. Pan moves the axes without recording anything.
 */
#include "ui/OvStripChart.h"

#include <QChart>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/OvChartLines.h"
#include "ui/OvChartSize.h"
#include "ui/OvStripChartThin.h"
#include "ui/OvStripChartView.h"

namespace {
constexpr int kSeriesPenWidth = 2;
constexpr int kDefaultColumns = 1000;  // before the plot has been laid out
}  // namespace

double OvStripChartAutoMax(double lo, double hi) {
  // A non-finite or non-increasing hi becomes lo + 1.
  if (!std::isfinite(hi) || hi <= lo) hi = lo + 1.0;
  // A step of 1, 2 or 5 times a power of ten that divides the span into about five parts.
  const double rough = (hi - lo) / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power;
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= rough) break;
  }
  // For lo 0 and hi 37, rough is 7.4 and power 1; 10 is the first step of at least 7.4, so the top
  // is ceil(3.7) × 10 = 40.
  const double top = std::ceil(hi / step) * step;
  // When rounding does not lift the top above lo, one step above lo is used instead.
  return top > lo ? top : lo + step;
}

TOvStripChart::TOvStripChart(const TOvStripChartDef& def, QWidget* parent)
    : QWidget(parent), fDef(def) {
  setObjectName(def.Name);
  fChart = new QChart();
  fChart->setAnimationOptions(QChart::NoAnimation);
  fChart->legend()->hide();  // the check boxes above the chart are the legend
  fChart->setMargins(QMargins(2, 2, 2, 2));
  fChart->setBackgroundRoundness(0);

  fValueAxis = new QValueAxis(fChart);
  fValueAxis->setObjectName(def.Name + QStringLiteral("ValueAxis"));
  fValueAxis->setTitleText(def.ValueTitle);
  fValueAxis->setLabelFormat(def.ValueFormat);
  fValueAxis->setReverse(def.ValueReverse);
  fValueAxis->setRange(def.ValueMin, def.ValueMax);
  fTimeAxis = new QValueAxis(fChart);
  fTimeAxis->setObjectName(def.Name + QStringLiteral("TimeAxis"));
  fTimeAxis->setLabelFormat(QStringLiteral("%.0f"));
  fChart->addAxis(fTimeAxis, Qt::AlignBottom);
  fChart->addAxis(fValueAxis, Qt::AlignLeft);

  fView = new TOvStripChartView(fChart, this);
  fView->setObjectName(def.Name + QStringLiteral("View"));
  fView->setMinimumSize(OvChartMinimumSize(fView->fontMetrics()));
  auto* legend = new QHBoxLayout();
  legend->setContentsMargins(0, 0, 0, 0);
  // Each definition gets a series, a check box, a history and a view at the same index, which
  // Append and DrawLines rely on.
  for (const TOvStripChartSeriesDef& s : def.Series) {
    auto* series = new QLineSeries(fChart);
    series->setName(s.Name);
    QPen pen(s.Color);
    pen.setWidth(kSeriesPenWidth);
    // Flat ends and mitred corners stroke faster than the default square caps and bevels.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    series->setPen(pen);
    fChart->addSeries(series);
    series->attachAxis(fTimeAxis);
    series->attachAxis(fValueAxis);
    fSeries.push_back(series);

    auto* check = new QCheckBox(s.Name, this);
    check->setObjectName(def.Name + s.Name + QStringLiteral("Chk"));
    check->setChecked(true);
    check->setStyleSheet(QStringLiteral("QCheckBox { color: %1; }").arg(s.Color.name()));
    connect(check, &QCheckBox::toggled, series, &QLineSeries::setVisible);
    // The lines are drawn by DrawLines, which skips hidden series, so toggling needs this repaint.
    connect(check, &QCheckBox::toggled, this, [this] { fChart->update(); });
    legend->addWidget(check);
    fChecks.push_back(check);
  }
  legend->addStretch(1);
  fHistory.resize(def.Series.size());
  // Append reads one value per history, so `values` must hold at least as many values as there are
  // series.
  fViews.resize(def.Series.size());
  fView->OnDrawForeground = [this](QPainter* painter) { DrawLines(painter); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(legend);
  layout->addWidget(fView, 1);

  connect(fView, &TOvStripChartView::ZoomDragged, this,
          [this](double from, double to) { ZoomValue(from, to); });
  connect(fView, &TOvStripChartView::UndoZoomDragged, this, [this] { UndoZoom(); });
  connect(fView, &TOvStripChartView::PanDragged, this,
          [this](double dx, double dy) { Pan(dx, dy); });
  connect(fView, &TOvStripChartView::DoubleClicked, this, &TOvStripChart::DoubleClicked);
  // Queued: the chart announces a new plot area in the middle of its own layout, when changing
  // an axis range could make the axes and the chart's domain update each other without end.
  connect(
      fChart, &QChart::plotAreaChanged, this, [this] { PlotAreaChanged(); }, Qt::QueuedConnection);
}

TOvStripChart::~TOvStripChart() = default;

int TOvStripChart::Columns() const {
  // A line drawn kSeriesPenWidth pixels wide shows no detail finer than its width, so a
  // column of the view is that wide.
  const int width = static_cast<int>(fChart->plotArea().width()) / kSeriesPenWidth;
  return width > 0 ? width : kDefaultColumns;
}

void TOvStripChart::SetAxisRange(QValueAxis* axis, double lo, double hi) {
  // The comparison is exact, so equal ends cause no new layout.
  if (axis->min() != lo || axis->max() != hi) axis->setRange(lo, hi);
}

void TOvStripChart::Reset(int history) {
  // The zoom is undone first, so UpdateAxes below is not held back by a zoom history; a negative
  // history counts as 0.
  UndoZoomAll();
  fResetHistory = std::max(history, 0);
  SetAxisRange(fValueAxis, fDef.ValueMin, fDef.ValueMax);
  for (TOvStripChartHistory& h : fHistory) h.Reset(fResetHistory);
  // The axes are set at once, shown or not, so that the chart's ends are known.
  UpdateAxes();
  Refresh();
}

void TOvStripChart::Add(const float* values, int limit) {
  Append(values, limit);
  Refresh();
}

void TOvStripChart::Append(const float* values, int limit) {
  // Each series takes its own element of `values`; limit goes to the history unchanged.
  for (size_t i = 0; i < fHistory.size(); ++i) fHistory[i].Add(values[i], limit);
}

void TOvStripChart::Refresh() {
  // While hidden only the flag is set; thinning and axes wait for showEvent.
  if (!isVisible()) {
    fStale = true;
    return;
  }
  fStale = false;
  // The column count is kept so that PlotAreaChanged can tell whether the width changed.
  fColumns = Columns();
  for (size_t i = 0; i < fSeries.size(); ++i) OvStripChartThin(fHistory[i], fColumns, fViews[i]);
  UpdateAxes();
  if (QGraphicsScene* scene = fChart->scene()) scene->update(PlotRect());
}

QRectF TOvStripChart::PlotRect() const {
  return fChart->mapRectToScene(fChart->plotArea());
}

void TOvStripChart::DrawLines(QPainter* painter) {
  const QRectF plot = PlotRect();
  for (size_t i = 0; i < fSeries.size(); ++i) {
    if (fSeries[i]->isVisible())
      OvDrawChartLine(painter, plot, *fTimeAxis, *fValueAxis, fViews[i], fSeries[i]->pen(),
                      fSegments);
  }
}

void TOvStripChart::UpdateAxes() {
  const int count = Count();
  if (fDef.TimeFromOne)
    SetAxisRange(fTimeAxis, 1, std::max(fResetHistory, 2));
  else
    SetAxisRange(fTimeAxis, 0, std::max(count - 1, 1));
  // The automatic maximum starts from ValueMin, so with no data and ValueMin 0 it becomes
  // OvStripChartAutoMax(0, 0) = 1.
  if (fDef.ValueAutoMax && fZoomUndo.empty()) {
    double hi = fDef.ValueMin;
    for (const TOvStripChartHistory& h : fHistory) {
      float a, b;
      // Only the second value Range gives counts, and only for histories where Range succeeds.
      if (h.Range(a, b)) hi = std::max(hi, static_cast<double>(b));
    }
    SetAxisRange(fValueAxis, fDef.ValueMin, OvStripChartAutoMax(fDef.ValueMin, hi));
  }
}

void TOvStripChart::PlotAreaChanged() {
  // A new plot width changes the columns of the thinned view.
  if (isVisible() && Columns() != fColumns) Refresh();
}

void TOvStripChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The stale refresh runs after the base handler, once the chart counts as visible.
  if (fStale) Refresh();
}

void TOvStripChart::ZoomValue(double from, double to) {
  const double lo = std::min(from, to), hi = std::max(from, to);
  // A zero or NaN span is ignored and records nothing.
  if (!(hi > lo)) return;
  fZoomUndo.emplace_back(fValueAxis->min(), fValueAxis->max());
  SetAxisRange(fValueAxis, lo, hi);
}

bool TOvStripChart::UndoZoom() {
  if (fZoomUndo.empty()) return false;
  const std::pair<double, double> range = fZoomUndo.back();
  fZoomUndo.pop_back();
  SetAxisRange(fValueAxis, range.first, range.second);
  // Once the last zoom is undone on a visible chart, the automatic maximum is applied again.
  if (fZoomUndo.empty() && isVisible()) UpdateAxes();
  return true;
}

void TOvStripChart::UndoZoomAll() {
  if (fZoomUndo.empty()) return;
  const std::pair<double, double> range = fZoomUndo.front();
  fZoomUndo.clear();
  SetAxisRange(fValueAxis, range.first, range.second);
  if (isVisible()) UpdateAxes();
}

// Neither axis move is recorded; each can be refused on its own. Every Refresh runs UpdateAxes,
// which sets the time axis again and, with ValueAutoMax and no zoom, the value axis too, so such a
// pan lasts only until the next refresh.
bool TOvStripChart::Pan(double dxTime, double dyValue) {
  bool moved = false;
  auto move = [&](QValueAxis* axis, Qt::Orientation orientation, double delta) {
    if (delta == 0.0) return;
    const double lo = axis->min() + delta, hi = axis->max() + delta;
    if (OnAllowScroll && !OnAllowScroll(orientation, lo, hi)) return;
    SetAxisRange(axis, lo, hi);
    moved = true;
  };
  move(fTimeAxis, Qt::Horizontal, dxTime);
  move(fValueAxis, Qt::Vertical, dyValue);
  return moved;
}
