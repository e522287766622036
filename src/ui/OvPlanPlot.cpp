#include "ui/OvPlanPlot.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>
#include <cmath>

#include "ui/OvPlanPlotTicks.h"

namespace {

constexpr int kTickLength = 4;
constexpr int kGap = 4;
// Labels are placed about this many pixels apart, at most.
constexpr int kTickSpacing = 50;
// Positions far outside the plot are pulled in to this many pixels, so that a deep zoom never
// hands the raster engine coordinates it cannot hold.
constexpr double kPixelLimit = 1.0e6;

double ClampPixel(double v) {
  return std::clamp(v, -kPixelLimit, kPixelLimit);
}

// The tick values of a range for a step, from the first multiple of the step at or above the
// lower end.
std::vector<double> Ticks(double lo, double hi, double step) {
  std::vector<double> ticks;
  if (!(step > 0) || !(hi >= lo)) return ticks;
  const double first = std::ceil(lo / step - 1e-9) * step;
  for (int i = 0;; ++i) {
    const double v = first + i * step;
    if (v > hi + step * 1e-9 || i > 1000) break;
    ticks.push_back(v);
  }
  return ticks;
}

}  // namespace

struct TOvPlanPlot::TLayout {
  QRectF Plot;
  double Step = 1;
  std::vector<double> XTicks;
  std::vector<double> YTicks;
};

TOvPlanPlot::TOvPlanPlot(QWidget* parent) : QWidget(parent) {
  setMinimumSize(120, 120);
  setMouseTracking(false);
}

TOvPlanPlot::~TOvPlanPlot() = default;

int TOvPlanPlot::AddSeries(EOvPlanPlotKind kind, const QString& title, const QColor& color,
                           int capacity) {
  fSeries.push_back(std::make_unique<TOvPlanPlotSeries>(kind, title, color, capacity));
  update();
  return SeriesCount() - 1;
}

void TOvPlanPlot::SeriesAdd(int index, const QPointF& point, const QString& label) {
  if (index < 0 || index >= SeriesCount()) return;
  fSeries[static_cast<size_t>(index)]->Add(point, label);
  update();
}

void TOvPlanPlot::SeriesClear(int index) {
  if (index < 0 || index >= SeriesCount()) return;
  fSeries[static_cast<size_t>(index)]->Clear();
  update();
}

void TOvPlanPlot::SetSeriesVisible(int index, bool value) {
  if (index < 0 || index >= SeriesCount()) return;
  fSeries[static_cast<size_t>(index)]->SetVisible(value);
  update();
}

void TOvPlanPlot::SetSeriesLineWidth(int index, int value) {
  if (index < 0 || index >= SeriesCount()) return;
  fSeries[static_cast<size_t>(index)]->SetLineWidth(value);
  update();
}

void TOvPlanPlot::SetSeriesPointSize(int index, int value) {
  if (index < 0 || index >= SeriesCount()) return;
  fSeries[static_cast<size_t>(index)]->SetPointSize(value);
  update();
}

void TOvPlanPlot::SetAxisTitles(const QString& xTitle, const QString& yTitle) {
  fXTitle = xTitle;
  fYTitle = yTitle;
  update();
}

void TOvPlanPlot::SetRange(double xMin, double xMax, double yMin, double yMax) {
  fRange = QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax)).normalized();
  fZoomUndo.clear();
  SetView(fRange);
}

void TOvPlanPlot::SetView(const QRectF& view) {
  fView = view;
  update();
}

void TOvPlanPlot::ZoomTo(const QRectF& values) {
  const QRectF r = values.normalized();
  if (!(r.width() > 0) || !(r.height() > 0)) return;
  fZoomUndo.push_back(fView);
  // Equal spans on a square plot keep the metres per pixel equal.
  SetView(QRectF(r.left(), r.top(), r.height(), r.height()));
}

bool TOvPlanPlot::UndoZoom() {
  if (fZoomUndo.empty()) return false;
  const QRectF view = fZoomUndo.back();
  fZoomUndo.pop_back();
  SetView(view);
  return true;
}

