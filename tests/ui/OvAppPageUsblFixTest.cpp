/*
 * Tests the fix page, which lists USBL fixes for beacons 1 to 15 in a grid and plots each beacon
 * as a dot plus a track on a plan plot. Lines built by OvUsblFixLine go through the fixture's
 * Receive, which waits for the page's next drawn frame so checks see the grid and plot updated.
 * Fix() builds a fix from source id, flags and position, and Cell, Dot and Track read a beacon's
 * grid row and plot series. Visibility follows each beacon's enabled setting, and the local beacon
 * chosen by SetLocalBeacon is pinned at the origin.
 */
#include "ui/OvAppPageUsblFix.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "OvUsblTestSupport.h"
#include "UiTestUtil.h"
#include "core/OvSettings.h"
#include "ui/OvPlanPlot.h"

namespace {

class OvAppPageUsblFixTest : public OvUsblAppTest {
 protected:
  void SetUp() override {
    OvUsblAppTest::SetUp();
    fPage.reset(OvCreatePage<TOvAppPageUsblFix>());
    fPage->resize(1100, 800);
    fPage->show();
  }
  void TearDown() override {
    fPage->FormDestroy();
    fPage.reset();
    OvUsblAppTest::TearDown();
  }

  // A line from the beacon, and the page once its next frame has been drawn.
  void Receive(const std::string& line) {
    // Hides the base Receive so every line is followed by a wait; a frame not drawn in time counts
    // as a failure.
    OvUsblAppTest::Receive(line);
    EXPECT_TRUE(OvWaitFrameDrawn(fPage->Frame()));
  }
  // DestId is always 1, and fields other than source, flags and position keep their defaults.
  static TOvCmdXcvrFix Fix(int src, TOvCmdXcvrFixFlags flags, double e = 0, double n = 0,
                           double d = 0) {
    TOvCmdXcvrFix fix;
    fix.SrcId = static_cast<uint8_t>(src);
    fix.DestId = 1;
    fix.Flags = flags;
    fix.Position = {e, n, d};
    return fix;
  }
  // Row id - 1 holds beacon id; the item is expected to exist for ids 1 to 15.
  QString Cell(int id, int column) const { return fPage->uFixGrid->item(id - 1, column)->text(); }
  const TOvPlanPlotSeries& Dot(int id) const {
    return fPage->uFixPlot->Series(fPage->BeaconDot(id));
  }
  const TOvPlanPlotSeries& Track(int id) const {
    return fPage->uFixPlot->Series(fPage->BeaconTrack(id));
  }
  // Beacons whose dot holds a point.
  std::vector<int> Dots() const {
    std::vector<int> ids;
    // Scanning ids in ascending order keeps the result sorted.
    for (int id = 1; id <= 15; ++id) {
      if (Dot(id).Count() > 0) ids.push_back(id);
    }
    return ids;
  }

