/*
 * Tests a plan plot widget and its helpers: a bounded point series, tick steps and labels, and the
 * widget's mapping between values and pixels, zoom, scroll, label placement, fitting, edge arrows
 * and partial repaints. Every widget fixture starts from a -100..100 range on both axes in a
 * widget wider than tall, and checks equal scale by mapping two values to pixels. The repaint
 * fixture compares what the screen holds after partial repaints with a fresh grab of the whole
 * widget. The navigation fixture adds one-point series with markers and sends wheel events
 * straight to the widget.
 */
#include "ui/OvPlanPlot.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/OvPlanPlotTicks.h"

namespace {

// With capacity 3, five adds drop points 0 and 1, so indices 0..2 hold points 2..4 with their
// labels, oldest first. After Clear, adding starts again at index 0, and a capacity of 0 is raised
// to 1.
TEST(OvPlanPlotSeriesTest, KeepsTheLatestPointsInOrderOnceFull) {
  TOvPlanPlotSeries s(EOvPlanPlotKind::Line, "Track", Qt::red, 3);
  for (int i = 0; i < 5; ++i) s.Add(QPointF(i, -i), QString::number(i));
  ASSERT_EQ(s.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Point(i), QPointF(i + 2, -(i + 2)));
    EXPECT_EQ(s.Label(i), QString::number(i + 2));
  }
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  s.Add(QPointF(7, 7));
  ASSERT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Point(0), QPointF(7, 7));
  EXPECT_EQ(TOvPlanPlotSeries(EOvPlanPlotKind::Points, "", Qt::red, 0).Capacity(), 1);
}

TEST(OvPlanPlotTest, TickStepsAreRoundAndFit) {
  struct Case {
    double Span;
    int MaxTicks;
    double Step;
  };
  // Each case gives a span, a tick limit and the step expected. For example, 200 with 10 ticks
  // expects 20, and 1234 with 5 expects 500. The degenerate cases are span 0, which expects 1, and
  // a tick limit of 0, which expects the whole span.
  const Case cases[] = {{200, 4, 50},   {200, 8, 50}, {200, 10, 20}, {200, 3, 100},
                        {10, 4, 5},     {1, 10, 0.1}, {0.3, 4, 0.1}, {7, 1, 10},
                        {1234, 5, 500}, {0, 5, 1},    {200, 0, 200}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(OvPlotTickStep(c.Span, c.MaxTicks), c.Step) << c.Span << " / " << c.MaxTicks;
  }
}

TEST(OvPlanPlotTest, TickLabelsTakeTheStepsDecimals) {
  // Decimals follow the step: 50 gives none, 0.1 one, 0.05 two. Values a rounding error below zero
  // must print as zero without a minus sign.
  EXPECT_EQ(OvPlotTickLabel(-100, 50), "-100");
  EXPECT_EQ(OvPlotTickLabel(0.5, 0.1), "0.5");
  EXPECT_EQ(OvPlotTickLabel(1.25, 0.05), "1.25");
  EXPECT_EQ(OvPlotTickLabel(-1e-17, 0.1), "0.0");
  EXPECT_EQ(OvPlotTickLabel(-1e-13, 20), "0");
}

class OvPlanPlotWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The range is square but the widget is not, so the plot area has to be fitted as a square
    // inside the margins.
    fPlot.SetRange(-100, 100, -100, 100);
    fPlot.resize(500, 400);
    fPlot.show();
  }
  // Metres per pixel across and up.
  void Scales(double& sx, double& sy) const {
    const QPointF a = fPlot.ToPixel(QPointF(0, 0));
    const QPointF b = fPlot.ToPixel(QPointF(10, 10));
    // Pixel y grows downward while northing grows upward, so sy subtracts b from a to stay
    // positive.
    sx = 10.0 / (b.x() - a.x());
    sy = 10.0 / (a.y() - b.y());
  }
  void ExpectEqualScale() const {
    double sx = 0, sy = 0;
    Scales(sx, sy);
    EXPECT_GT(sx, 0);
    // The tolerance is relative to sx, so the check holds at any zoom depth.
    EXPECT_NEAR(sx, sy, 1e-9 * std::fabs(sx));
  }
  TOvPlanPlot fPlot;
};

