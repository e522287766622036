/*
 * Tests the strip chart in three layers. TOvStripChartHistory is checked against a std::deque
 * model: it appends while below the limit passed to Add and drops its oldest sample at or above
 * it. The thinning turns a history into a minimum and a maximum per plot column. TOvStripChart,
 * built from a TOvStripChartDef, is checked for its zoom undo stack, the scroll permission
 * callback, mouse gestures, legend check boxes and what it actually draws. Drawing tests grab the
 * viewport image and look for the series colours down the plot's middle column.
 */
#include "ui/OvStripChart.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineSeries>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <deque>
#include <random>

#include "ui/OvStripChartHistory.h"
#include "ui/OvStripChartThin.h"
#include "ui/OvStripChartView.h"

namespace {

// Gives the samples oldest first, so a ring that has wrapped still compares with a plain vector.
std::vector<float> Values(const TOvStripChartHistory& h) {
  return h.ToVector();
}

TEST(OvStripChartHistoryTest, ResetFillsZerosAndSamplesScrollLeft) {
  TOvStripChartHistory h;
  // Reset(5) gives five zeros; with limit 5 each Add drops the front, so after 1 and 2 the history
  // is {0,0,0,1,2}.
  h.Reset(5);
  EXPECT_EQ(Values(h), std::vector<float>(5, 0.0f));
  h.Add(1, 5);
  EXPECT_EQ(Values(h), (std::vector<float>{0, 0, 0, 0, 1}));
  h.Add(2, 5);
  EXPECT_EQ(Values(h), (std::vector<float>{0, 0, 0, 1, 2}));
  for (float v : {3.0f, 4.0f, 5.0f}) h.Add(v, 5);
  EXPECT_EQ(Values(h), (std::vector<float>{1, 2, 3, 4, 5}));
  h.Add(6, 5);
  EXPECT_EQ(Values(h), (std::vector<float>{2, 3, 4, 5, 6}));
  EXPECT_EQ(h.Last(), 6.0f);
}

TEST(OvStripChartHistoryTest, AppendsBelowTheLimitAndKeepsItsLengthAtOrAbove) {
  // Each case is a reset length, the limit given to every Add, the number of Adds (values 1 up to
  // adds) and the expected Count; for example {6,3,4,6} starts already above limit 3, so all four
  // Adds shift and the length stays 6.
  struct Case {
    int reset, limit, adds;
    int expectedCount;
  } cases[] = {
      {0, 3, 2, 2},  // appends
      {0, 3, 7, 3},  // fills, then shifts
      {3, 6, 5, 6},  // a longer limit after the reset grows the history
      {6, 3, 4, 6},  // a shorter limit keeps the longer history and shifts
      {4, 0, 3, 4},  // no room at all: shifts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.reset << "/" << c.limit << "/" << c.adds);
    TOvStripChartHistory h;
    h.Reset(c.reset);
    // The model keeps the same rule: push while shorter than the limit, otherwise pop the front
    // and push.
    std::deque<float> model(static_cast<size_t>(c.reset), 0.0f);
    for (int i = 1; i <= c.adds; ++i) {
      h.Add(static_cast<float>(i), c.limit);
      if (static_cast<int>(model.size()) < c.limit) {
        model.push_back(static_cast<float>(i));
      } else if (!model.empty()) {
        model.pop_front();
        model.push_back(static_cast<float>(i));
      }
    }
    EXPECT_EQ(h.Count(), c.expectedCount);
    EXPECT_EQ(Values(h), std::vector<float>(model.begin(), model.end()));
  }
}

// A long random run against a plain list: the ring wraps, grows and shrinks its limit.
TEST(OvStripChartHistoryTest, MatchesAPlainListOverRandomLimits) {
  // Seed 7 makes the run repeatable; limits range from 5 to 34 and values from -500 to 499.
  std::mt19937 random(7);
  TOvStripChartHistory h;
  h.Reset(10);
  std::deque<float> model(10, 0.0f);
  for (int step = 0; step < 5000; ++step) {
    const int limit = 5 + static_cast<int>(random() % 30);
    const float v = static_cast<float>(random() % 1000) - 500.0f;
    h.Add(v, limit);
    if (static_cast<int>(model.size()) < limit) {
      model.push_back(v);
    } else {
      model.pop_front();
      model.push_back(v);
    }
    ASSERT_EQ(h.Count(), static_cast<int>(model.size()));
    // The count is checked at every step, but the full contents and the range only at every 97th
    // step.
    if (step % 97 == 0) {
      ASSERT_EQ(Values(h), std::vector<float>(model.begin(), model.end()));
      float lo, hi;
      ASSERT_TRUE(h.Range(lo, hi));
      EXPECT_EQ(lo, *std::min_element(model.begin(), model.end()));
      EXPECT_EQ(hi, *std::max_element(model.begin(), model.end()));
    }
  }
}

// Range returns false for an empty history and leaves its outputs as they were, so lo is still 1.
TEST(OvStripChartHistoryTest, EmptyHistoryHasNoRange) {
  TOvStripChartHistory h;
  float lo = 1, hi = 2;
  EXPECT_FALSE(h.Range(lo, hi));
  EXPECT_EQ(lo, 1.0f);
  EXPECT_EQ(h.Count(), 0);
}

TEST(OvStripChartThinTest, ShortHistoriesAreDrawnSampleBySample) {
  TOvStripChartHistory h;
  h.Reset(0);
  // Reset(0) and then 20 Adds under limit 100 leave 20 samples with values i*i.
  for (int i = 0; i < 20; ++i) h.Add(static_cast<float>(i * i), 100);
  QList<QPointF> points;
  OvStripChartThin(h, 10, points);  // 20 samples fit two per column
  ASSERT_EQ(points.size(), 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(points[i], QPointF(i, i * i));
  // With an x offset of 1.0, the first sample (value 0) is placed at x 1.
  OvStripChartThin(h, 10, points, 1.0);
  EXPECT_EQ(points.front(), QPointF(1, 0));
}

TEST(OvStripChartThinTest, LongHistoriesKeepEachColumnsExtremesAtFixedPositions) {
  std::mt19937 random(3);
  TOvStripChartHistory h;
  // The history starts as 10000 zeros; each round adds 777 random values in -1000..1000 at limit
  // 10000, so the length stays 10000 while the contents shift.
  h.Reset(10000);
  const int columns = 300;
  QList<QPointF> first, points;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 777; ++i) h.Add(static_cast<float>(random() % 2001) - 1000.0f, 10000);
    OvStripChartThin(h, columns, points);
    ASSERT_EQ(points.size(), 2 * columns);
    if (round == 0) first = points;
    const std::vector<float> v = Values(h);
    for (int c = 0; c < columns; ++c) {
      // Column c covers samples lo to hi-1: with 300 columns, column 0 is 0..32, column 1 is
      // 33..65 and column 2 is 66..99, so the columns differ in width by one.
      const int lo = c * 10000 / columns, hi = (c + 1) * 10000 / columns;
      const auto minIt = std::min_element(v.begin() + lo, v.begin() + hi);
      const auto maxIt = std::max_element(v.begin() + lo, v.begin() + hi);
      const QPointF a = points[2 * c], b = points[2 * c + 1];
      // The same x positions every time, whatever the samples.
      EXPECT_EQ(a.x(), first[2 * c].x());
      EXPECT_EQ(b.x(), first[2 * c + 1].x());
      EXPECT_EQ(a.x(), lo);
      EXPECT_EQ(b.x(), hi - 1);
      // Smallest and largest, in the order they occur.
      const bool minFirst = minIt - v.begin() <= maxIt - v.begin();
      EXPECT_EQ(a.y(), minFirst ? *minIt : *maxIt);
      EXPECT_EQ(b.y(), minFirst ? *maxIt : *minIt);
    }
  }
}