  std::unique_ptr<TOvAppPageUsblFix> fPage;
};

// A fresh page has 15 rows and 15 columns with latitude and longitude hidden, a colour per beacon,
// and a fixed -100 to 100 square view.
TEST_F(OvAppPageUsblFixTest, StartsWithColouredRowsHeadersAndTheFixedSquarePlot) {
  EXPECT_EQ(fPage->Caption(), "Fix");
  const QStringList headers = {
      "",           "Visible",    "Att Yaw",     "Att Pitch",     "Att Roll",     "VOS",
      "Range Time", "Range Dist", "Sig Azimuth", "Sig Elevation", "Pos Northing", "Pos Easting",
      "Pos Depth",  "Latitude",   "Longitude"};
  QTableWidget* grid = fPage->uFixGrid;
  ASSERT_EQ(grid->columnCount(), headers.size());
  ASSERT_EQ(grid->rowCount(), 15);
  for (int c = 0; c < grid->columnCount(); ++c) {
    EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
    // The geographic columns wait, hidden, for a located fix.
    EXPECT_EQ(grid->isColumnHidden(c), c >= TOvAppPageUsblFix::colLatitude) << c;
    grid->setColumnHidden(c, false);  // as a located fix does; then they fit like the rest
    EXPECT_GE(grid->columnWidth(c), 80);
    // Headers are never cut short.
    EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(headers[c]) + 8);
  }
  // "Beacon 10" to "Beacon 15" fit beside their colour squares, and so do the widest values.
  const QFontMetrics metrics(grid->font());
  // 16 leaves room for the colour square icon, plus an 8 margin.
  EXPECT_GE(grid->columnWidth(TOvAppPageUsblFix::colBeacon),
            metrics.horizontalAdvance(QStringLiteral("Beacon 15")) + 16 + 8);
  EXPECT_GE(grid->columnWidth(TOvAppPageUsblFix::colVos),
            metrics.horizontalAdvance(QStringLiteral("-1500.0 m/s")) + 8);
  // One colour per beacon, indexed by id - 1.
  const char* colors[] = {"#884400", "#ff0000", "#ff8800", "#ffff00", "#88ff00",
                          "#00ff00", "#00ff88", "#00ffff", "#0088ff", "#0000ff",
                          "#8800ff", "#ff00ff", "#ff0088", "#888888", "#444444"};
  for (int id = 1; id <= 15; ++id) {
    EXPECT_EQ(Cell(id, TOvAppPageUsblFix::colBeacon), QString("Beacon %1").arg(id));
    EXPECT_FALSE(grid->item(id - 1, 0)->icon().isNull());
    EXPECT_EQ(fPage->BeaconColor(id).name(), colors[id - 1]);
    EXPECT_EQ(Dot(id).Color(), fPage->BeaconColor(id));
    EXPECT_EQ(Track(id).Color(), fPage->BeaconColor(id));
    EXPECT_EQ(Dot(id).Title(), QString("Beacon %1").arg(id));
    EXPECT_EQ(Dot(id).PointSize(), 8);
    EXPECT_EQ(Track(id).LineWidth(), 2);
    EXPECT_EQ(Track(id).Capacity(), 1000);
    // Never fixed: zeros and "N/A".
    EXPECT_EQ(Cell(id, TOvAppPageUsblFix::colVos), "0.0 m/s");
    EXPECT_EQ(Cell(id, TOvAppPageUsblFix::colRangeDist), "N/A");
    // Every beacon is visible by default and nothing is plotted without a local beacon.
    EXPECT_TRUE(fPage->VisibleCheck(id)->isChecked());
    EXPECT_TRUE(fPage->VisibleCheck(id)->isEnabled());
  }
  EXPECT_TRUE(Dots().empty());
  EXPECT_EQ(fPage->uFixPlot->XTitle(), "Easting (X)");
  EXPECT_EQ(fPage->uFixPlot->YTitle(), "Northing (Y)");
  EXPECT_EQ(fPage->uFixPlot->View(), QRectF(-100, -100, 200, 200));
  EXPECT_GE(fPage->grpBeacons->minimumHeight(), 75);
}

// A second fix replaces the single dot point and its label but appends to the track; the label
// shows the id and the depth to one decimal.
TEST_F(OvAppPageUsblFixTest, FixMovesTheDotWithItsLabelAndExtendsTheTrack) {
  Receive(OvUsblFixLine(Fix(5, {FIX_POSITION_VALID}, 10, -20, 30)));
  ASSERT_EQ(Dot(5).Count(), 1);
  EXPECT_EQ(Dot(5).Point(0), QPointF(10, -20));
  EXPECT_EQ(Dot(5).Label(0), "5 (DPT=30.0m)");
  ASSERT_EQ(Track(5).Count(), 1);
  Receive(OvUsblFixLine(Fix(5, {FIX_POSITION_VALID}, 11.5, -19, 31)));
  EXPECT_EQ(Dot(5).Count(), 1);
  EXPECT_EQ(Dot(5).Point(0), QPointF(11.5, -19));
  EXPECT_EQ(Dot(5).Label(0), "5 (DPT=31.0m)");
  ASSERT_EQ(Track(5).Count(), 2);
  EXPECT_EQ(Track(5).Point(0), QPointF(10, -20));
  EXPECT_EQ(Track(5).Point(1), QPointF(11.5, -19));
  EXPECT_EQ(Dots(), std::vector<int>{5});
  SaveScreenshot(fPage.get(), "UsblFixPage");
}

