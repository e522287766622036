/*
 * Tests the status page by feeding it encoded status reports and checking which groups it shows,
 * how it formats values, how its three strip charts keep and shift history, and which requests its
 * buttons write. TReport builds a report whose flag byte selects which field groups follow a fixed
 * header. Report() hands those bytes to the fixture's Receive, and ShownGroups() reads back the
 * visible groups in screen order. The fixture sets the attitude history length before the page is
 * created, so every chart starts with kHistory samples. TearDown calls FormDestroy before the page
 * is released.
 */
#include "ui/OvAppPageStatus.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QValueAxis>

#include "OvSettingsTestApp.h"
#include "UiTestUtil.h"
#include "core/OvSettings.h"
#include "ui/OvStatusValueEdit.h"
#include "ui/OvStripChart.h"
#include "ui/OvStripChartView.h"

namespace {

// History length put into settings before each page is built; every chart is expected to hold
// exactly this many samples.
constexpr int kHistory = 50;

// A status report, built group by group.
struct TReport {
  // Each bit adds one group after the header: 0x01 environment, 0x02 attitude, 0x04 magnetometer
  // calibration, 0x08 accelerometer limits, 0x10 raw sensors, 0x20 compensated sensors; bits 6 and
  // 7 add no fields.
  uint8_t Flags = 0;
  // Defaults survive the fixed-point scaling in Bytes, e.g. Supply 12.0 is sent as 12000 and Vos
  // 1480.5 as 14805, so the page can show them back unchanged.
  double Supply = 12.0, Temp = -20.0, Pressure = 1.234, Depth = 12.3, Vos = 1480.5;
  double Yaw = 0, Pitch = 0, Roll = 0;
  uint8_t MagBuf = 40, MagFit = 95;
  bool MagValid = true;
  uint32_t MagAge = 3600;
  // Rows 0 and 1 are the accelerometer min and max limits; rows 2 to 4 are raw accelerometer,
  // magnetometer and gyro, each as X, Y, Z.
  int16_t Vec[5][3] = {{-1000, -990, -1010},
                       {1000, 990, 1010},
                       {123, -4, 5},
                       {6, 7, 8},
                       {9, 10, 11}};  // limits min, max; raw acc, mag, gyro
  // Compensated accelerometer, magnetometer and gyro rows; 0.25 and -1.75 exercise rounding to one
  // decimal on screen.
  float Comp[3][3] = {{0.25f, -0.5f, 1.0f}, {20.5f, 0, 0}, {0, 0, -1.75f}};

  // Writes the command id, the flag byte and a fixed 64-bit value, then only the groups whose bit
  // is set, in bit order. Values are scaled and then truncated toward zero by static_cast, so Temp
  // -20.0 goes out as -200 and Yaw 270 as 2700.
  TOvTestBytes Bytes() const {
    TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::STATUS_STATE));
    b.U8(Flags).U64(123456);
    if (Flags & 0x01) {
      b.U16(static_cast<uint16_t>(Supply * 1000)).I16(static_cast<int16_t>(Temp * 10));
      b.I32(static_cast<int32_t>(Pressure * 1000)).I32(static_cast<int32_t>(Depth * 10));
      b.U16(static_cast<uint16_t>(Vos * 10));
    }
    if (Flags & 0x02) {
      b.I16(static_cast<int16_t>(Yaw * 10)).I16(static_cast<int16_t>(Pitch * 10));
      b.I16(static_cast<int16_t>(Roll * 10));
    }
    // Validity goes out as 0xFF or 0, and the age is a 32-bit field between the buffer and fit
    // percentages.
    if (Flags & 0x04) b.U8(MagBuf).U8(MagValid ? 0xFF : 0).U32(MagAge).U8(MagFit);
    // Both limit rows share flag 0x08, so a limits group is six int16 values.
    for (int g = 0; g < 2; ++g)
      if (Flags & 0x08)
        for (int16_t v : Vec[g]) b.I16(v);
    // Raw rows 2 to 4 go out as nine int16 values under one flag.
    if (Flags & 0x10)
      for (int g = 2; g < 5; ++g)
        for (int16_t v : Vec[g]) b.I16(v);
    // Nine floats, row by row.
    if (Flags & 0x20)
      for (const auto& row : Comp)
        for (float v : row) b.F32(v);
    return b;
  }
};