// A two-series definition on a -180..180 value axis; TimeFromOne makes the time axis start at 1.
TOvStripChartDef AttitudeDef() {
  TOvStripChartDef def;
  def.Name = QStringLiteral("uTestChart");
  def.Series = {{QStringLiteral("Yaw"), Qt::red}, {QStringLiteral("Pitch"), Qt::green}};
  def.ValueTitle = QStringLiteral("Angle (Degrees)");
  def.ValueFormat = QStringLiteral("%.0f");
  def.ValueMin = -180;
  def.ValueMax = 180;
  def.TimeFromOne = true;
  return def;
}

class OvStripChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fChart = std::make_unique<TOvStripChart>(AttitudeDef());
    fChart->resize(640, 300);
  }
  // One value per series, in the definition's order: a for Yaw, b for Pitch.
  void Add(float a, float b, int limit) {
    const float v[] = {a, b};
    fChart->Add(v, limit);
  }
  std::unique_ptr<TOvStripChart> fChart;
};

TEST_F(OvStripChartTest, HiddenChartDrawsNothingUntilShown) {
  fChart->resize(1000, 300);  // wide enough for 600 samples drawn one by one
  // Reset(600) gives 600 zeros, and each Add shifts, so only indices 590 to 599 hold (1, 2); this
  // is why Points(1) at 589 is still 0.
  fChart->Reset(600);
  for (int i = 0; i < 10; ++i) Add(1, 2, 600);
  EXPECT_EQ(fChart->Count(), 600);
  // While hidden, the chart only marks itself stale and builds no points until it is shown.
  EXPECT_TRUE(fChart->Stale());
  EXPECT_EQ(fChart->Points(0).size(), 0);
  fChart->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fChart.get()));
  EXPECT_FALSE(fChart->Stale());
  ASSERT_EQ(fChart->Points(0).size(), 600);
  EXPECT_EQ(fChart->Points(0).at(599), QPointF(599, 1));
  EXPECT_EQ(fChart->Points(1).at(589), QPointF(589, 0));
  EXPECT_EQ(fChart->TimeAxis()->min(), 1);
  EXPECT_EQ(fChart->TimeAxis()->max(), 600);
}

