#include "ui/OvFrameClock.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <vector>

#include "support/TestWait.h"

namespace {

constexpr int kIntervalMs = 200;

// A shown widget with a frame clock that records when each frame was drawn.
class OvFrameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fView.resize(100, 100);
    fView.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fView));
    fWall.start();
  }
  int Frames() const { return static_cast<int>(fDrawnAt.size()); }

  QWidget fView;
  QElapsedTimer fWall;
  std::vector<qint64> fDrawnAt;  // wall milliseconds of each frame
  TOvFrameClock fClock{&fView, [this] { fDrawnAt.push_back(fWall.elapsed()); }, kIntervalMs};
};

TEST_F(OvFrameClockTest, FirstRequestDrawsAtOnceAndABurstWaitsForOneFrame) {
  fClock.Request();
  ASSERT_EQ(Frames(), 1);
  EXPECT_FALSE(fClock.Pending());
  for (int i = 0; i < 50; ++i) fClock.Request();
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(fClock.Pending());
  ASSERT_TRUE(OvWaitFor([this] { return !fClock.Pending(); }));
  ASSERT_EQ(Frames(), 2);  // the whole burst in one frame
  EXPECT_GE(fDrawnAt[1] - fDrawnAt[0], kIntervalMs - 1);
  EXPECT_EQ(fClock.Frames(), 2);
}

TEST_F(OvFrameClockTest, FlushDrawsAWaitingFrameNowAndNothingOtherwise) {
  fClock.Flush();
  EXPECT_EQ(Frames(), 0);
  fClock.Request();
  fClock.Request();
  ASSERT_TRUE(fClock.Pending());
  fClock.Flush();
  EXPECT_EQ(Frames(), 2);
  EXPECT_FALSE(fClock.Pending());
  fClock.Flush();
  EXPECT_EQ(Frames(), 2);
}

TEST_F(OvFrameClockTest, HiddenViewDrawsNothingUntilShown) {
  fView.hide();
  fClock.Request();
  fClock.Request();
  EXPECT_TRUE(fClock.Pending());
  // Letting time pass is the point here: no frame may come while hidden.
  OvRunEvents(kIntervalMs + 100);
  fClock.Flush();
  EXPECT_EQ(Frames(), 0);
  fView.show();  // drawn before the first paint, once
  EXPECT_EQ(Frames(), 1);
  EXPECT_FALSE(fClock.Pending());
  fView.hide();
  fView.show();  // nothing waited: no frame
  EXPECT_EQ(Frames(), 1);
}

}  // namespace