// FixAdd fills the track to its 1000-point capacity directly. The received fix drops point 0,
// (-100, 0), so (-99, 0.1) from i = 1 becomes first and (99, 99.9) from i = 999 moves to index
// 998.
TEST_F(OvAppPageUsblFixTest, TheThousandAndFirstPositionDropsTheOldest) {
  for (int i = 0; i < 1000; ++i) fPage->FixAdd(7, {double(i % 200) - 100, double(i) / 10, 1});
  ASSERT_EQ(Track(7).Count(), 1000);
  Receive(OvUsblFixLine(Fix(7, {FIX_POSITION_VALID}, 42, 43, 2)));
  ASSERT_EQ(Track(7).Count(), 1000);
  EXPECT_EQ(Track(7).Point(0), QPointF(-99, 0.1));
  EXPECT_EQ(Track(7).Point(998), QPointF(99, 99.9));
  EXPECT_EQ(Track(7).Point(999), QPointF(42, 43));
  EXPECT_EQ(Dot(7).Point(0), QPointF(42, 43));
}

// With the filter error flag set, the table shows the new position while the plot keeps the
// previous dot and track length.
TEST_F(OvAppPageUsblFixTest, FilteredPositionIsTabulatedButNotPlotted) {
  Receive(OvUsblFixLine(Fix(4, {FIX_POSITION_VALID}, 1, 2, 3)));
  Receive(OvUsblFixLine(Fix(4, {FIX_POSITION_VALID, FIX_POSITION_FLTERR}, 50, 60, 70)));
  EXPECT_EQ(Cell(4, TOvAppPageUsblFix::colPosEasting), "50.0 m");
  EXPECT_EQ(Cell(4, TOvAppPageUsblFix::colPosNorthing), "60.0 m");
  EXPECT_EQ(Cell(4, TOvAppPageUsblFix::colPosDepth), "70.0 m");
  EXPECT_EQ(Dot(4).Point(0), QPointF(1, 2));
  EXPECT_EQ(Track(4).Count(), 1);
  // Without a position only the table changes.
  TOvCmdXcvrFix noPos = Fix(4, {FIX_RANGE_VALID});
  noPos.RangeDist = 12.3;
  Receive(OvUsblFixLine(noPos));
  EXPECT_EQ(Cell(4, TOvAppPageUsblFix::colRangeDist), "12.3 m");
  // A range-only fix sets the position columns back to N/A.
  EXPECT_EQ(Cell(4, TOvAppPageUsblFix::colPosEasting), "N/A");
  EXPECT_EQ(Track(4).Count(), 1);
}

// Attitude and VOS columns are always filled; range, USBL and position columns depend on their own
// flags. The enhanced flag with the valid flag still counts as a position.
TEST_F(OvAppPageUsblFixTest, ColumnsShowTheFixOrNotAvailableByFlag) {
  TOvCmdXcvrFix fix = Fix(9, {}, -12.3, 45.6, 7.8);
  fix.Attitude = {123.4, -5.6, 7.8};
  fix.Vos = 1500.2;
  fix.RangeCount = 1000;
  fix.RangeTime = 0.5;
  fix.RangeDist = 750.1;
  fix.UsblRssi = {-50, -51, -52, -53};
  fix.UsblAngle = {-170.5, 30.2};
  struct Case {
    TOvCmdXcvrFixFlags Flags;
    bool Range, Usbl, Position;
  };
  const Case cases[] = {{{}, false, false, false},
                        {{FIX_RANGE_VALID}, true, false, false},
                        {{FIX_USBL_VALID}, false, true, false},
                        {{FIX_POSITION_VALID, FIX_POSITION_ENHANCED}, false, false, true},
                        {{FIX_RANGE_VALID, FIX_USBL_VALID, FIX_POSITION_VALID}, true, true, true}};
  for (const Case& c : cases) {
    fix.Flags = c.Flags;
    Receive(OvUsblFixLine(fix));
    auto expect = [&](int column, bool valid, const char* text) {
      EXPECT_EQ(Cell(9, column), valid ? QString::fromUtf8(text) : QString("N/A"))
          << "flags " << c.Flags.Bits() << " column " << column;
    };
    expect(TOvAppPageUsblFix::colAttYaw, true, "123.4 °");
    expect(TOvAppPageUsblFix::colAttPitch, true, "-5.6 °");
    expect(TOvAppPageUsblFix::colAttRoll, true, "7.8 °");
    expect(TOvAppPageUsblFix::colVos, true, "1500.2 m/s");
    expect(TOvAppPageUsblFix::colRangeTime, c.Range, "0.5 s");
    expect(TOvAppPageUsblFix::colRangeDist, c.Range, "750.1 m");
    expect(TOvAppPageUsblFix::colSigAzimuth, c.Usbl, "-170.5 °");
    expect(TOvAppPageUsblFix::colSigElevation, c.Usbl, "30.2 °");
    expect(TOvAppPageUsblFix::colPosNorthing, c.Position, "45.6 m");
    expect(TOvAppPageUsblFix::colPosEasting, c.Position, "-12.3 m");
    expect(TOvAppPageUsblFix::colPosDepth, c.Position, "7.8 m");
  }
  // BeaconFix keeps the whole fix, including all four RSSI values that no column shows.
  EXPECT_EQ(fPage->BeaconFix(9).UsblRssi.size(), 4u);
}