void TOvPlanPlot::UndoZoomAll() {
  fZoomUndo.clear();
  SetView(fRange);
}

TOvPlanPlot::TLayout TOvPlanPlot::Layout() const {
  TLayout layout;
  const QRect avail = rect().adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height();
  // The tick step from a first guess of the side; the labels' widths then fix the side.
  const int guess = std::max(1, std::min(avail.width(), avail.height()) - 3 * h - 40);
  layout.Step =
      OvPlotTickStep(std::max(fView.width(), fView.height()), std::max(2, guess / kTickSpacing));
  layout.XTicks = Ticks(fView.left(), fView.right(), layout.Step);
  layout.YTicks = Ticks(fView.top(), fView.bottom(), layout.Step);
  int labelWidth = 0;
  for (double v : layout.YTicks) {
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(OvPlotTickLabel(v, layout.Step)));
  }
  int lastXWidth = 0;
  if (!layout.XTicks.empty()) {
    lastXWidth = fm.horizontalAdvance(OvPlotTickLabel(layout.XTicks.back(), layout.Step));
  }
  const int left = h + kGap + labelWidth + kTickLength + kGap;
  const int right = lastXWidth / 2;
  const int top = h / 2;
  const int bottom = kTickLength + kGap + h + kGap + h;
  const int side =
      std::max(1, std::min(avail.width() - left - right, avail.height() - top - bottom));
  const int x0 = avail.left() + (avail.width() - (left + side + right)) / 2 + left;
  const int y0 = avail.top() + (avail.height() - (top + side + bottom)) / 2 + top;
  layout.Plot = QRectF(x0, y0, side, side);
  return layout;
}

QRect TOvPlanPlot::PlotRect() const {
  return Layout().Plot.toRect();
}

QPointF TOvPlanPlot::ToPixel(const QPointF& value) const {
  const QRectF plot = Layout().Plot;
  return QPointF(plot.left() + (value.x() - fView.left()) / fView.width() * plot.width(),
                 plot.bottom() - (value.y() - fView.top()) / fView.height() * plot.height());
}

QPointF TOvPlanPlot::ToValue(const QPointF& pixel) const {
  const QRectF plot = Layout().Plot;
  return QPointF(fView.left() + (pixel.x() - plot.left()) / plot.width() * fView.width(),
                 fView.top() + (plot.bottom() - pixel.y()) / plot.height() * fView.height());
}

