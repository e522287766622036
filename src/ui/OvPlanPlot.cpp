#include "ui/OvPlanPlot.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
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
// Pixels added around what a change touches: enough for rounding, a pen's half width and
// antialiased edges.
constexpr double kDirtyMargin = 3.0;
// A segment's repaint is made of boxes along it of about this many pixels, at most so many.
constexpr double kPiecePixels = 24.0;
constexpr double kPiecesMax = 64.0;
// Label sizes remembered.
constexpr int kLabelRectsMax = 256;

double ClampPixel(double v) {
  return std::clamp(v, -kPixelLimit, kPixelLimit);
}

QRectF Grown(const QRectF& r, double m) {
  return r.adjusted(-m, -m, m, m);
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

TOvPlanPlot::TOvPlanPlot(QWidget* parent) : QWidget(parent), TOvMouseGestures(this) {
  setMinimumSize(120, 120);
  // Moves without a button report the values under the cursor.
  setMouseTracking(true);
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
  TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(index)];
  const bool shown = isVisible() && s.Visible();
  const bool line = s.Kind() == EOvPlanPlotKind::Line;
  // What a full series drops: its oldest segment (or only point), or its oldest dot.
  QRegion dirty;
  if (shown && s.Count() == s.Capacity()) {
    if (line) {
      AddSegment(dirty, s, s.Point(0), s.Point(std::min(1, s.Count() - 1)));
    } else {
      dirty += DotRect(s, 0).toAlignedRect();
    }
  }
  const bool wasOff =
      !line && fMarkers.contains(index) && s.Count() > 0 && !fView.contains(s.Point(s.Count() - 1));
  s.Add(point, label);
  if (!shown) return;
  if (wasOff || (!line && fMarkers.contains(index) && !fView.contains(point))) {
    update();  // an edge arrow appears, moves or goes
    return;
  }
  // What it gains; a track's segment covers the point that stood alone before it.
  const int n = s.Count();
  if (line) {
    AddSegment(dirty, s, s.Point(std::max(0, n - 2)), s.Point(n - 1));
  } else {
    dirty += DotRect(s, n - 1).toAlignedRect();
  }
  update(dirty & rect());
}

void TOvPlanPlot::SeriesClear(int index) {
  if (index < 0 || index >= SeriesCount()) return;
  TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(index)];
  if (isVisible() && s.Visible()) {
    // A dot outside the view takes its edge arrow with it.
    if (fMarkers.contains(index) && s.Count() > 0 && !fView.contains(s.Point(s.Count() - 1)))
      update();
    else
      UpdateRect(SeriesRect(s));
  }
  s.Clear();
}

void TOvPlanPlot::SetSeriesVisible(int index, bool value) {
  if (index < 0 || index >= SeriesCount()) return;
  TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(index)];
  if (s.Visible() == value) return;
  s.SetVisible(value);
  if (!isVisible()) return;
  if (fMarkers.contains(index) && s.Count() > 0 && !fView.contains(s.Point(s.Count() - 1)))
    update();  // its edge arrow
  else
    UpdateRect(SeriesRect(s));
}

void TOvPlanPlot::SetSeriesLineWidth(int index, int value) {
  if (index < 0 || index >= SeriesCount()) return;
  TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(index)];
  // Both the old and the new extent, whichever is wider.
  const bool shown = isVisible() && s.Visible();
  const QRectF before = shown ? SeriesRect(s) : QRectF();
  s.SetLineWidth(value);
  if (shown) UpdateRect(before | SeriesRect(s));
}

