// The two USBL pages live on the virtual beacon: connected with fix and signal reports switched
// on (the virtual beacon's defaults), both tabs are shown and every PING exchange moves the
// plot, the table, the trace and the baseline chart.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "UiTestUtil.h"
#include "core/OvApp.h"
#include "framework/KvApp.h"
#include "sim/port/OvSimPort.h"
#include "support/TestMainWindow.h"
#include "ui/OvAppPageAcoustic.h"
#include "ui/OvAppPageUsblFix.h"
#include "ui/OvAppPageUsblSignal.h"
#include "ui/OvDropDownCombo.h"
#include "ui/OvMainFrm.h"
#include "ui/OvPlanPlot.h"

namespace {

constexpr int kWaitMs = kOvTestWaitMs;

class OvUsblPagesSimTest : public OvMainWindowTest {
 protected:
  void SetUp() override {
    OvMainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(CreateWindow({}, QSize(1200, 900)));
    ASSERT_NO_FATAL_FAILURE(ConnectSim());
  }
  // Pings a remote beacon and waits until its fix has reached the fix page.
  void Ping(int id, int track) {
    fWindow->fFormAcoustic->CmdMsgTxPingSend(id);
    TOvAppPageUsblFix* fix = fWindow->fFormFix;
    const int series = fix->BeaconTrack(id);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fix->uFixPlot->Series(series).Count() >= track; }, kWaitMs))
        << "beacon " << id;
  }
};

TEST_F(OvUsblPagesSimTest, BothTabsShowAndUpdateLive) {
  QTabWidget* tabs = fWindow->uTabPages;
  auto tabOf = [tabs](const QString& caption) {
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) == caption) return i;
    }
    return -1;
  };
  const int usblTab = tabOf(QStringLiteral("Usbl"));
  const int fixTab = tabOf(QStringLiteral("Fix"));
  ASSERT_GE(usblTab, 0);
  ASSERT_GE(fixTab, 0);
  EXPECT_TRUE(tabs->isTabVisible(usblTab));
  EXPECT_TRUE(tabs->isTabVisible(fixTab));
  tabs->setCurrentIndex(fixTab);

  TOvAppPageUsblFix* fix = fWindow->fFormFix;
  TOvAppPageUsblSignal* usbl = fWindow->fFormUsbl;
  // The local beacon of the virtual beacon sits at the origin.
  const int local = fix->LocalBeaconId();
  ASSERT_GE(local, 1);
  EXPECT_EQ(fix->uFixPlot->Series(fix->BeaconDot(local)).Point(0), QPointF(0, 0));
  for (int round = 1; round <= 3; ++round) {
    for (int id = 2; id <= 4; ++id) Ping(id, round);
  }
  for (int id = 2; id <= 4; ++id) {
    EXPECT_EQ(fix->uFixPlot->Series(fix->BeaconTrack(id)).Count(), 3) << id;
    EXPECT_NE(fix->uFixGrid->item(id - 1, TOvAppPageUsblFix::colRangeDist)->text(), "N/A");
  }
  SaveScreenshot(fWindow.get(), "UsblFixLive");

  // The signal page took every report while hidden and draws them when shown.
  EXPECT_GE(usbl->BaselineHistory(0).Count(), 9);
  EXPECT_FALSE(usbl->Correlation().Magnitude.empty());
  tabs->setCurrentIndex(usblTab);
  // Drawn when shown: wait until the charts hold what the page took.
  ASSERT_TRUE(OvWaitFor([&] {
    return usbl->fMagnitudeSeries->count() ==
               static_cast<int>(usbl->Correlation().Magnitude.size()) &&
           usbl->BaselinePoints(0).size() == usbl->BaselineHistory(0).Count();
  }));
  EXPECT_EQ(usbl->fMagnitudeSeries->count(),
            static_cast<int>(usbl->Correlation().Magnitude.size()));
  EXPECT_EQ(usbl->BaselinePoints(0).size(), usbl->BaselineHistory(0).Count());
  const int before = usbl->BaselineHistory(0).Count();
  Ping(2, 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return usbl->BaselinePoints(0).size() > before; },
                              TOvAppPageUsblSignal::kBaselineRefreshMs + kWaitMs));
  SaveScreenshot(fWindow.get(), "UsblSignalLive");
}

}  // namespace