TEST_F(OvPlanPlotWidgetTest, PlotAreaIsACentredSquareInsideTheMargins) {
  const QRect plot = fPlot.PlotRect();
  EXPECT_EQ(plot.width(), plot.height());
  EXPECT_GE(plot.left(), TOvPlanPlot::kMarginLeft);
  EXPECT_GE(plot.top(), TOvPlanPlot::kMarginTop);
  EXPECT_LE(plot.right(), fPlot.width() - TOvPlanPlot::kMarginRight);
  EXPECT_LE(plot.bottom(), fPlot.height() - TOvPlanPlot::kMarginBottom);
  ExpectEqualScale();
  // Northing grows upwards.
  EXPECT_LT(fPlot.ToPixel(QPointF(0, 50)).y(), fPlot.ToPixel(QPointF(0, -50)).y());
  // Mapping a value to a pixel and back must return the value unchanged.
  const QPointF back = fPlot.ToValue(fPlot.ToPixel(QPointF(12.5, -40)));
  EXPECT_NEAR(back.x(), 12.5, 1e-9);
  EXPECT_NEAR(back.y(), -40, 1e-9);
}

TEST_F(OvPlanPlotWidgetTest, DotLabelsNearTheEdgesStayWholeInsideThePlotBesideTheirDot) {
  // A small plot, where a long label fits on neither side of a dot a little right of centre.
  fPlot.resize(200, 200);
  // Capacity 1: each SeriesAdd after SeriesClear leaves exactly one dot with its label.
  const int s = fPlot.AddSeries(EOvPlanPlotKind::Points, "Beacon", Qt::red, 1);
  fPlot.SetSeriesPointSize(s, 8);
  const QString label = "15 (DPT=1234.5m)";
  const QRectF plot(fPlot.PlotRect());
  // The label must be narrower than the plot, otherwise no placement could keep it whole inside.
  ASSERT_LT(QFontMetrics(fPlot.font()).horizontalAdvance(label), plot.width());
  // The dots cover the centre, each edge, each corner and points just off centre, where a label
  // fits on neither side without being moved.
  const QPointF dots[] = {{0, 0},   {20, 0},  {60, 0},   {95, 0},   {-95, 0},   {0, 95},  {20, 95},
                          {95, 95}, {0, -95}, {95, -95}, {-95, 95}, {-95, -95}, {40, -60}};
  for (const QPointF& at : dots) {
    fPlot.SeriesClear(s);
    fPlot.SeriesAdd(s, at, label);
    const QRectF box = fPlot.LabelBox(s, 0);
    const QPointF dot = fPlot.ToPixel(at);
    const std::string where = QString("dot at %1, %2").arg(at.x()).arg(at.y()).toStdString();
    EXPECT_TRUE(plot.contains(box)) << where;
    // The label box must lie inside the plot and must not cover its own dot.
    EXPECT_FALSE(box.contains(dot)) << where;
  }
  // An index past the series' points or past the series list gives an empty box.
  EXPECT_TRUE(fPlot.LabelBox(s, 1).isEmpty());
  EXPECT_TRUE(fPlot.LabelBox(s + 1, 0).isEmpty());
}

TEST_F(OvPlanPlotWidgetTest, WideFlatZoomAndResizesKeepEqualScale) {
  // The box is 140 wide and 10 tall. To keep equal scale, the expected view takes the 10 span on
  // both axes, anchored at the minimum corner.
  fPlot.ZoomTo(QRectF(QPointF(-80, 5), QPointF(60, 15)));
  EXPECT_TRUE(fPlot.Zoomed());
  EXPECT_DOUBLE_EQ(fPlot.View().left(), -80);
  EXPECT_DOUBLE_EQ(fPlot.View().right(), -70);  // the minimum plus the vertical span
  EXPECT_DOUBLE_EQ(fPlot.View().top(), 5);
  EXPECT_DOUBLE_EQ(fPlot.View().bottom(), 15);
  ExpectEqualScale();
  for (QSize size : {QSize(900, 200), QSize(200, 700), QSize(333, 334)}) {
    fPlot.resize(size);
    ExpectEqualScale();
    EXPECT_EQ(fPlot.PlotRect().width(), fPlot.PlotRect().height());
  }
  // A zero-width box must leave the zoom stack at depth 1.
  fPlot.ZoomTo(QRectF(0, 0, 0, 5));  // empty: ignored
  EXPECT_EQ(fPlot.ZoomDepth(), 1);
  // One undo returns to the fixed ranges. A second undo has nothing left and returns false.
  EXPECT_TRUE(fPlot.UndoZoom());
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
  EXPECT_FALSE(fPlot.UndoZoom());
}