void TOvPlanPlot::SetSeriesPointSize(int index, int value) {
  if (index < 0 || index >= SeriesCount()) return;
  TOvPlanPlotSeries& s = *fSeries[static_cast<size_t>(index)];
  const bool shown = isVisible() && s.Visible();
  const QRectF before = shown ? SeriesRect(s) : QRectF();
  s.SetPointSize(value);
  if (shown) UpdateRect(before | SeriesRect(s));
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
  fWheelZooming = false;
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

const TOvPlanPlot::TLayout& TOvPlanPlot::Layout() const {
  // Exact comparisons: a rectangle's own == allows a tiny difference.
  const bool sameView = fLayoutView.x() == fView.x() && fLayoutView.y() == fView.y() &&
                        fLayoutView.width() == fView.width() &&
                        fLayoutView.height() == fView.height();
  if (fLayoutValid && sameView && fLayoutSize == size() && fLayoutFont == font()) return fLayout;
  fLayoutValid = true;
  fLayoutSize = size();
  fLayoutView = fView;
  fLayoutFont = font();
  TLayout& layout = fLayout;
  layout = TLayout();
  const QRect avail = rect().adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
  const QFontMetrics fm = fontMetrics();
  const int h = fm.height();
  // The tick step from a first guess of the side; the labels' widths then fix the side.
  const int guess = std::max(1, std::min(avail.width(), avail.height()) - 3 * h - 40);
  layout.Step =
      OvPlotTickStep(std::max(fView.width(), fView.height()), std::max(2, guess / kTickSpacing));
  layout.XTicks = Ticks(fView.left(), fView.right(), layout.Step);
  layout.YTicks = Ticks(fView.top(), fView.bottom(), layout.Step);
  int& labelWidth = layout.YLabelWidth;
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

QPointF TOvPlanPlot::Pixel(const TLayout& layout, const QPointF& value) const {
  const QRectF& plot = layout.Plot;
  return QPointF(
      ClampPixel(plot.left() + (value.x() - fView.left()) * (plot.width() / fView.width())),
      ClampPixel(plot.bottom() - (value.y() - fView.top()) * (plot.height() / fView.height())));
}

void TOvPlanPlot::AddSegment(QRegion& region, const TOvPlanPlotSeries& s, const QPointF& a,
                             const QPointF& b) const {
  const TLayout& layout = Layout();
  const QPointF pa = Pixel(layout, a), pb = Pixel(layout, b);
  const double m = s.LineWidth() / 2.0 + kDirtyMargin;
  // A long slanting segment in short pieces: their boxes cover far less than the whole box.
  const double span = std::max(std::fabs(pb.x() - pa.x()), std::fabs(pb.y() - pa.y()));
  const int pieces = static_cast<int>(std::clamp(std::ceil(span / kPiecePixels), 1.0, kPiecesMax));
  QPointF from = pa;
  for (int k = 1; k <= pieces; ++k) {
    const QPointF to = k == pieces ? pb : pa + (pb - pa) * (static_cast<double>(k) / pieces);
    region += Grown(QRectF(from, to).normalized(), m).toAlignedRect();
    from = to;
  }
}

QRectF TOvPlanPlot::DotRect(const TOvPlanPlotSeries& s, int i) const {
  const QPointF c = Pixel(Layout(), s.Point(i));
  const double r = s.PointSize() / 2.0 + kDirtyMargin;
  QRectF rect(c.x() - r, c.y() - r, 2 * r, 2 * r);
  const QString& label = s.Label(i);
  if (!label.isEmpty())
    rect |= Grown(LabelRect(label).translated(LabelAt(c, s.PointSize(), label)), kDirtyMargin);
  return rect;
}

QPointF TOvPlanPlot::LabelAt(const QPointF& c, int pointSize, const QString& label) const {
  // Right of and above the dot; left of it where that shows it whole and the right does not,
  // below it where the plot's top would cut it. Where neither side shows it whole, it is
  // pushed inside the plot's edge (still above or below the dot), so it is never cut mid-text.
  const QRectF plot = Layout().Plot;
  const QRectF box = LabelRect(label);
  const double gap = pointSize / 2.0 + 2;
  QPointF at(c.x() + gap, c.y() - gap);
  if (at.x() + box.right() > plot.right()) {
    if (c.x() - gap - box.width() >= plot.left()) {
      at.setX(c.x() - gap - box.right());
    } else if (c.x() >= plot.left() && c.x() <= plot.right()) {
      at.setX(std::max(plot.left() + 2 - box.left(), plot.right() - 2 - box.right()));
    }
  }
  if (at.y() + box.top() < plot.top()) at.setY(c.y() + gap - box.top());
  return at;
}

QRectF TOvPlanPlot::LabelBox(int index, int i) const {
  if (index < 0 || index >= SeriesCount()) return QRectF();
  const TOvPlanPlotSeries& s = Series(index);
  if (i < 0 || i >= s.Count() || s.Label(i).isEmpty()) return QRectF();
  const QPointF c = Pixel(Layout(), s.Point(i));
  return LabelRect(s.Label(i)).translated(LabelAt(c, s.PointSize(), s.Label(i)));
}

QRectF TOvPlanPlot::LabelRect(const QString& label) const {
  // Measuring a text shapes it, which costs more than the rest of a small repaint: the few
  // labels in use are remembered (for the font they were measured in).
  if (fLabelFont != font() || fLabelRects.size() >= kLabelRectsMax) {
    fLabelRects.clear();
    fLabelFont = font();
  }
  auto it = fLabelRects.constFind(label);
  if (it != fLabelRects.constEnd()) return *it;
  const QFontMetricsF fm(font());
  const QRectF r = fm.boundingRect(label) |
                   QRectF(0, -fm.ascent(), fm.horizontalAdvance(label), fm.ascent() + fm.descent());
  fLabelRects.insert(label, r);
  return r;
}

QRectF TOvPlanPlot::SeriesRect(const TOvPlanPlotSeries& s) const {
  QRectF rect;
  if (s.Kind() == EOvPlanPlotKind::Points) {
    for (int i = 0; i < s.Count(); ++i) rect |= DotRect(s, i);
    return rect;
  }
  if (s.Count() == 0) return rect;
  // The segments' rectangles together span the points' bounds.
  const TLayout& layout = Layout();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int i = 0; i < s.Count(); ++i) {
    const QPointF p = Pixel(layout, s.Point(i));
    if (i == 0 || p.x() < x0) x0 = p.x();
    if (i == 0 || p.x() > x1) x1 = p.x();
    if (i == 0 || p.y() < y0) y0 = p.y();
    if (i == 0 || p.y() > y1) y1 = p.y();
  }
  return Grown(QRectF(QPointF(x0, y0), QPointF(x1, y1)), s.LineWidth() / 2.0 + kDirtyMargin);
}

void TOvPlanPlot::UpdateRect(const QRectF& pixels) {
  if (!isVisible() || pixels.isEmpty()) return;
  update(pixels.toAlignedRect() & rect());
}

QPointF TOvPlanPlot::ToValue(const QPointF& pixel) const {
  const QRectF plot = Layout().Plot;
  return QPointF(fView.left() + (pixel.x() - plot.left()) / plot.width() * fView.width(),
                 fView.top() + (plot.bottom() - pixel.y()) / plot.height() * fView.height());
}

void TOvPlanPlot::TracksDraw(const TLayout& layout, const std::vector<QRectF>& areas) {
  const qreal dpr = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * dpr).toSize();
  if (fTrackLayer.size() != pixels || fTrackLayer.devicePixelRatio() != dpr) {
    fTrackLayer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    fTrackLayer.setDevicePixelRatio(dpr);
  }
  QPainter p(&fTrackLayer);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRectF& area : areas) p.fillRect(area, Qt::transparent);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The same clip for every paint, whatever the area: a wide line is rasterised a little
  // differently under another clip, and a repainted area must match its surroundings.
  p.setClipRect(layout.Plot.adjusted(1, 1, 0, 0));
  for (const auto& s : fSeries) {
    if (!s->Visible() || s->Kind() != EOvPlanPlotKind::Line || s->Count() == 0) continue;
    const int n = s->Count();
    fPixels.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) fPixels[static_cast<size_t>(i)] = Pixel(layout, s->Point(i));
    // The segments whose pixels may fall in an area (most are outside all of them).
    fReach.clear();
    QRectF all;
    for (const QRectF& area : areas) {
      fReach.push_back(Grown(area, s->LineWidth() / 2.0 + kDirtyMargin));
      all |= fReach.back();
    }
    auto meets = [](const QRectF& r, double x0, double x1, double y0, double y1) {
      return x1 >= r.left() && x0 <= r.right() && y1 >= r.top() && y0 <= r.bottom();
    };
    auto crosses = [&](const QPointF& a, const QPointF& b) {
      const double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
      const double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
      if (!meets(all, x0, x1, y0, y1)) return false;
      for (const QRectF& r : fReach) {
        if (meets(r, x0, x1, y0, y1)) return true;
      }
      return false;
    };
    // Separate segments with flat ends: a wide polyline's joins cost ten times as much to
    // stroke, and at this width the joints look the same.
    if (n == 1) {
      if (!crosses(fPixels[0], fPixels[0])) continue;
      p.setPen(QPen(s->Color(), s->LineWidth(), Qt::SolidLine, Qt::SquareCap));
      p.drawPoint(fPixels[0]);
      continue;
    }
    fLines.clear();
    for (size_t i = 1; i < static_cast<size_t>(n); ++i) {
      if (crosses(fPixels[i - 1], fPixels[i])) fLines.emplace_back(fPixels[i - 1], fPixels[i]);
    }
    if (fLines.empty()) continue;
    p.setPen(QPen(s->Color(), s->LineWidth(), Qt::SolidLine, Qt::FlatCap));
    p.drawLines(fLines.data(), static_cast<int>(fLines.size()));
  }
}