class OvAppPageStatusTest : public TOvPageAppTest {
 protected:
  // The history length must be set before OvCreatePage so the charts start at that length. Waiting
  // for exposure ensures layout and frame drawing happen before any test reads geometry.
  void SetUp() override {
    TOvPageAppTest::SetUp();
    fApp->Settings()->SetAttitudeHistory(kHistory);
    fPage.reset(OvCreatePage<TOvAppPageStatus>());
    fPage->resize(900, 700);
    fPage->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fPage.get()));
  }
  // FormDestroy runs while the page still exists, before the unique_ptr deletes it and the base
  // fixture tears the app down.
  void TearDown() override {
    fPage->FormDestroy();
    fPage.reset();
    TOvPageAppTest::TearDown();
  }
  void Report(const TReport& r) { Receive(r.Bytes()); }
  // Sends the default values with only the given groups present.
  void Report(uint8_t flags) {
    TReport r;
    r.Flags = flags;
    Report(r);
  }
  // The groups on screen, top to bottom.
  std::vector<int> ShownGroups() {
    // Forces any pending layout to run so the geometry reflects the latest report before positions
    // are compared.
    fPage->uStatusScroll->widget()->layout()->activate();
    std::vector<std::pair<int, int>> shown;
    for (int i = 0; i < 6; ++i) {
      QGroupBox* g = fPage->uGroups[static_cast<size_t>(i)];
      // isVisibleTo the page judges each group against the page alone, independent of whether the
      // page window itself is on screen.
      if (g->isVisibleTo(fPage.get())) shown.emplace_back(g->geometry().top(), i);
    }
    // Pairs sort by top coordinate first, so the resulting indices are in on-screen order.
    std::sort(shown.begin(), shown.end());
    std::vector<int> order;
    for (const auto& s : shown) order.push_back(s.second);
    return order;
  }
  std::unique_ptr<TOvAppPageStatus> fPage;
};