TEST_F(OvPlanPlotWidgetTest, DragDownRightZoomsDragUpLeftUndoesDoubleClickReports) {
  QSignalSpy dbl(&fPlot, &TOvPlanPlot::DoubleClicked);
  // Dragging from (-50, 50) to (0, 20) goes down and to the right in pixels. The expected view is
  // 30 tall from 20 to 50, and the tolerance of 1 absorbs rounding the ends to whole pixels.
  const QPoint from = fPlot.ToPixel(QPointF(-50, 50)).toPoint();
  const QPoint to = fPlot.ToPixel(QPointF(0, 20)).toPoint();
  QTest::mousePress(&fPlot, Qt::LeftButton, {}, from);
  QTest::mouseMove(&fPlot, to);
  QTest::mouseRelease(&fPlot, Qt::LeftButton, {}, to);
  ASSERT_TRUE(fPlot.Zoomed());
  EXPECT_NEAR(fPlot.View().left(), -50, 1.0);
  EXPECT_NEAR(fPlot.View().top(), 20, 1.0);
  EXPECT_NEAR(fPlot.View().bottom(), 50, 1.0);
  ExpectEqualScale();
  // A tiny drag does nothing.
  QTest::mousePress(&fPlot, Qt::LeftButton, {}, QPoint(200, 200));
  QTest::mouseRelease(&fPlot, Qt::LeftButton, {}, QPoint(201, 201));
  EXPECT_EQ(fPlot.ZoomDepth(), 1);
  // A drag up and to the left undoes the zoom instead of zooming.
  QTest::mousePress(&fPlot, Qt::LeftButton, {}, QPoint(250, 250));
  QTest::mouseRelease(&fPlot, Qt::LeftButton, {}, QPoint(150, 150));
  EXPECT_FALSE(fPlot.Zoomed());
  // A double click must emit DoubleClicked exactly once.
  QTest::mouseDClick(&fPlot, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(dbl.count(), 1);
}

TEST_F(OvPlanPlotWidgetTest, RightDragScrollsTheViewAtTheSameScale) {
  // A right drag moves the content with the cursor: the origin ends up where (-50, 100) was, so
  // the view shifts by the opposite amounts.
  const QPoint from = fPlot.ToPixel(QPointF(0, 0)).toPoint();
  const QPoint to = fPlot.ToPixel(QPointF(-50, 100)).toPoint();
  QTest::mousePress(&fPlot, Qt::RightButton, {}, from);
  QTest::mouseMove(&fPlot, to);
  QTest::mouseRelease(&fPlot, Qt::RightButton, {}, to);
  // The origin is now where (-50, 100) was: the view moved right by 50 and down by 100.
  EXPECT_NEAR(fPlot.View().left(), -50, 1.0);
  EXPECT_NEAR(fPlot.View().top(), -200, 1.0);
  EXPECT_NEAR(fPlot.View().width(), 200, 1e-9);
  EXPECT_NEAR(fPlot.View().height(), 200, 1e-9);
  // A scroll keeps the width and is not a zoom step, yet UndoZoomAll still restores the fixed
  // ranges.
  EXPECT_FALSE(fPlot.Zoomed());
  ExpectEqualScale();
  fPlot.UndoZoomAll();
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
}

TEST_F(OvPlanPlotWidgetTest, SeriesChangesOutsideTheListAreIgnored) {
  const int s = fPlot.AddSeries(EOvPlanPlotKind::Points, "Beacon 1", Qt::red, 1);
  // A negative index or one past the last series must be ignored, not added to any series.
  fPlot.SeriesAdd(s + 1, QPointF(1, 1));
  fPlot.SeriesAdd(-1, QPointF(1, 1));
  fPlot.SetSeriesVisible(s + 1, false);
  fPlot.SeriesAdd(s, QPointF(2, 3), "1 (DPT=0.0m)");
  fPlot.SetSeriesVisible(s, false);
  EXPECT_EQ(fPlot.Series(s).Count(), 1);
  EXPECT_FALSE(fPlot.Series(s).Visible());
  // Drawing with hidden and visible series, deep zoom included, must not fail.
  fPlot.SetSeriesVisible(s, true);
  // A 0.001-wide view around the dot tests drawing at extreme scale.
  fPlot.ZoomTo(QRectF(1.99, 2.99, 0.001, 0.001));
  EXPECT_FALSE(fPlot.grab().isNull());
}

// A change repaints only the pixels it touches and the window keeps the rest: after every kind
// of change, what the window holds must be what a paint of the whole widget gives.
class OvPlanPlotRepaintTest : public OvPlanPlotWidgetTest {
 protected:
  // Each beacon gets a 40-point track with 2-pixel lines and a one-point dot series in the same
  // colour. The window must be exposed before the spy is installed, then Settle finishes the first
  // paints.
  void SetUp() override {
    OvPlanPlotWidgetTest::SetUp();
    fPlot.SetAxisTitles("Easting (X)", "Northing (Y)");
    for (int i = 0; i < 3; ++i) {
      fTracks.push_back(fPlot.AddSeries(EOvPlanPlotKind::Line, "Track", kColors[i], 40));
      fPlot.SetSeriesLineWidth(fTracks.back(), 2);
      fDots.push_back(fPlot.AddSeries(EOvPlanPlotKind::Points, "Beacon", kColors[i], 1));
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fPlot));
    fPlot.installEventFilter(&fPaints);
    Settle();
  }
  // The pixels the latest paint covered.
  struct TPaintSpy : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint) {
        // Pixels is reset on each paint, so it holds only the area of the latest paint.
        Pixels = 0;
        for (const QRect& r : static_cast<QPaintEvent*>(event)->region()) {
          Pixels += r.width() * r.height();
        }
      }
      // The filter only counts and passes every event on.
      return QObject::eventFilter(watched, event);
    }
    int Pixels = 0;
  };
  // Paints what is pending.
  static void Settle() {
    // Three rounds of event processing let queued update requests turn into paints.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  // Moves a beacon as the fix page does: its dot goes, comes back with a label, its track
  // gains the point.
  void Move(int beacon, const QPointF& at) {
    fPlot.SeriesClear(fDots[beacon]);
    fPlot.SeriesAdd(fDots[beacon], at, QString("%1 (DPT=%2m)").arg(beacon + 1).arg(at.x()));
    fPlot.SeriesAdd(fTracks[beacon], at);
  }
  void ExpectWindowIsAFreshPaint(const char* step) {
    Settle();
    // The screen grab holds what partial repaints left in the window, and the widget grab is a
    // full paint. Both are converted to RGB32 so pixels compare directly.
    const QImage window = QGuiApplication::primaryScreen()
                              ->grabWindow(fPlot.winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = fPlot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(window.size(), fresh.size()) << step;
    int differ = 0;
    for (int y = 0; y < fresh.height(); ++y) {
      for (int x = 0; x < fresh.width(); ++x) differ += window.pixel(x, y) != fresh.pixel(x, y);
    }
    EXPECT_EQ(differ, 0) << step;
  }

  static constexpr Qt::GlobalColor kColors[3] = {Qt::red, Qt::darkGreen, Qt::blue};
  TPaintSpy fPaints;
  std::vector<int> fTracks;
  std::vector<int> fDots;
};

TEST_F(OvPlanPlotRepaintTest, WindowMatchesAFullPaintAfterEveryKindOfChange) {
  ExpectWindowIsAFreshPaint("empty");
  // Single points, then segments; paints between moves so that each one repaints on its own.
  // The tracks cross each other and run past the capacity, so old segments go from under and
  // over the others.
  for (int step = 0; step < 120; ++step) {
    for (int b = 0; b < 3; ++b) {
      // Each beacon gets its own phase and frequency, so the tracks cross. 120 steps exceed the
      // capacity of 40, so old segments leave the tracks.
      const double t = step * 0.15 + b * 2.1;
      Move(b, QPointF(85 * std::sin(t * (1 + 0.2 * b)), 85 * std::cos(t * 0.8)));
    }
    // Settling only every seventh step lets several moves pile up into one repaint.
    if (step % 7 == 0) Settle();
    if (step == 0) ExpectWindowIsAFreshPaint("first points");
    if (step == 1) ExpectWindowIsAFreshPaint("first segments");
  }
  ExpectWindowIsAFreshPaint("full tracks");
  // A small move repaints a small part.
  Move(1, fPlot.Series(fTracks[1]).Point(fPlot.Series(fTracks[1]).Count() - 1) + QPointF(1, 1));
  Settle();
  EXPECT_LT(fPaints.Pixels, fPlot.PlotRect().width() * fPlot.PlotRect().height() / 10);
  ExpectWindowIsAFreshPaint("small move");
  // The changes run in order with a full-paint check after each, so later steps start from the
  // state earlier ones left, for example moving a hidden track.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"hide a track", [&] { fPlot.SetSeriesVisible(fTracks[1], false); }},
      {"hidden track moves", [&] { Move(1, QPointF(-20, 30)); }},
      {"show it again", [&] { fPlot.SetSeriesVisible(fTracks[1], true); }},
      {"hide a dot", [&] { fPlot.SetSeriesVisible(fDots[0], false); }},
      {"show it again", [&] { fPlot.SetSeriesVisible(fDots[0], true); }},
      {"wider line", [&] { fPlot.SetSeriesLineWidth(fTracks[2], 5); }},
      {"narrower line", [&] { fPlot.SetSeriesLineWidth(fTracks[2], 1); }},
      {"bigger dot", [&] { fPlot.SetSeriesPointSize(fDots[2], 20); }},
      {"smaller dot", [&] { fPlot.SetSeriesPointSize(fDots[2], 4); }},
      {"clear a track", [&] { fPlot.SeriesClear(fTracks[0]); }},
      {"clear a dot", [&] { fPlot.SeriesClear(fDots[0]); }},
      {"a dot beyond the view", [&] { Move(0, QPointF(250, -400)); }},
      {"zoom", [&] { fPlot.ZoomTo(QRectF(-40, -40, 60, 60)); }},
      {"moves while zoomed", [&] { Move(2, QPointF(-10, 5)); }},
      {"scroll", [&] { fPlot.Pan(13.5, -7.25); }},
      {"undo zoom", [&] { fPlot.UndoZoomAll(); }},
      {"resize", [&] { fPlot.resize(420, 520); }},
      {"moves after resize", [&] { Move(1, QPointF(60, -60)); }},
      {"bigger font",
       [&] {
         QFont font = fPlot.font();
         font.setPointSize(font.pointSize() + 4);
         fPlot.setFont(font);
       }},
      {"moves with the new font", [&] { Move(2, QPointF(-70, -75)); }},
      {"axis titles", [&] { fPlot.SetAxisTitles("East", "North"); }},
  };
  for (const auto& change : changes) {
    change.second();
    ExpectWindowIsAFreshPaint(change.first);
  }
}

}  // namespace

