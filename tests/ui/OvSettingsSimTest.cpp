// The status and settings pages against the in-process virtual beacon (port "SIM"): the
// settings read at connection fill the settings page, an edit applied there reaches the
// beacon and comes back, and the beacon's status reports fill the status page.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "core/OvApp.h"
#include "core/OvComPortSwitch.h"
#include "core/OvSettings.h"
#include "framework/KvApp.h"
#include "sim/port/OvSimPort.h"
#include "support/TestApp.h"
#include "support/TestWait.h"
#include "ui/OvAppPageSettings.h"
#include "ui/OvAppPageStatus.h"
#include "ui/OvStatusValueEdit.h"
#include "ui/OvStripChart.h"

namespace {

constexpr int kWaitMs = kOvTestWaitMs;

class OvSettingsSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fHarness = std::make_unique<TOvTestApp>();
    fApp = &fHarness->App();
    fSettingsPage.reset(OvCreatePage<TOvAppPageSettings>());
    fStatusPage.reset(OvCreatePage<TOvAppPageStatus>());
    for (QWidget* page :
         {static_cast<QWidget*>(fSettingsPage.get()), static_cast<QWidget*>(fStatusPage.get())}) {
      page->resize(900, 700);
      page->show();
    }
    ASSERT_TRUE(fHarness->ConnectSim(OvSimPortDefaultConfig()));
  }
  void TearDown() override {
    fApp->CommsDisconnect();
    fSettingsPage->FormDestroy();
    fStatusPage->FormDestroy();
    fSettingsPage.reset();
    fStatusPage.reset();
    fApp = nullptr;
    fHarness.reset();
  }
  TOvStatusValueEdit* Edit(const char* name) {
    return fSettingsPage->findChild<TOvStatusValueEdit*>(QLatin1String(name));
  }

  std::unique_ptr<TOvTestApp> fHarness;
  TOvApp* fApp = nullptr;
  std::unique_ptr<TOvAppPageSettings> fSettingsPage;
  std::unique_ptr<TOvAppPageStatus> fStatusPage;
};

TEST_F(OvSettingsSimTest, AppliedEditReachesTheBeaconAndNothingElseChanges) {
  const TOvCmdSettings before = OvSimPortBeacon()->Settings();
  EXPECT_EQ(fSettingsPage->uXcvrBeaconIdSpn->value(), before.XcvrBeaconId);
  EXPECT_TRUE(fSettingsPage->uInfoHardwareEdt->text().startsWith("Part Number = KV"));
  EXPECT_FALSE(fSettingsPage->uSettingsApplyBtn->isEnabled());

  TOvStatusValueEdit* salinity = Edit("uEnvSalinityEdt");
  salinity->selectAll();
  salinity->del();
  QTest::keyClicks(salinity, QStringLiteral("12.5"));
  ASSERT_TRUE(fSettingsPage->uSettingsApplyBtn->isEnabled());
  QTest::mouseClick(fSettingsPage->uSettingsApplyBtn, Qt::LeftButton);
  // The beacon takes the record, the program reads it back, and the page is clean again.
  ASSERT_TRUE(QTest::qWaitFor(
      [this] {
        return OvSimPortBeacon()->Settings().EnvSalinity == 12.5 &&
               !fSettingsPage->uSettingsApplyBtn->isEnabled();
      },
      kWaitMs));
  TOvCmdSettings expected = before;
  expected.EnvSalinity = 12.5;
  EXPECT_EQ(OvSimPortBeacon()->Settings(), expected);
  EXPECT_EQ(OvSimPortBeacon()->SavedSettings(), expected);
  EXPECT_EQ(salinity->text(), "12.5 ppt");
  // The read-back matched what was sent: nothing is reported as not taken.
  EXPECT_TRUE(fSettingsPage->uSettingsNoticeLbl->text().isEmpty());
}

TEST_F(OvSettingsSimTest, StatusReportsFillTheStatusPage) {
  const TOvCmdSettings& beacon = OvSimPortBeacon()->Settings();
  EXPECT_EQ(fStatusPage->StatusFields(), beacon.StatusFields);
  EXPECT_EQ(fStatusPage->uUpdateBtn->isEnabled(), beacon.StatusMode == STATUS_MODE_MANUAL);
  const int before = fStatusPage->uAttitudeChart->Count();
  if (fStatusPage->uUpdateBtn->isEnabled())
    QTest::mouseClick(fStatusPage->uUpdateBtn, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor(
      [this] { return fStatusPage->uEnvSupplyEdt->text() != QStringLiteral("0.00 V"); }, kWaitMs));
  EXPECT_TRUE(fStatusPage->uEnvSupplyEdt->text().endsWith(" V"));
  EXPECT_EQ(fStatusPage->uAttitudeChart->Count(), before);  // full history, shifted
}

}  // namespace