TEST_F(OvAppPageStatusTest, FreshPageShowsEnvironmentAndAttitude) {
  // Before any report arrives, only the environment and attitude groups are shown.
  EXPECT_EQ(ShownGroups(), (std::vector<int>{0, 1}));
  const char* captions[] = {"Envrionment",
                            "Attitude",
                            "Magnetometer Calibration Status",
                            "Accelerometer Calibration Limits",
                            "Raw Sensor Data",
                            "Compensated Sensor Data"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(fPage->uGroups[static_cast<size_t>(i)]->title(), captions[i]);
  EXPECT_EQ(fPage->Caption(), "Status");
}

// Each case reports just a flag byte; shown groups must follow bits 0 to 5 in index order, and
// StatusFields must drop bits 6 and 7, e.g. 0xC9 keeps 0x09, groups 0 and 3.
TEST_F(OvAppPageStatusTest, GroupsFollowTheFieldsOfEachReportInTheirFixedOrder) {
  struct Case {
    uint8_t flags;
    std::vector<int> groups;
  } cases[] = {
      {0x02, {1}},    {0x3F, {0, 1, 2, 3, 4, 5}},
      {0x24, {2, 5}}, {0xC9, {0, 3}},  // bits 6 and 7 are not groups
      {0x00, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Report(c.flags);
    EXPECT_EQ(ShownGroups(), c.groups);
    EXPECT_EQ(fPage->StatusFields().Bits(), c.flags & 0x3Fu);
  }
  // The first shown group sits at the top of the area.
  Report(0x02);
  // Environment is shown above attitude to record where the first group starts; removing it must
  // move attitude up to that same top.
  Report(0x03);
  const int envTop = fPage->uGroups[0]->geometry().top();
  Report(0x02);
  // Called only to force the pending layout to run.
  ShownGroups();
  EXPECT_EQ(fPage->uGroups[1]->geometry().top(), envTop);
}

// LayoutCount rises only when the field set changes: repeated 0x07 reports leave it alone, and
// switching to 0x03 adds exactly one.
TEST_F(OvAppPageStatusTest, SameFieldSetDoesNotLayOutAgain) {
  Report(0x07);
  const int count = fPage->LayoutCount();
  Report(0x07);
  Report(0x07);
  EXPECT_EQ(fPage->LayoutCount(), count);
  Report(0x03);
  EXPECT_EQ(fPage->LayoutCount(), count + 1);
}

// With every group present, each edit must be read-only and show its value with a fixed number of
// decimals and its unit or axis letter.
TEST_F(OvAppPageStatusTest, ValuesShowWithTheirDecimalsPrefixesAndSuffixes) {
  TReport r;
  r.Flags = 0x3F;
  r.Yaw = 270;
  r.Pitch = -12.5;
  r.Roll = 3.2;
  Report(r);
  const std::pair<TOvStatusValueEdit*, const char*> expected[] = {
      {fPage->uEnvSupplyEdt, "12.00 V"},      {fPage->uEnvTempEdt, "-20.0 °C"},
      {fPage->uEnvPresEdt, "1.234 Bar"},      {fPage->uEnvDepthEdt, "12.3 m"},
      {fPage->uEnvVosEdt, "1480.5 m/s"},      {fPage->uAttYawEdt, "270.0 ° Yaw"},
      {fPage->uAttPitchEdt, "-12.5 ° Pitch"}, {fPage->uAttRollEdt, "3.2 ° Roll"},
      {fPage->uMagCalBufEdt, "40 %"},         {fPage->uMagCalAgeEdt, "3600 seconds"},
      {fPage->uMagCalFitEdt, "95 %"},         {fPage->uAccLimMinEdt[0], "X -1000"},
      {fPage->uAccLimMaxEdt[2], "Z 1010"},    {fPage->uAccRawEdt[0], "X 123.0"},
      {fPage->uAccRawEdt[1], "Y -4.0"},       {fPage->uGyroRawEdt[2], "Z 11.0"},
      {fPage->uAccCompEdt[0], "X 0.3"},  // 0.25 to one decimal
      {fPage->uMagCompEdt[0], "X 20.5"},      {fPage->uGyroCompEdt[2], "Z -1.8"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.first->objectName().toStdString());
    EXPECT_EQ(e.first->text(), QString::fromUtf8(e.second));
    EXPECT_TRUE(e.first->isReadOnly());
  }
  EXPECT_TRUE(fPage->uMagCalValidChk->isChecked());
  EXPECT_EQ(fPage->uMagCalBufBar->value(), 40);
  EXPECT_EQ(fPage->uMagCalFitBar->value(), 95);
  // The yaw field shows 270 as received; the chart plots it as -90.
  EXPECT_EQ(fPage->uAttitudeChart->History(0).Last(), -90.0f);
  EXPECT_EQ(fPage->uAttitudeChart->History(1).Last(), -12.5f);
  EXPECT_EQ(fPage->uEnvDepthChart->History(0).Last(), 12.3f);
  EXPECT_EQ(fPage->uEnvTempChart->History(0).Last(), -20.0f);
}

// The second report carries attitude only, so the changed Supply is not sent and the environment
// fields must keep the first report's values.
TEST_F(OvAppPageStatusTest, GroupsNotInTheReportKeepTheirValues) {
  TReport r;
  r.Flags = 0x01;
  Report(r);
  r.Flags = 0x02;
  r.Yaw = 10;
  r.Supply = 9.5;
  Report(r);
  EXPECT_EQ(fPage->uEnvSupplyEdt->text(), "12.00 V");
  EXPECT_EQ(fPage->uEnvDepthChart->History(0).Last(), 12.3f);
  // The depth chart got a single sample, so the slot just before the newest is still the initial
  // zero.
  EXPECT_EQ(fPage->uEnvDepthChart->History(0).At(kHistory - 2), 0.0f);  // one sample only
}

// Charts start filled with kHistory zeros, with a 1 to kHistory time axis and a -180 to 180
// attitude value axis.
TEST_F(OvAppPageStatusTest, ChartsKeepExactlyTheHistoryLengthAndShift) {
  for (TOvStripChart* chart :
       {fPage->uAttitudeChart, fPage->uEnvDepthChart, fPage->uEnvTempChart}) {
    EXPECT_EQ(chart->Count(), kHistory);
    for (int i = 0; i < kHistory; ++i) ASSERT_EQ(chart->History(0).At(i), 0.0f);
  }
  EXPECT_EQ(fPage->uAttitudeChart->TimeAxis()->min(), 1);
  EXPECT_EQ(fPage->uAttitudeChart->TimeAxis()->max(), kHistory);
  EXPECT_EQ(fPage->uAttitudeChart->ValueAxis()->min(), -180);
  EXPECT_EQ(fPage->uAttitudeChart->ValueAxis()->max(), 180);
  TReport r;
  r.Flags = 0x03;
  // Runs three samples past the history length to cover both filling and shifting.
  for (int n = 1; n <= kHistory + 3; ++n) {
    r.Pitch = n;
    r.Depth = n;
    Report(r);
    const TOvStripChartHistory& pitch = fPage->uAttitudeChart->History(1);
    ASSERT_EQ(pitch.Count(), kHistory);
    ASSERT_EQ(fPage->uEnvDepthChart->Count(), kHistory);
    // The newest sample is at the right edge; the first one moves left by one per sample.
    ASSERT_EQ(pitch.At(kHistory - 1), n);
    // While filling, e.g. n = 3, sample 1 sits at index 47 and index 46 is still an initial zero.
    if (n <= kHistory) {
      ASSERT_EQ(pitch.At(kHistory - n), 1.0f);
      if (n < kHistory) {
        ASSERT_EQ(pitch.At(kHistory - n - 1), 0.0f);
      }
    } else {
      // After the chart is full the oldest sample falls off, e.g. n = 53 leaves sample 4 at index
      // 0.
      ASSERT_EQ(pitch.At(0), static_cast<float>(n - kHistory + 1));
    }
  }
  // The chart was handed the whole history (50 points fit the plot) at the page's next frame.
  ASSERT_TRUE(OvWaitFrameDrawn(fPage->Frame()));
  EXPECT_EQ(fPage->uAttitudeChart->Points(1).size(), kHistory);
  // The last plotted point is the final sample, n = 53.
  EXPECT_EQ(fPage->uAttitudeChart->Points(1).at(kHistory - 1).y(), kHistory + 3);
}

// A new length of 60 takes effect on the next sample without padding, so the chart holds 51;
// ChartsClear then resets every chart and the time axis to 60.
TEST_F(OvAppPageStatusTest, HistoryLengthIsReadAtEveryResetAndSample) {
  fApp->Settings()->SetAttitudeHistory(60);
  Report(0x02);
  EXPECT_EQ(fPage->uAttitudeChart->Count(), kHistory + 1);  // appended below the new length
  fPage->ChartsClear();
  EXPECT_EQ(fPage->uAttitudeChart->Count(), 60);
  EXPECT_EQ(fPage->uEnvTempChart->Count(), 60);
  EXPECT_EQ(fPage->uAttitudeChart->TimeAxis()->max(), 60);
}

// A double-click on the temperature chart resets all three charts to kHistory zeros and undoes the
// zoom on the attitude chart, bringing its axis back to 180.
TEST_F(OvAppPageStatusTest, DoubleClickOnAnyChartClearsAllThree) {
  TReport r;
  r.Flags = 0x03;
  r.Yaw = 45;
  Report(r);
  fPage->uAttitudeChart->ZoomValue(0, 90);
  QWidget* viewport = fPage->uEnvTempChart->View()->viewport();
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->rect().center());
  for (TOvStripChart* chart :
       {fPage->uAttitudeChart, fPage->uEnvDepthChart, fPage->uEnvTempChart}) {
    EXPECT_EQ(chart->Count(), kHistory);
    EXPECT_EQ(chart->History(0).Last(), 0.0f);
    EXPECT_EQ(chart->ZoomDepth(), 0);
  }
  EXPECT_EQ(fPage->uAttitudeChart->ValueAxis()->max(), 180);
}

// Pan returns false when the move would push an axis past its limits. After zooming to -100..100,
// +80 gives -20..180, and -160 gives -180..20; on the time axis, -2 would start at -1.
TEST_F(OvAppPageStatusTest, ScrollingLimits) {
  TOvStripChart* att = fPage->uAttitudeChart;
  att->ZoomValue(-100, 100);
  EXPECT_TRUE(att->Pan(0, 80));
  EXPECT_FALSE(att->Pan(0, 1));    // upper end beyond 180
  EXPECT_TRUE(att->Pan(0, -160));  // -180 to 20
  EXPECT_FALSE(att->Pan(0, -1));   // lower end below -180
  EXPECT_FALSE(att->Pan(-2, 0));   // time axis from -1
  EXPECT_TRUE(att->Pan(-1, 0));    // 0 to 49, the last index
  EXPECT_FALSE(att->Pan(1, 0));    // beyond the last index
  // The unzoomed depth and temperature charts already span their range, so any value pan is
  // refused.
  EXPECT_FALSE(fPage->uEnvDepthChart->Pan(0, 1));
  EXPECT_FALSE(fPage->uEnvDepthChart->Pan(0, -1));
  EXPECT_FALSE(fPage->uEnvTempChart->Pan(0, 0.5));
}

// The depth axis is reversed with a fixed lower end of -5; only its upper end grows to fit data
// such as 42.
TEST_F(OvAppPageStatusTest, DepthAndTemperatureAxes) {
  TOvStripChart* depth = fPage->uEnvDepthChart;
  EXPECT_TRUE(depth->ValueAxis()->isReverse());
  EXPECT_EQ(depth->ValueAxis()->titleText(), "Depth (metres)");
  EXPECT_EQ(depth->ValueAxis()->labelFormat(), "%.2f");
  EXPECT_EQ(depth->ValueAxis()->min(), -5);
  EXPECT_FALSE(fPage->uEnvTempChart->ValueAxis()->isReverse());
  EXPECT_EQ(fPage->uEnvTempChart->ValueAxis()->titleText(), QString::fromUtf8("Temperature (°C)"));
  EXPECT_EQ(fPage->uAttitudeChart->ValueAxis()->titleText(), "Angle (Degrees)");
  TReport r;
  r.Flags = 0x01;
  r.Depth = 42.0;
  Report(r);
  EXPECT_EQ(depth->ValueAxis()->min(), -5);
  EXPECT_GE(depth->ValueAxis()->max(), 42.0);  // the upper end follows the data
  EXPECT_EQ(depth->Series(0)->name(), "Depth");
  EXPECT_EQ(fPage->uEnvTempChart->Series(0)->name(), "Temp");
}

// Each case holds a pointer to a page button, its caption and tooltip, the action byte written
// after CAL_ACTION, and whether a store sequence follows.
TEST_F(OvAppPageStatusTest, ButtonsSendTheirRequestsInOrder) {
  const int save = static_cast<int>(EOvCmdId::SETTINGS_SAVE);
  const int info = static_cast<int>(EOvCmdId::SYS_INFO);
  const int get = static_cast<int>(EOvCmdId::SETTINGS_GET);
  const int cal = static_cast<int>(EOvCmdId::CAL_ACTION);
  struct Case {
    QPushButton* TOvAppPageStatus::*button;
    const char* caption;
    const char* hint;
    int action;
    bool store;
  } cases[] = {
      {&TOvAppPageStatus::uMagCalCalcBtn, "Calcualte",
       "Calculates Magnetometer calibrations values from the current buffer contents.", 5, true},
      {&TOvAppPageStatus::uMagCalResetBtn, "Reset Buffer",
       "Clears the Magnetometer dyanmic calibration buffer contents.", 4, false},
      {&TOvAppPageStatus::uAccCalBtn, "Calcualte",
       "Calculates Accelerometer calibration values from the current Min/Max limits.", 2, true},
      {&TOvAppPageStatus::uAccResetBtn, "Reset Limits",
       "Clears the Accelerometer Min/Max limits back to zero.", 1, false},
      {&TOvAppPageStatus::uEnvPresZeroBtn, "Zero Pressure",
       "Zeroes the depth reading to the current environmental pressure.", 7, true},
      {&TOvAppPageStatus::uEnvPresResetBtn, "Reset Pressure",
       "Resets any zeroing applied to the depth reading, so 0m is at a nominal 1bar atemospheric "
       "pressure.",
       6, true},
  };
  Report(0x3F);  // every group (and so every button) on screen
  for (const Case& c : cases) {
    QPushButton* button = fPage.get()->*c.button;
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->text(), c.caption);
    EXPECT_EQ(button->toolTip(), c.hint);
    // Clearing before each click keeps one case's writes from reaching the next.
    ClearWrites();
    QTest::mouseClick(button, Qt::LeftButton);
    const std::vector<std::vector<uint8_t>> written = Written();
    ASSERT_FALSE(written.empty());
    // The first write is two bytes: the calibration command id and the action code.
    EXPECT_EQ(written[0],
              (std::vector<uint8_t>{static_cast<uint8_t>(cal), static_cast<uint8_t>(c.action)}));
    std::vector<int> expected = {cal};
    // Storing actions follow with SETTINGS_SAVE, SYS_INFO and SETTINGS_GET in that order.
    if (c.store) expected.insert(expected.end(), {save, info, get});
    EXPECT_EQ(WrittenIds(), expected);
  }
}

