#pragma once
// Support for the USBL page tests: an application object with its files in a temporary
// folder (the pages reach the processor, the settings and the beacon settings through it),
// and received XCVR_FIX and XCVR_USBL lines built from records, dispatched through the
// processor as if the beacon had sent them.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "core/OvApp.h"
#include "core/OvAppCodes.h"
#include "framework/KvAppNotifier.h"
#include "messages/OvCmdUsbl.h"
#include "messages/OvCmdXcvrFix.h"
#include "messages/TestLines.h"

// A reading in tenths, as the fix and the report carry most values.
inline int16_t OvUsblTenths(double value) {
  return static_cast<int16_t>(std::lround(value * 10.0));
}

// The XCVR_FIX line of a fix record (groups as its flags say).
inline std::string OvUsblFixLine(const TOvCmdXcvrFix& fix) {
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_FIX));
  b.U8(fix.DestId).U8(fix.SrcId).U8(static_cast<uint8_t>(fix.Flags.Bits()));
  b.U8(static_cast<uint8_t>(fix.MsgType));
  b.I16(OvUsblTenths(fix.Attitude.Yaw)).I16(OvUsblTenths(fix.Attitude.Pitch));
  b.I16(OvUsblTenths(fix.Attitude.Roll));
  b.U16(static_cast<uint16_t>(OvUsblTenths(fix.DepthLocal)));
  b.U16(static_cast<uint16_t>(OvUsblTenths(fix.Vos))).I16(OvUsblTenths(fix.Rssi));
  if (fix.Flags.Contains(FIX_RANGE_VALID)) {
    b.U32(fix.RangeCount).I32(static_cast<int32_t>(std::lround(fix.RangeTime * 1e7)));
    b.U16(static_cast<uint16_t>(OvUsblTenths(fix.RangeDist)));
  }
  if (fix.Flags.Contains(FIX_USBL_VALID)) {
    b.U8(static_cast<uint8_t>(fix.UsblRssi.size()));
    for (double r : fix.UsblRssi) b.I16(OvUsblTenths(r));
    b.I16(OvUsblTenths(fix.UsblAngle.Azimuth)).I16(OvUsblTenths(fix.UsblAngle.Elevation));
    b.I16(static_cast<int16_t>(std::lround(fix.UsblFitError * 100)));
  }
  if (fix.Flags.Contains(FIX_POSITION_VALID)) {
    b.I16(OvUsblTenths(fix.Position.X)).I16(OvUsblTenths(fix.Position.Y));
    b.I16(OvUsblTenths(fix.Position.Z));
  }
  return OvTestLine(b);
}

// What an XCVR_USBL report carries.
struct TOvUsblReport {
  TOvCmdXcvrUsblCorrelation Correlation;
  std::vector<float> Baselines;
  double Azimuth = 0.0;
  double Elevation = 0.0;
  float FitError = 0.0f;
};

inline std::string OvUsblReportLine(const TOvUsblReport& r) {
  const TOvCmdXcvrUsblCorrelation& c = r.Correlation;
  TOvTestBytes b(static_cast<uint8_t>(EOvCmdId::XCVR_USBL));
  b.F32(c.PeakAmplitude).F32(c.DetectionThreshold).U16(c.FirstCrossingPoint);
  b.F32(c.FirstCrossingMag).U16(c.FirstArrivalPeak);
  b.U16(static_cast<uint16_t>(c.Magnitude.size()));
  for (float m : c.Magnitude) b.F32(m);
  b.U8(static_cast<uint8_t>(c.Channel.size()));
  for (const auto& ch : c.Channel) b.I16(OvUsblTenths(ch.Rssi));
  b.U8(static_cast<uint8_t>(r.Baselines.size()));
  for (float p : r.Baselines) b.F32(p);
  b.I16(OvUsblTenths(r.Azimuth)).I16(OvUsblTenths(r.Elevation)).F32(r.FitError);
  return OvTestLine(b);
}

// The application object for one test, with its INI and log files in a temporary folder.
class OvUsblAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fDir.isValid());
    fApp =
        std::make_unique<TOvApp>(TOvAppFiles{fDir.filePath("app.ini"), fDir.filePath("app.log")});
  }
  void TearDown() override { fApp.reset(); }

  // Dispatches a received line through the processor.
  void Receive(const std::string& line) {
    ASSERT_EQ(fApp->CmdProc()->DecodeStr(line), cdec_OK) << line;
  }
  // The beacon settings arrive with the local beacon's identifier.
  void SetLocalBeacon(int id) {
    TOvCmdSettings settings = fApp->BeaconSettings();
    settings.XcvrBeaconId = static_cast<uint8_t>(id);
    fApp->SetBeaconSettings(settings);
    AppNotifier->Notify(OV_NOTIFY_BEACON_SETTINGS, nullptr);
  }

  QTemporaryDir fDir;
  std::unique_ptr<TOvApp> fApp;
};