void TOvPlanPlot::paintEvent(QPaintEvent* event) {
  (void)event;
  const TLayout layout = Layout();
  const QRectF plot = layout.Plot;
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();

  p.fillRect(plot, Qt::white);
  // Grid, ticks and labels.
  const double sx = plot.width() / fView.width();
  const double sy = plot.height() / fView.height();
  p.setPen(QColor(0xE0, 0xE0, 0xE0));
  for (double v : layout.XTicks) {
    const double x = plot.left() + (v - fView.left()) * sx;
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }
  for (double v : layout.YTicks) {
    const double y = plot.bottom() - (v - fView.top()) * sy;
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  p.setPen(palette().color(QPalette::WindowText));
  const int h = fm.height();
  for (double v : layout.XTicks) {
    const double x = plot.left() + (v - fView.left()) * sx;
    p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + kTickLength));
    const QString text = OvPlotTickLabel(v, layout.Step);
    const int w = fm.horizontalAdvance(text);
    p.drawText(QRectF(x - w, plot.bottom() + kTickLength + kGap, 2 * w, h), Qt::AlignCenter, text);
  }
  for (double v : layout.YTicks) {
    const double y = plot.bottom() - (v - fView.top()) * sy;
    p.drawLine(QPointF(plot.left() - kTickLength, y), QPointF(plot.left(), y));
    const QString text = OvPlotTickLabel(v, layout.Step);
    p.drawText(QRectF(0, y - h, plot.left() - kTickLength - kGap, 2 * h),
               Qt::AlignRight | Qt::AlignVCenter, text);
  }
  p.drawText(QRectF(plot.left(), plot.bottom() + kTickLength + kGap + h + kGap, plot.width(), h),
             Qt::AlignCenter, fXTitle);
  p.save();
  p.translate(plot.left() - kTickLength - kGap, plot.center().y());
  p.rotate(-90);
  // After the rotation x runs up the widget and y to its right; the title sits left of the
  // widest label.
  int labelWidth = 0;
  for (double v : layout.YTicks) {
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(OvPlotTickLabel(v, layout.Step)));
  }
  p.drawText(QRectF(-plot.height() / 2, -labelWidth - kGap - h, plot.height(), h), Qt::AlignCenter,
             fYTitle);
  p.restore();
  p.drawRect(plot);

  // Series: every track first, then the dots and their labels on top.
  p.setClipRect(plot.adjusted(1, 1, 0, 0));
  auto toPixel = [&](const QPointF& v) {
    return QPointF(ClampPixel(plot.left() + (v.x() - fView.left()) * sx),
                   ClampPixel(plot.bottom() - (v.y() - fView.top()) * sy));
  };
  for (const auto& s : fSeries) {
    if (!s->Visible() || s->Kind() != EOvPlanPlotKind::Line || s->Count() == 0) continue;
    const int n = s->Count();
    fPixels.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fPixels[static_cast<size_t>(i)] = toPixel(s->Point(i));
    // Separate segments with flat ends: a wide polyline's joins cost ten times as much to
    // stroke, and at this width the joints look the same.
    if (n == 1) {
      p.setPen(QPen(s->Color(), s->LineWidth(), Qt::SolidLine, Qt::SquareCap));
      p.drawPoint(fPixels[0]);
      continue;
    }
    p.setPen(QPen(s->Color(), s->LineWidth(), Qt::SolidLine, Qt::FlatCap));
    fLines.resize(static_cast<size_t>(n - 1));
    for (int i = 1; i < n; ++i) {
      fLines[static_cast<size_t>(i - 1)] =
          QLineF(fPixels[static_cast<size_t>(i - 1)], fPixels[static_cast<size_t>(i)]);
    }
    p.drawLines(fLines.data(), n - 1);
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const auto& s : fSeries) {
    if (!s->Visible() || s->Kind() != EOvPlanPlotKind::Points) continue;
    const double r = s->PointSize() / 2.0;
    for (int i = 0; i < s->Count(); ++i) {
      const QPointF c = toPixel(s->Point(i));
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(s->Color());
      p.drawEllipse(c, r, r);
      const QString& label = s->Label(i);
      if (!label.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QPointF(c.x() + r + 2, c.y() - r - 2), label);
      }
    }
  }
}

void TOvPlanPlot::Pan(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  SetView(fView.translated(dx, dy));
}

void TOvPlanPlot::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    fPanning = true;
    fPanLast = event->position();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  fDragging = true;
  fDragOrigin = event->position().toPoint();
}

void TOvPlanPlot::mouseMoveEvent(QMouseEvent* event) {
  if (fPanning) {
    // The values under the mouse follow it.
    const QPointF from = ToValue(fPanLast), to = ToValue(event->position());
    fPanLast = event->position();
    Pan(from.x() - to.x(), from.y() - to.y());
    return;
  }
  if (!fDragging) return;
  if (fBand == nullptr) fBand = new QRubberBand(QRubberBand::Rectangle, this);
  fBand->setGeometry(QRect(fDragOrigin, event->position().toPoint()).normalized());
  fBand->show();
}

void TOvPlanPlot::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    fPanning = false;
    return;
  }
  if (!fDragging || event->button() != Qt::LeftButton) return;
  fDragging = false;
  if (fBand != nullptr) fBand->hide();
  const QPoint end = event->position().toPoint();
  const QPoint d = end - fDragOrigin;
  if (d.manhattanLength() < kDragMinPixels) return;
  if (d.x() > 0 && d.y() > 0) {
    ZoomTo(QRectF(ToValue(fDragOrigin), ToValue(end)));
  } else {
    UndoZoom();
  }
}

void TOvPlanPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}
