#include "ui/OvPlanPlot.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "ui/OvPlanPlotTicks.h"

namespace {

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
  const Case cases[] = {{200, 4, 50},   {200, 8, 50}, {200, 10, 20}, {200, 3, 100},
                        {10, 4, 5},     {1, 10, 0.1}, {0.3, 4, 0.1}, {7, 1, 10},
                        {1234, 5, 500}, {0, 5, 1},    {200, 0, 200}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(OvPlotTickStep(c.Span, c.MaxTicks), c.Step) << c.Span << " / " << c.MaxTicks;
  }
}

TEST(OvPlanPlotTest, TickLabelsTakeTheStepsDecimals) {
  EXPECT_EQ(OvPlotTickLabel(-100, 50), "-100");
  EXPECT_EQ(OvPlotTickLabel(0.5, 0.1), "0.5");
  EXPECT_EQ(OvPlotTickLabel(1.25, 0.05), "1.25");
  EXPECT_EQ(OvPlotTickLabel(-1e-17, 0.1), "0.0");
  EXPECT_EQ(OvPlotTickLabel(-1e-13, 20), "0");
}

class OvPlanPlotWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fPlot.SetRange(-100, 100, -100, 100);
    fPlot.resize(500, 400);
    fPlot.show();
  }
  // Metres per pixel across and up.
  void Scales(double& sx, double& sy) const {
    const QPointF a = fPlot.ToPixel(QPointF(0, 0));
    const QPointF b = fPlot.ToPixel(QPointF(10, 10));
    sx = 10.0 / (b.x() - a.x());
    sy = 10.0 / (a.y() - b.y());
  }
  void ExpectEqualScale() const {
    double sx = 0, sy = 0;
    Scales(sx, sy);
    EXPECT_GT(sx, 0);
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
  const QPointF back = fPlot.ToValue(fPlot.ToPixel(QPointF(12.5, -40)));
  EXPECT_NEAR(back.x(), 12.5, 1e-9);
  EXPECT_NEAR(back.y(), -40, 1e-9);
}

TEST_F(OvPlanPlotWidgetTest, WideFlatZoomAndResizesKeepEqualScale) {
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
  fPlot.ZoomTo(QRectF(0, 0, 0, 5));  // empty: ignored
  EXPECT_EQ(fPlot.ZoomDepth(), 1);
  EXPECT_TRUE(fPlot.UndoZoom());
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
  EXPECT_FALSE(fPlot.UndoZoom());
}

TEST_F(OvPlanPlotWidgetTest, DragDownRightZoomsDragUpLeftUndoesDoubleClickReports) {
  QSignalSpy dbl(&fPlot, &TOvPlanPlot::DoubleClicked);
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
  QTest::mousePress(&fPlot, Qt::LeftButton, {}, QPoint(250, 250));
  QTest::mouseRelease(&fPlot, Qt::LeftButton, {}, QPoint(150, 150));
  EXPECT_FALSE(fPlot.Zoomed());
  QTest::mouseDClick(&fPlot, Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(dbl.count(), 1);
}

TEST_F(OvPlanPlotWidgetTest, RightDragScrollsTheViewAtTheSameScale) {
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
  EXPECT_FALSE(fPlot.Zoomed());
  ExpectEqualScale();
  fPlot.UndoZoomAll();
  EXPECT_EQ(fPlot.View(), QRectF(-100, -100, 200, 200));
}

TEST_F(OvPlanPlotWidgetTest, SeriesChangesOutsideTheListAreIgnored) {
  const int s = fPlot.AddSeries(EOvPlanPlotKind::Points, "Beacon 1", Qt::red, 1);
  fPlot.SeriesAdd(s + 1, QPointF(1, 1));
  fPlot.SeriesAdd(-1, QPointF(1, 1));
  fPlot.SetSeriesVisible(s + 1, false);
  fPlot.SeriesAdd(s, QPointF(2, 3), "1 (DPT=0.0m)");
  fPlot.SetSeriesVisible(s, false);
  EXPECT_EQ(fPlot.Series(s).Count(), 1);
  EXPECT_FALSE(fPlot.Series(s).Visible());
  // Drawing with hidden and visible series, deep zoom included, must not fail.
  fPlot.SetSeriesVisible(s, true);
  fPlot.ZoomTo(QRectF(1.99, 2.99, 0.001, 0.001));
  EXPECT_FALSE(fPlot.grab().isNull());
}

}  // namespace