void TOvPlanPlot::paintEvent(QPaintEvent* event) {
  const TLayout& layout = Layout();
  const QRectF plot = layout.Plot;
  QPainter p(this);
  const QFontMetrics fm = fontMetrics();
  // Only what crosses the region being repainted is drawn; the painter clips the rest.
  const QRegion& region = event->region();
  auto shows = [&region](const QRectF& r) {
    return region.intersects(Grown(r, kDirtyMargin).toAlignedRect());
  };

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
    const QRectF box(x - w, plot.bottom() + kTickLength + kGap, 2 * w, h);
    if (shows(box)) p.drawText(box, Qt::AlignCenter, text);
  }
  for (double v : layout.YTicks) {
    const double y = plot.bottom() - (v - fView.top()) * sy;
    p.drawLine(QPointF(plot.left() - kTickLength, y), QPointF(plot.left(), y));
    const QRectF box(0, y - h, plot.left() - kTickLength - kGap, 2 * h);
    if (shows(box)) {
      p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, OvPlotTickLabel(v, layout.Step));
    }
  }
  // A title may be wider than the plot: its row (or column) is what it may cover.
  const double xTitleTop = plot.bottom() + kTickLength + kGap + h + kGap;
  if (shows(QRectF(0, xTitleTop, width(), h))) {
    p.drawText(QRectF(plot.left(), xTitleTop, plot.width(), h), Qt::AlignCenter, fXTitle);
  }
  // Rotated, x runs up the widget and y to its right; the title sits left of the widest label.
  const double yTitleRight = plot.left() - kTickLength - kGap - layout.YLabelWidth - kGap;
  if (shows(QRectF(yTitleRight - h, 0, h, height()))) {
    p.save();
    p.translate(plot.left() - kTickLength - kGap, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -layout.YLabelWidth - kGap - h, plot.height(), h),
               Qt::AlignCenter, fYTitle);
    p.restore();
  }
  p.drawRect(plot);

  // Series: every track first, then the dots and their labels on top.
  const QRectF plotClip = plot.adjusted(1, 1, 0, 0);
  p.setClipRect(plotClip);
  fAreas.clear();
  for (const QRect& r : region) {
    const QRectF area = QRectF(r) & plotClip;
    if (!area.isEmpty()) fAreas.push_back(area);
  }
  if (!fAreas.empty()) {
    TracksDraw(layout, fAreas);
    const qreal dpr = fTrackLayer.devicePixelRatio();
    for (const QRectF& area : fAreas) {
      p.drawImage(area, fTrackLayer, QRectF(area.topLeft() * dpr, area.size() * dpr));
    }
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const auto& s : fSeries) {
    if (!s->Visible() || s->Kind() != EOvPlanPlotKind::Points) continue;
    const double r = s->PointSize() / 2.0;
    for (int i = 0; i < s->Count(); ++i) {
      if (!region.intersects(DotRect(*s, i).toAlignedRect())) continue;
      const QPointF c = Pixel(layout, s->Point(i));
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(s->Color());
      p.drawEllipse(c, r, r);
      const QString& label = s->Label(i);
      if (!label.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(LabelAt(c, s->PointSize(), label), label);
      }
    }
  }
  EdgeMarksDraw(p);
}

void TOvPlanPlot::Pan(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  SetView(fView.translated(dx, dy));
}

void TOvPlanPlot::mousePressEvent(QMouseEvent* event) {
  fWheelZooming = false;
  if (!GesturePress(event)) QWidget::mousePressEvent(event);
}

void TOvPlanPlot::mouseMoveEvent(QMouseEvent* event) {
  if (PlotRect().contains(event->position().toPoint())) {
    fCursorInside = true;
    emit CursorMoved(ToValue(event->position()));
  } else if (fCursorInside) {
    fCursorInside = false;
    emit CursorLeft();
  }
  GestureMove(event);
}

void TOvPlanPlot::mouseReleaseEvent(QMouseEvent* event) {
  GestureRelease(event);
}

void TOvPlanPlot::GestureZoom(const QPoint& from, const QPoint& to) {
  ZoomTo(QRectF(ToValue(from), ToValue(to)));
}

void TOvPlanPlot::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!fCursorInside) return;
  fCursorInside = false;
  emit CursorLeft();
}

void TOvPlanPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  GestureDoubleClick(event);
}

void TOvPlanPlot::GestureDoubleClicked(Qt::MouseButton button) {
  if (button == Qt::LeftButton) emit DoubleClicked();
}
