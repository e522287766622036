#include "ui/OvSignalChart.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <limits>
#include <vector>

#include "ui/OvSignalChartView.h"

namespace {

// The chart lays an axis out as soon as its range changes, with the tick step it has then: a
// range that grows a thousandfold (a page shown after hours of reports, an undone deep zoom)
// must not be laid out with a thousand times the ticks on the way.
class OvSignalChartTicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fChart.resize(600, 400);
    fChart.AxisX()->setRange(0, 1);
    fChart.AxisY()->setRange(0, 1);
    // Watches every layout that a range change makes, before the step follows the range.
    QObject::connect(fChart.AxisX(), &QValueAxis::rangeChanged, &fChart,
                     [this] { fMostItems = std::max(fMostItems, Items()); });
    TOvSignalChart::SetRoundTicks(fChart.AxisX(), 8, 1.0);
    fChart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fChart));
    QCoreApplication::processEvents();
    fBaseItems = Items();
    fMostItems = 0;
  }
  int Items() const { return static_cast<int>(fChart.Chart()->scene()->items().size()); }
  // At most 8 tick intervals, each tick with a label and a grid line, since the last check.
  void ExpectFewTicks(const char* step) {
    EXPECT_LE(fMostItems, fBaseItems + 40) << step;
    const QValueAxis* x = fChart.AxisX();
    EXPECT_LE((x->max() - x->min()) / x->tickInterval(), 8.0) << step;
    fMostItems = 0;
  }

  TOvSignalChart fChart{"uTestChart", false};
  int fBaseItems = 0;
  int fMostItems = 0;
};

TEST_F(OvSignalChartTicksTest, ARangeThatGrowsIsNeverLaidOutWithTheOldFineStep) {
  TOvSignalChart::SetAxisRange(fChart.AxisX(), 0, 3000);
  ExpectFewTicks("grown range");
  EXPECT_DOUBLE_EQ(fChart.AxisX()->tickInterval(), 500);
  // Zoomed in to a few samples and back out again.
  fChart.ZoomTo(QRectF(QPointF(10, 0), QPointF(14, 1)));
  EXPECT_DOUBLE_EQ(fChart.AxisX()->tickInterval(), 1);
  ExpectFewTicks("zoom");
  ASSERT_TRUE(fChart.UndoZoom());
  ExpectFewTicks("undone zoom");
  EXPECT_DOUBLE_EQ(fChart.AxisX()->max(), 3000);
  // A range that shrinks takes the finer step after it.
  TOvSignalChart::SetAxisRange(fChart.AxisX(), 0, 20);
  ExpectFewTicks("shrunk range");
  EXPECT_DOUBLE_EQ(fChart.AxisX()->tickInterval(), 5);
}

// Lines the chart draws itself: each against its own value axis (left or right), only while
// its series is shown, and gone when its points are emptied.
TEST(OvSignalChartDrawnTest, DrawnLinesFollowTheirAxesAndVisibility) {
  TOvSignalChart chart("uTestChart", false);
  chart.resize(600, 400);
  chart.AxisX()->setRange(0, 10);
  chart.AxisY()->setRange(0, 10);
  QValueAxis* right = chart.AxisRight();
  right->setRange(0, 100);
  QLineSeries* left = chart.AddDrawnLine("Left", Qt::red, 2);
  QLineSeries* onRight = chart.AddDrawnLine("Right", Qt::blue, 2, right);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  chart.SetDrawnPoints(left, {QPointF(0, 2.5), QPointF(10, 2.5)});
  chart.SetDrawnPoints(onRight, {QPointF(0, 75), QPointF(10, 75)});
  EXPECT_EQ(chart.DrawnPoints(left).size(), 2);
  EXPECT_EQ(left->count(), 0);  // the series itself stays empty
  // The rows of a colour in the plot's middle column, top to bottom.
  auto rows = [&chart](const QColor& colour) {
    const QImage image = chart.View()->viewport()->grab().toImage();
    const QRectF plot = chart.Chart()->plotArea();
    std::vector<int> found;
    for (int y = qRound(plot.top()); y < qRound(plot.bottom()); ++y)
      if (image.pixelColor(qRound(plot.center().x()), y) == colour) found.push_back(y);
    return found;
  };
  const QRectF plot = chart.Chart()->plotArea();
  const std::vector<int> red = rows(Qt::red), blue = rows(Qt::blue);
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(blue.empty());
  EXPECT_NEAR(red.front(), plot.bottom() - 0.25 * plot.height(), 2.0);
  EXPECT_NEAR(blue.front(), plot.bottom() - 0.75 * plot.height(), 2.0);
  onRight->setVisible(false);
  EXPECT_TRUE(rows(Qt::blue).empty());
  EXPECT_FALSE(rows(Qt::red).empty());
  chart.SetDrawnPoints(left, {});
  EXPECT_TRUE(rows(Qt::red).empty());
  // Samples that are no number or far beyond the axis leave gaps; the rest is drawn.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  chart.SetDrawnPoints(left, {QPointF(0, nan), QPointF(1, inf), QPointF(2, 1e300),
                              QPointF(3, -1e30), QPointF(4, 2.5), QPointF(10, 2.5)});
  const std::vector<int> gapped = rows(Qt::red);
  ASSERT_FALSE(gapped.empty());
  EXPECT_NEAR(gapped.front(), plot.bottom() - 0.25 * plot.height(), 2.0);
}

}  // namespace