TEST_F(OvStripChartTest, LongHistoryIsThinnedToThePlotWidth) {
  fChart->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fChart.get()));
  fChart->Reset(10000);
  Add(50, -50, 10000);
  // Thinning gives at most two points per plot column, and the newest sample stays last at index
  // 9999.
  const int columns = static_cast<int>(fChart->Chart()->plotArea().width());
  ASSERT_GT(columns, 100);
  EXPECT_LE(fChart->Points(0).size(), 2 * columns);
  EXPECT_EQ(fChart->Points(0).last(), QPointF(9999, 50));
  EXPECT_EQ(fChart->History(1).Last(), -50.0f);
}

TEST_F(OvStripChartTest, ZoomKeepsAnUndoHistoryAndResetUndoesIt) {
  fChart->Reset(100);
  // The bounds are given in reverse order here, yet the axis becomes -40..20; each ZoomValue adds
  // one level to the undo stack.
  fChart->ZoomValue(20, -40);
  fChart->ZoomValue(0, 10);
  EXPECT_EQ(fChart->ZoomDepth(), 2);
  EXPECT_EQ(fChart->ValueAxis()->min(), 0);
  EXPECT_EQ(fChart->ValueAxis()->max(), 10);
  EXPECT_TRUE(fChart->UndoZoom());
  EXPECT_EQ(fChart->ValueAxis()->min(), -40);
  EXPECT_EQ(fChart->ValueAxis()->max(), 20);
  fChart->ZoomValue(1, 2);
  // Reset clears the zoom stack and restores the definition's -180..180.
  fChart->Reset(100);
  EXPECT_EQ(fChart->ZoomDepth(), 0);
  EXPECT_EQ(fChart->ValueAxis()->min(), -180);
  EXPECT_EQ(fChart->ValueAxis()->max(), 180);
  EXPECT_FALSE(fChart->UndoZoom());
}

TEST_F(OvStripChartTest, ScrollingAsksThePermissionOfEachAxis) {
  fChart->Reset(100);
  fChart->ZoomValue(-90, 90);
  std::vector<std::tuple<Qt::Orientation, double, double>> asked;
  // The callback gets the orientation and the proposed range; only vertical ranges inside
  // -180..180 are allowed.
  fChart->OnAllowScroll = [&](Qt::Orientation o, double lo, double hi) {
    asked.emplace_back(o, lo, hi);
    return o == Qt::Vertical && lo >= -180 && hi <= 180;
  };
  // The range -90..90 moved by 50 becomes -40..140; a second move would end at 190 and is refused.
  EXPECT_TRUE(fChart->Pan(0, 50));
  EXPECT_EQ(fChart->ValueAxis()->min(), -40);
  EXPECT_EQ(fChart->ValueAxis()->max(), 140);
  EXPECT_FALSE(fChart->Pan(0, 50));  // would end at 190
  EXPECT_EQ(fChart->ValueAxis()->max(), 140);
  // The time axis 1..100 moved by 5 asks for 6..105, so the third request is horizontal; an axis
  // with no move is not asked.
  EXPECT_FALSE(fChart->Pan(5, 0));  // the time axis is refused
  EXPECT_EQ(fChart->TimeAxis()->min(), 1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2], std::make_tuple(Qt::Horizontal, 6.0, 105.0));
}

