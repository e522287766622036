#include "ui/OvSignalChart.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QGraphicsScene>
#include <QTest>
#include <QValueAxis>
#include <algorithm>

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

}  // namespace