namespace {

// ---- Finding the beacons: Fit, wheel zoom, edge arrows -----------------------------------------

class OvPlanPlotNavTest : public OvPlanPlotWidgetTest {
 protected:
  // Adds a one-point series whose name and marker are both the given marker text.
  int AddDot(const QPointF& at, const QString& marker) {
    const int index = fPlot.AddSeries(EOvPlanPlotKind::Points, marker, Qt::red, 1);
    fPlot.SetSeriesMarker(index, marker);
    fPlot.SeriesAdd(index, at);
    return index;
  }
  // Fake wheel notches over a widget position.
  void Wheel(const QPointF& at, int notches) {
    // 120 units per notch is the wheel delta Qt uses for one notch. The event goes straight to the
    // widget, with no window system involved.
    QWheelEvent event(at, fPlot.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&fPlot, &event);
  }
};

TEST_F(OvPlanPlotNavTest, FitShowsEveryDotWithAMarginAtEqualScaleAndUndoReturns) {
  AddDot(QPointF(0, 0), "1");
  AddDot(QPointF(112.7, 3), "5");
  AddDot(QPointF(-20, -40), "7");
  // The hidden dot lies far outside, so counting it would change the fitted view.
  const int hidden = AddDot(QPointF(900, 900), "9");
  fPlot.SetSeriesVisible(hidden, false);  // a hidden beacon does not count
  fPlot.Fit();
  const QRectF view = fPlot.View();
  EXPECT_DOUBLE_EQ(view.width(), view.height());
  ExpectEqualScale();
  // The bounding box is 132.7 wide: the view is that plus a tenth on either side, centred.
  EXPECT_NEAR(view.width(), 132.7 * 1.2, 1e-9);
  EXPECT_NEAR(view.center().x(), (112.7 - 20) / 2, 1e-9);
  EXPECT_NEAR(view.center().y(), (3 - 40) / 2.0, 1e-9);
  for (const QPointF& p : {QPointF(0, 0), QPointF(112.7, 3), QPointF(-20, -40)}) {
    EXPECT_GT(p.x(), view.left() + 0.05 * view.width());
    EXPECT_LT(p.x(), view.right() - 0.05 * view.width());
  }
  EXPECT_TRUE(fPlot.UndoZoom());
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
}

TEST_F(OvPlanPlotNavTest, FitOfOneDotOrNoneKeepsASensibleView) {
  // With no dots, Fit must keep the fixed ranges.
  fPlot.Fit();
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));  // nothing to show: the fixed ranges
  AddDot(QPointF(30, 40), "2");
  fPlot.Fit();
  // A single dot has no extent, so the view takes kFitMinSpan, centred on the dot.
  EXPECT_DOUBLE_EQ(fPlot.View().width(), TOvPlanPlot::kFitMinSpan);
  EXPECT_EQ(fPlot.View().center(), QPointF(30, 40));
}