TEST_F(OvStripChartTest, MouseGesturesZoomUndoAndDoubleClick) {
  fChart->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fChart.get()));
  fChart->Reset(100);
  QWidget* viewport = fChart->View()->viewport();
  const QRectF plot = fChart->Chart()->plotArea();
  // Points a quarter and three quarters down the plot stand for 90 and -90 on -180..180; the
  // tolerance of 3 covers pixel rounding.
  const QPoint top(qRound(plot.center().x()), qRound(plot.top() + plot.height() / 4));
  const QPoint bottom(top.x(), qRound(plot.top() + plot.height() * 3 / 4));
  QTest::mousePress(viewport, Qt::LeftButton, {}, top);
  QTest::mouseMove(viewport, bottom);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, bottom);
  EXPECT_EQ(fChart->ZoomDepth(), 1);
  EXPECT_NEAR(fChart->ValueAxis()->max(), 90, 3);
  EXPECT_NEAR(fChart->ValueAxis()->min(), -90, 3);
  // A drag upwards, from bottom to top, undoes one zoom level instead of zooming.
  QTest::mousePress(viewport, Qt::LeftButton, {}, bottom);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, top);
  EXPECT_EQ(fChart->ZoomDepth(), 0);
  EXPECT_EQ(fChart->ValueAxis()->max(), 180);

  QSignalSpy spy(fChart.get(), &TOvStripChart::DoubleClicked);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, top);
  EXPECT_EQ(spy.count(), 1);
}

// The chart draws its lines itself: each at its value in its series' colour, the value axis
// growing upwards or (reversed) downwards, and nothing of a series that is switched off.
TEST(OvStripChartDrawTest, LinesAreDrawnAtTheirValuesInTheSeriesColours) {
  // Each case is an axis direction and a Yaw value; Pitch is fixed at 45 and switched off.
  const struct {
    bool Reverse;
    float Value;
  } cases[] = {{false, 90}, {false, -135}, {true, 90}, {true, -135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Reverse << " " << c.Value);
    TOvStripChartDef def = AttitudeDef();
    def.ValueReverse = c.Reverse;
    TOvStripChart chart(def);
    chart.resize(640, 300);
    chart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    chart.Reset(50);
    const float values[] = {c.Value, 45};
    for (int i = 0; i < 50; ++i) chart.Add(values, 50);
    // With Pitch unchecked, no green pixel may appear.
    chart.LegendCheck(1)->setChecked(false);
    const QImage image = chart.View()->viewport()->grab().toImage();
    const QRectF plot = chart.Chart()->plotArea();
    // The share is measured from the low end: 90 gives 270/360 = 0.75 and -135 gives 0.125,
    // counted up from the bottom, or down from the top when the axis is reversed.
    const double share = (c.Value + 180.0) / 360.0;
    const double expected =
        c.Reverse ? plot.top() + share * plot.height() : plot.bottom() - share * plot.height();
    std::vector<int> red, green;
    const int x = qRound(plot.center().x());
    for (int y = qRound(plot.top()); y < qRound(plot.bottom()); ++y) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel == QColor(Qt::red)) red.push_back(y);
      if (pixel == QColor(Qt::green)) green.push_back(y);
    }
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.front(), expected, 2.0);
    EXPECT_LE(red.back() - red.front(), 2);  // a line two pixels wide
    EXPECT_TRUE(green.empty());
  }
}

TEST_F(OvStripChartTest, LegendCheckBoxesShowAndHideTheirSeries) {
  EXPECT_EQ(fChart->LegendCheck(1)->text(), "Pitch");
  // The check box name is the chart name, then the series name, then Chk.
  EXPECT_EQ(fChart->LegendCheck(1)->objectName(), "uTestChartPitchChk");
  fChart->LegendCheck(1)->setChecked(false);
  EXPECT_FALSE(fChart->Series(1)->isVisible());
  EXPECT_TRUE(fChart->Series(0)->isVisible());
  fChart->LegendCheck(1)->setChecked(true);
  EXPECT_TRUE(fChart->Series(1)->isVisible());
}

TEST(OvStripChartAutoMaxTest, RoundUpperEndAtOrAboveTheData) {
  struct Case {
    double lo, hi, expected;
  } cases[] = {{-5, 0, 0}, {-5, 12.3, 15}, {-5, 97, 100}, {-5, -5, -4}, {-5, 1e9, 1e9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hi);
    EXPECT_DOUBLE_EQ(OvStripChartAutoMax(c.lo, c.hi), c.expected);
  }
}

}  // namespace