// Ids 0, 16 and 255 must change nothing through Receive, FixAdd or FixClear.
TEST_F(OvAppPageUsblFixTest, IdentifiersOutsideOneToFifteenAreIgnored) {
  for (int id : {0, 16, 255}) {
    Receive(OvUsblFixLine(Fix(id, {FIX_POSITION_VALID, FIX_RANGE_VALID}, 5, 5, 5)));
    fPage->FixAdd(id, {1, 1, 1});
    fPage->FixClear(id);
  }
  EXPECT_TRUE(Dots().empty());
  for (int id = 1; id <= 15; ++id) EXPECT_EQ(Cell(id, TOvAppPageUsblFix::colRangeDist), "N/A");
}

// Clicking the check writes the beacon's enabled setting and hides its dot and track; other
// beacons keep theirs.
TEST_F(OvAppPageUsblFixTest, VisibleCheckIsTheAcousticBatchFlag) {
  fPage->FixAdd(3, {1, 2, 3});
  QCheckBox* check = fPage->VisibleCheck(3);
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_FALSE(check->isChecked());
  EXPECT_FALSE(fApp->Settings()->BeaconEnabled(3));
  EXPECT_FALSE(Dot(3).Visible());
  EXPECT_FALSE(Track(3).Visible());
  EXPECT_TRUE(fApp->Settings()->BeaconEnabled(4));
  QTest::mouseClick(check, Qt::LeftButton);
  EXPECT_TRUE(fApp->Settings()->BeaconEnabled(3));
  EXPECT_TRUE(Dot(3).Visible());

  // The acoustic page clears the flag of beacon 6: the fix page follows when it is next shown
  // or updated.
  fApp->Settings()->SetBeaconEnabled(6, false);
  fPage->hide();
  fPage->show();
  EXPECT_FALSE(fPage->VisibleCheck(6)->isChecked());
  EXPECT_FALSE(Dot(6).Visible());
  EXPECT_FALSE(Track(6).Visible());
  fApp->Settings()->SetBeaconEnabled(6, true);
  AppNotifier->Notify(OV_NOTIFY_SETTINGS_APPLY, nullptr);
  EXPECT_TRUE(fPage->VisibleCheck(6)->isChecked());
  EXPECT_TRUE(Track(6).Visible());
}

// A double-click clears every dot and track except the local beacon's, which goes back to the
// origin at depth 0 with one hidden track point.
TEST_F(OvAppPageUsblFixTest, DoubleClickLeavesOnlyTheLocalBeacon) {
  SetLocalBeacon(2);
  for (int id : {1, 5, 15}) fPage->FixAdd(id, {double(id), 1, 1});
  EXPECT_EQ(Dots(), (std::vector<int>{1, 2, 5, 15}));
  QTest::mouseDClick(fPage->uFixPlot, Qt::LeftButton, {}, fPage->uFixPlot->rect().center());
  EXPECT_EQ(Dots(), std::vector<int>{2});
  EXPECT_EQ(Dot(2).Point(0), QPointF(0, 0));
  EXPECT_EQ(Dot(2).Label(0), "2 (DPT=0.0m)");
  for (int id = 1; id <= 15; ++id) EXPECT_EQ(Track(id).Count(), id == 2 ? 1 : 0);
  EXPECT_FALSE(Track(2).Visible());
}