TEST_F(OvPlanPlotNavTest, WheelZoomsAboutTheCursorAndOneTurnIsOneUndoStep) {
  const QPointF cursor = fPlot.ToPixel(QPointF(50, -25));
  Wheel(cursor, 1);
  Wheel(cursor, 2);
  // Three notches each scale the width by 0.8: 200 × 0.512 = 102.4.
  EXPECT_NEAR(fPlot.View().width(), 200 * std::pow(0.8, 3), 1e-9);
  ExpectEqualScale();
  // The value under the cursor stays under it (within the pixel or two the axis labels' new
  // width moves the plot by).
  const QPointF now = fPlot.ToPixel(QPointF(50, -25));
  EXPECT_NEAR(now.x(), cursor.x(), 2.0);
  EXPECT_NEAR(now.y(), cursor.y(), 2.0);
  // Three notches out restore the width of 200, and both turns together count as a single undo
  // step.
  Wheel(cursor, -3);
  EXPECT_NEAR(fPlot.View().width(), 200, 1e-9);
  EXPECT_EQ(fPlot.ZoomDepth(), 1);
  EXPECT_TRUE(fPlot.UndoZoom());
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
}

TEST_F(OvPlanPlotNavTest, ADotOutsideTheViewGetsAnArrowAtTheEdgeWithItsNumber) {
  AddDot(QPointF(0, 0), "1");
  AddDot(QPointF(112.7, 0), "5");  // east, just off the plot
  AddDot(QPointF(0, -300), "12");  // far south
  // The dot at 112.7 lies east of the view's right edge of 100, and the one at -300 lies far
  // south. The dot at the origin is visible, so two marks are expected.
  std::vector<TOvPlanPlot::TEdgeMark> marks = fPlot.EdgeMarks();
  ASSERT_EQ(marks.size(), 2u);
  std::sort(marks.begin(), marks.end(),
            [](const auto& a, const auto& b) { return a.Marker < b.Marker; });
  const QRectF plot(fPlot.PlotRect());
  EXPECT_EQ(marks[0].Marker, "12");
  EXPECT_NEAR(marks[0].Direction.y(), 1.0, 1e-9);  // down the widget
  EXPECT_NEAR(marks[0].Tip.y(), plot.bottom(), 4);
  EXPECT_EQ(marks[1].Marker, "5");
  EXPECT_NEAR(marks[1].Direction.x(), 1.0, 1e-9);
  EXPECT_NEAR(marks[1].Tip.x(), plot.right(), 4);
  EXPECT_NEAR(marks[1].Tip.y(), plot.center().y(), 1);
  // The arrows are drawn: the pixel just inside the right edge takes the dot's colour.
  const QImage image = fPlot.grab().toImage();
  // Stepping 7 pixels back from the tip along the arrow lands inside the arrow. The point is
  // scaled by the device pixel ratio because the grabbed image is in device pixels.
  const QPoint inside = (marks[1].Tip - marks[1].Direction * 7).toPoint();
  const QColor arrow(image.pixel(inside * image.devicePixelRatio()));
  EXPECT_GT(arrow.red(), 200);
  EXPECT_LT(arrow.green(), 80);
  // Once everything is in view there are none.
  fPlot.Fit();
  EXPECT_TRUE(fPlot.EdgeMarks().empty());
}

}  // namespace