// Update is enabled only in manual mode, and a click writes STATUS_STATE with a zero byte.
// Settings in 1 Hz mode disable it, and their StatusFields choose the groups shown, e.g.
// magnetometer calibration and raw give groups 2 and 4.
TEST_F(OvAppPageStatusTest, UpdateIsEnabledOnlyInManualStatusMode) {
  EXPECT_TRUE(fPage->uUpdateBtn->isEnabled());  // no settings yet: all zero, manual
  ClearWrites();
  QTest::mouseClick(fPage->uUpdateBtn, Qt::LeftButton);
  EXPECT_EQ(Written(),
            (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(EOvCmdId::STATUS_STATE), 0}}));
  TOvCmdSettings s;
  s.StatusMode = STATUS_MODE_1Hz;
  s.StatusFields = {STATUS_FIELD_MAG_CAL, STATUS_FIELD_SENSOR_RAW};
  ReceiveSettings(s);
  EXPECT_FALSE(fPage->uUpdateBtn->isEnabled());
  EXPECT_EQ(ShownGroups(), (std::vector<int>{2, 4}));  // the settings' field set
  s.StatusMode = STATUS_MODE_MANUAL;
  ReceiveSettings(s);
  EXPECT_TRUE(fPage->uUpdateBtn->isEnabled());
}