// Beacon 1 gets a fix, is disabled and is then made local: its dot sits at the origin and stays
// visible, its track is hidden, its check is unchecked and disabled, and its cells from yaw onward
// are blank. Making beacon 3 local moves the pinned dot, and beacon 1's stored fix returns to the
// table.
TEST_F(OvAppPageUsblFixTest, LocalBeaconSitsAtTheOriginAndMovesWhenItsIdentifierChanges) {
  Receive(OvUsblFixLine(Fix(1, {FIX_RANGE_VALID, FIX_POSITION_VALID}, 30, 40, 5)));
  fApp->Settings()->SetBeaconEnabled(1, false);
  SetLocalBeacon(1);
  EXPECT_EQ(Dots(), std::vector<int>{1});
  EXPECT_EQ(Dot(1).Point(0), QPointF(0, 0));
  EXPECT_TRUE(Dot(1).Visible());
  EXPECT_FALSE(Track(1).Visible());
  EXPECT_FALSE(fPage->VisibleCheck(1)->isChecked());
  EXPECT_FALSE(fPage->VisibleCheck(1)->isEnabled());
  for (int column = TOvAppPageUsblFix::colAttYaw; column < TOvAppPageUsblFix::colCount; ++column) {
    EXPECT_EQ(Cell(1, column), "");
  }

  SetLocalBeacon(3);
  EXPECT_EQ(Dots(), std::vector<int>{3});
  EXPECT_EQ(Dot(3).Point(0), QPointF(0, 0));
  EXPECT_FALSE(fPage->VisibleCheck(3)->isEnabled());
  // The former local beacon takes its visibility from its setting again and shows its fix.
  EXPECT_TRUE(fPage->VisibleCheck(1)->isEnabled());
  EXPECT_FALSE(fPage->VisibleCheck(1)->isChecked());
  EXPECT_FALSE(Track(1).Visible());
  EXPECT_EQ(Cell(1, TOvAppPageUsblFix::colPosEasting), "30.0 m");
  // A click on the local beacon's box changes nothing.
  QTest::mouseClick(fPage->VisibleCheck(3), Qt::LeftButton);
  EXPECT_TRUE(fApp->Settings()->BeaconEnabled(3));
}

}  // namespace

namespace {

// Beacon 5 at easting 112.7 lies outside the default -100 to 100 view and gets an edge mark in its
// colour. The fit button and the Home key must both widen the view to include it.
TEST_F(OvAppPageUsblFixTest, ABeaconOffThePlotIsMarkedAndFitOrHomeBringsItIntoView) {
  Receive(OvUsblFixLine(Fix(5, {FIX_POSITION_VALID}, 112.7, 10, 20)));
  Receive(OvUsblFixLine(Fix(3, {FIX_POSITION_VALID}, -30, 40, 20)));
  TOvPlanPlot* plot = fPage->uFixPlot;
  ASSERT_FALSE(plot->View().contains(QPointF(112.7, 10)));
  // The beacon outside the view shows as an arrow with its number; the one inside does not.
  const auto marks = plot->EdgeMarks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].Marker, "5");
  EXPECT_EQ(marks[0].Color, fPage->BeaconColor(5));
  // The gestures are explained in one line under the plot.
  EXPECT_TRUE(fPage->uFixHintLbl->isVisible());
  EXPECT_TRUE(fPage->uFixHintLbl->text().contains("wheel"));

  fPage->uFixFitBtn->click();
  EXPECT_TRUE(plot->View().contains(QPointF(112.7, 10)));
  EXPECT_TRUE(plot->View().contains(QPointF(-30, 40)));
  EXPECT_TRUE(plot->EdgeMarks().empty());

  // Home does the same from anywhere on the page.
  plot->UndoZoomAll();
  fPage->activateWindow();
  fPage->uFixGrid->setFocus();
  // Key events go to the focused widget, so the test waits up to five seconds for the grid to take
  // focus.
  ASSERT_TRUE(QTest::qWaitFor([this] { return fPage->uFixGrid->hasFocus(); }, 5000));
  QTest::keyClick(fPage->uFixGrid, Qt::Key_Home);
  EXPECT_TRUE(plot->View().contains(QPointF(112.7, 10)));

  // A double-click still clears the plot.
  QTest::mouseDClick(plot, Qt::LeftButton, {}, plot->rect().center());
  EXPECT_EQ(Dot(5).Count(), 0);
}

}  // namespace