// While hidden, a report updates chart history but the frame stays pending, so the edits and
// plotted points stay as they were until the page is shown.
TEST_F(OvAppPageStatusTest, HiddenChartsCatchUpWhenShown) {
  fPage->hide();
  TReport r;
  r.Flags = 0x02;
  r.Roll = 7;
  Report(r);
  // The report is kept but not drawn: the hidden page does no display work.
  EXPECT_TRUE(fPage->Frame()->Pending());
  EXPECT_EQ(fPage->uAttitudeChart->History(2).Last(), 7.0f);
  EXPECT_EQ(fPage->uAttRollEdt->text(), QString::fromUtf8("0.0 ° Roll"));
  EXPECT_NE(fPage->uAttitudeChart->Points(2).last().y(), 7.0);
  fPage->show();
  EXPECT_FALSE(fPage->Frame()->Pending());
  EXPECT_FALSE(fPage->uAttitudeChart->Stale());
  EXPECT_EQ(fPage->uAttitudeChart->Points(2).last().y(), 7.0);
  EXPECT_EQ(fPage->uAttRollEdt->text(), QString::fromUtf8("7.0 ° Roll"));
}

}  // namespace

namespace {

// Uses the base fixture so the page is created and deleted within the test; after FormDestroy and
// delete, further reports must reach no page. History() gives the length the charts start with.
TEST_F(TOvPageAppTest, ReportsAfterTheStatusPageIsGoneReachNoPage) {
  auto* page = OvCreatePage<TOvAppPageStatus>();
  TReport r;
  r.Flags = 0x02;
  Receive(r.Bytes());
  EXPECT_EQ(page->uAttitudeChart->Count(), TOvAppPageStatus::History());
  page->FormDestroy();
  delete page;
  Receive(r.Bytes());  // must not touch the freed page
  SUCCEED();
}

}  // namespace
