// The virtual beacon as a local beacon: identity, settings written, read back, saved, loaded and
// reset; calibration actions acting on the record; status reports at the configured rate.

#include <gtest/gtest.h>

#include <cmath>

#include "SimHost.h"
#include "messages/OvCmdCalMsg.h"
#include "messages/OvCmdMsgSys.h"
#include "messages/OvCmdSettingsMsg.h"
#include "messages/OvCmdStatus.h"
#include "sim/OvSimSettings.h"
#include "sim/OvSimStatusReport.h"

namespace {

using C = EOvCmdId;
using S = EOvCmdStatus;

TOvCmdSettings ReadSettings(TSimHost& host) {
  // Recording the size first lets the zero wait find only the reply to this request; a missing
  // reply yields default settings, which then fail any comparison.
  const size_t from = host.Msgs.size();
  host.Send<TOvCmdMsgTxSettingsGet>();
  const THostMsg* reply = host.WaitFor(C::SETTINGS_GET, 0, from);
  return reply ? reply->Settings : TOvCmdSettings();
}

S Request(TSimHost& host, TOvCmdMsgTx& msg) {
  const size_t from = host.Msgs.size();
  host.Send(msg);
  // The reply is matched by the request's own command id; no reply reads as FAIL.
  const THostMsg* reply = host.WaitFor(msg.CmdId(), 0, from);
  return reply ? reply->Status : S::FAIL;
}

S CalAction(TSimHost& host, EOvCmdCalAction action) {
  TOvCmdMsgTxCalAction msg;
  msg.SetAction(action);
  return Request(host, msg);
}

THostMsg StatusNow(TSimHost& host, TOvCmdStatusFields fields) {
  TOvCmdMsgTxStatus msg;
  msg.SetOutputFlags(fields);
  const size_t from = host.Msgs.size();
  host.Send(msg);
  const THostMsg* reply = host.WaitFor(C::STATUS_STATE, 0, from);
  // A copy is returned because the pointer into Msgs would be invalidated by later decodes.
  return reply ? *reply : THostMsg();
}

// A record unlike the factory one in every field.
void EditEverything(TOvCmdSettings& s) {
  s.StatusMode = STATUS_MODE_5Hz;
  s.StatusFields = TOvCmdStatusFields::FromBits(0x05);
  s.ComUartMainBaud = BAUD_9600;
  s.ComUartAuxBaud = BAUD_57600;
  s.ComNetMacAddr.SetAddress("02-11-22-33-44-55");
  s.ComNetIpAddr.SetAddress("10.0.0.7");
  s.ComNetIpSubnetMask.SetAddress("255.255.0.0");
  s.ComNetIpGateway.SetAddress("10.0.0.1");
  s.ComNetIpDns.SetAddress("10.0.0.2");
  s.ComNetTcpPort = 9000;
  s.EnvPressureOffset = 0.123;
  s.EnvPressureOffsetAuto = false;
  s.EnvSalinity = 36.5;
  s.EnvVos = 1490.3;
  s.EnvVosAuto = false;
  s.AhrsCal.Acc = {-250, -251, -252, 253, 254, 255};
  s.AhrsCal.Mag = {true, 1.5f, -2.25f, 3.0f, 0.95f, 1.05f, 1.01f, 0.49f, 2.5f};
  s.AhrsCal.Gyro = {4, -5, 6};
  s.AhrsOffset = {1.5f, -2.5f, 3.0f};
  s.AhrsCalMagAuto = false;
  s.XcvrBeaconId = 7;
  s.XcvrRangeTmo = 900;
  s.XcvrResponseTime = 25;
  s.XcvrAttitude = {12.3f, -4.5f, 0.7f};
  s.XcvrPosFltVelocityLim = 5;
  s.XcvrPosFltAngularLim = 20;
  s.XcvrPosFltTimeout = 90;
  s.XcvrDiagMsgs = true;
  s.XcvrUsblFixMsgs = false;
  s.XcvrUsblSignalMsgs = false;
  s.XcvrUsblUseAhrs = false;
  s.XcvrPosFltEnable = false;
}

}  // namespace

TEST(SimSettings, IdentityReplyCarriesTheBeaconAndItsUptime) {
  TSimHost host;
  // 12340 ms of model time gives an uptime of 12, so uptime is reported in whole seconds with the
  // fraction dropped.
  host.Step(12340);
  const size_t from = host.Msgs.size();
  host.Send<TOvCmdMsgTxSysInfo>();
  const THostMsg* reply = host.WaitFor(C::SYS_INFO, 0, from);
  ASSERT_NE(reply, nullptr);
  // The reply equals the model's own record, so the identity survives encoding and decoding.
  EXPECT_EQ(reply->Info, host.Sim.Info());
  EXPECT_EQ(reply->Info.Uptime, 12u);
  EXPECT_EQ(reply->Info.Section, 1);
  EXPECT_TRUE(reply->Info.App.Valid);
}

TEST(SimSettings, TheFactoryRecordIsWhatTheBeaconReportsAtPowerUp) {
  TSimHost host;
  TOvCmdSettings expected = OvSimFactorySettings(1);
  expected.EnvPressureOffset = 1.013;  // zeroed at power-up, to the millibar
  EXPECT_EQ(ReadSettings(host), expected);
  EXPECT_EQ(host.Sim.Settings(), expected);
  // The field tables must encode exactly the byte counts the decoder expects for settings and
  // identity.
  EXPECT_EQ(OvSimFieldsSize(OvSimSettingsFields()), static_cast<size_t>(OV_SETTINGS_WIRE_SIZE));
  EXPECT_EQ(OvSimFieldsSize(OvSimInfoFields()), static_cast<size_t>(OV_CMD_INFO_WIRE_SIZE));
}

TEST(SimSettings, AWrittenRecordReadsBackUnchanged) {
  TSimHost host;
  TOvCmdSettings edited = host.Sim.Settings();
  // The same edit is applied here to a copy of the current record and by ApplySettings to the
  // model's, so both results must match.
  EditEverything(edited);
  ASSERT_EQ(host.ApplySettings(EditEverything), S::OK);
  EXPECT_EQ(host.Sim.Settings(), edited);
  EXPECT_EQ(ReadSettings(host), edited);
  EXPECT_TRUE(host.Errors.empty());
}

TEST(SimSettings, AnImpossibleRecordIsRefusedAndChangesNothing) {
  TSimHost host;
  const TOvCmdSettings before = host.Sim.Settings();
  const struct {
    const char* What;
    void (*Edit)(TOvCmdSettings&);
  } cases[] = {
      {"beacon 0", [](TOvCmdSettings& s) { s.XcvrBeaconId = 0; }},
      {"beacon 16", [](TOvCmdSettings& s) { s.XcvrBeaconId = 16; }},
      {"baud code 17", [](TOvCmdSettings& s) { s.ComUartMainBaud = EOvCmdSettingsUartBaud(17); }},
      {"status mode 6", [](TOvCmdSettings& s) { s.StatusMode = EOvCmdStatusMode(6); }},
  };
  // One host serves all cases: each refusal must leave the record as it was, so no case depends on
  // an earlier one.
  for (const auto& c : cases) {
    EXPECT_EQ(host.ApplySettings(c.Edit), S::CMD_PARAM_INVALID) << c.What;
    EXPECT_EQ(host.Sim.Settings(), before) << c.What;
  }
}

TEST(SimSettings, ARangeTimeoutBeyondTheLimitIsTakenAsTheLimit) {
  const struct {
    uint16_t Asked;
    uint16_t Kept;
  } cases[] = {{2999, 2999},
               {kSimRangeTmoMax, kSimRangeTmoMax},
               {kSimRangeTmoMax + 1, kSimRangeTmoMax},
               {65535, kSimRangeTmoMax}};
  for (const auto& c : cases) {
    // A fresh host per case, so each write starts from the factory record.
    TSimHost host;
    TOvCmdSettings asked = host.Sim.Settings();
    asked.XcvrRangeTmo = c.Asked;
    // A second changed field shows that the clamp touches only the range timeout.
    asked.XcvrResponseTime = 42;
    ASSERT_EQ(host.ApplySettings([&](TOvCmdSettings& s) { s = asked; }), S::OK) << c.Asked;
    const TOvCmdSettings got = ReadSettings(host);
    EXPECT_EQ(got.XcvrRangeTmo, c.Kept) << c.Asked;
    // Everything else of the write is kept.
    asked.XcvrRangeTmo = c.Kept;
    // Comparing the whole record against the write with only the timeout replaced checks every
    // other field at once.
    EXPECT_EQ(got, asked) << c.Asked;
  }
}

TEST(SimSettings, SaveLoadAndResetWorkOnTheWorkingAndStoredCopies) {
  TSimHost host;
  const TOvCmdSettings factory = ReadSettings(host);
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.XcvrRangeTmo = 700; }), S::OK);
  // Trace: the working 700 is saved, the working copy becomes 800, load restores 700, and reset
  // returns the working copy to factory while the stored copy keeps 700.
  TOvCmdMsgTxSettingsSave save;
  EXPECT_EQ(Request(host, save), S::OK);
  EXPECT_EQ(host.Sim.SavedSettings().XcvrRangeTmo, 700);
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.XcvrRangeTmo = 800; }), S::OK);
  TOvCmdMsgTxSettingsLoad load;
  EXPECT_EQ(Request(host, load), S::OK);
  EXPECT_EQ(ReadSettings(host).XcvrRangeTmo, 700);
  TOvCmdMsgTxSettingsReset reset;
  EXPECT_EQ(Request(host, reset), S::OK);
  EXPECT_EQ(ReadSettings(host), factory);
  EXPECT_EQ(host.Sim.SavedSettings().XcvrRangeTmo, 700);  // reset leaves the stored copy
}

class SimStatusRate : public ::testing::TestWithParam<EOvCmdStatusMode> {};

TEST_P(SimStatusRate, ReportsArriveAtTheConfiguredRateWithTheConfiguredGroups) {
  TSimHost host;
  const EOvCmdStatusMode mode = GetParam();
  // The same groups are configured in every mode and must appear in every periodic report.
  const TOvCmdStatusFields fields = TOvCmdStatusFields::FromBits(0x0B);
  ASSERT_EQ(host.ApplySettings([&](TOvCmdSettings& s) {
    s.StatusMode = mode;
    s.StatusFields = fields;
  }),
            S::OK);
  // Counting starts after the settings reply, and 10 s are stepped in the default 10 ms steps.
  const size_t from = host.Msgs.size();
  host.Step(10000);
  std::vector<const THostMsg*> reports;
  for (size_t i = from; i < host.Msgs.size(); ++i)
    if (host.Msgs[i].Cid == C::STATUS_STATE) reports.push_back(&host.Msgs[i]);
  const int period = OvSimStatusPeriodMs(mode);
  // A zero period must mean no reports at all in the 10 s.
  if (period == 0) {
    EXPECT_TRUE(reports.empty());
    return;
  }
  // For a period of p ms, 10000 / p reports are expected, e.g. 25 for p = 400.
  EXPECT_EQ(reports.size(), static_cast<size_t>(10000 / period));
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i]->Fields, fields);
    if (i > 0) {
      // Timestamps are in seconds, so consecutive reports must be exactly period / 1000 apart, to
      // within 1e-9.
      EXPECT_NEAR(reports[i]->Timestamp - reports[i - 1]->Timestamp, period / 1000.0, 1e-9);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SimStatusRate,
                         ::testing::Values(STATUS_MODE_MANUAL, STATUS_MODE_1Hz, STATUS_MODE_2Hz5,
                                           STATUS_MODE_5Hz, STATUS_MODE_10Hz, STATUS_MODE_25Hz));

TEST(SimSettings, AStatusRequestGetsTheGroupsAskedForOrTheConfiguredOnes) {
  TSimHost host;
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) {
    s.StatusMode = STATUS_MODE_MANUAL;
    s.StatusFields = TOvCmdStatusFields::FromBits(0x03);
  }),
            S::OK);
  // Asked-for groups override the configured ones; an empty request falls back to the configured
  // 0x03.
  EXPECT_EQ(StatusNow(host, TOvCmdStatusFields::FromBits(0x3C)).Fields.Bits(), 0x3Cu);
  const THostMsg configured = StatusNow(host, TOvCmdStatusFields());
  EXPECT_EQ(configured.Fields.Bits(), 0x03u);
  // Readings must sit near the model's values: depth about 3, supply about 12.4, Vos between 1480
  // and 1530.
  EXPECT_NEAR(configured.Depth, 3.0, 0.5);
  EXPECT_NEAR(configured.Supply, 12.4, 0.1);
  EXPECT_GT(configured.Vos, 1480);
  EXPECT_LT(configured.Vos, 1530);
  EXPECT_TRUE(host.Errors.empty());
}

TEST(SimSettings, AttitudeMovesSlowly) {
  TSimHost host;
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) {
    s.StatusMode = STATUS_MODE_10Hz;
    s.StatusFields = TOvCmdStatusFields{STATUS_FIELD_ATTITUDE};
  }),
            S::OK);
  host.Step(60000);
  const THostMsg* prev = nullptr;
  // The start values lie outside any yaw, so the first report sets both.
  double yawMin = 360, yawMax = -360;
  for (const auto& m : host.Msgs) {
    if (m.Cid != C::STATUS_STATE) continue;
    if (prev) {
      // Consecutive reports, 100 ms apart at 10 Hz, may differ by under 2 in yaw and under 1 in
      // pitch.
      EXPECT_LT(std::abs(m.Attitude.Yaw - prev->Attitude.Yaw), 2.0);
      EXPECT_LT(std::abs(m.Attitude.Pitch - prev->Attitude.Pitch), 1.0);
    }
    yawMin = std::min(yawMin, m.Attitude.Yaw);
    yawMax = std::max(yawMax, m.Attitude.Yaw);
    prev = &m;
  }
  EXPECT_GT(yawMax - yawMin, 5.0);  // it does move
}

TEST(SimSettings, MagnetometerCalibrationNeedsAFilledBuffer) {
  TSimHost host;
  // Manual mode keeps periodic reports out, so each StatusNow reply is the one asked for.
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_MANUAL; }),
            S::OK);
  EXPECT_EQ(CalAction(host, CAL_MAG_RESET), S::OK);
  EXPECT_EQ(StatusNow(host, {STATUS_FIELD_MAG_CAL}).MagCalBuf, 0);
  // With an empty buffer the calculation fails and the stored calibration stays invalid.
  EXPECT_EQ(CalAction(host, CAL_MAG_CALC), S::FAIL);
  EXPECT_FALSE(ReadSettings(host).AhrsCal.Mag.Valid);
  // 90 s of model time fills the buffer to at least 70, but validity waits for the calculation.
  host.Step(90000);
  const THostMsg status = StatusNow(host, {STATUS_FIELD_MAG_CAL});
  EXPECT_GE(status.MagCalBuf, 70);
  EXPECT_FALSE(status.MagCalValid);
  EXPECT_EQ(CalAction(host, CAL_MAG_CALC), S::OK);
  const TOvCmdAhrsCalMag mag = ReadSettings(host).AhrsCal.Mag;
  EXPECT_TRUE(mag.Valid);
  EXPECT_LT(mag.FitError, 10.0f);
  EXPECT_NEAR(mag.Soft0, 1.0, 0.1);
  EXPECT_TRUE(StatusNow(host, {STATUS_FIELD_MAG_CAL}).MagCalValid);
  EXPECT_EQ(CalAction(host, CAL_MAG_DEFAULTS), S::OK);
  // Defaults replace the calibration in the model and in the wire record alike, and mark it
  // invalid.
  EXPECT_EQ(ReadSettings(host).AhrsCal.Mag, host.Sim.Settings().AhrsCal.Mag);
  EXPECT_FALSE(ReadSettings(host).AhrsCal.Mag.Valid);
}

TEST(SimSettings, PressureOffsetIsZeroedAndCleared) {
  TSimHost host;
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) { s.StatusMode = STATUS_MODE_MANUAL; }),
            S::OK);
  const TOvCmdStatusFields env{STATUS_FIELD_ENVIRONMENT};
  EXPECT_NEAR(StatusNow(host, env).Depth, 3.0, 0.5);
  // Zeroing takes the present pressure as the offset, which brings depth near 0.
  EXPECT_EQ(CalAction(host, CAL_PRES_OFFSET_CALC), S::OK);
  EXPECT_NEAR(StatusNow(host, env).Depth, 0.0, 0.3);
  const double offset = ReadSettings(host).EnvPressureOffset;
  EXPECT_NEAR(offset, 1.31, 0.05);
  // The offset is kept to three decimals: multiplying by 1000 and rounding changes nothing.
  EXPECT_EQ(offset, std::round(offset * 1000) / 1000);
  EXPECT_EQ(CalAction(host, CAL_PRES_OFFSET_RESET), S::OK);
  const THostMsg absolute = StatusNow(host, env);
  // The expectations fit about 10 of depth per unit of pressure: (1.31 − 1.013) × 10 ≈ 3.0 with
  // the power-up offset, and 1.31 × 10 ≈ 13 with none.
  EXPECT_NEAR(absolute.Pressure, 1.31, 0.05);
  EXPECT_NEAR(absolute.Depth, 13.0, 0.6);
  EXPECT_EQ(ReadSettings(host).EnvPressureOffset, 0.0);
}

TEST(SimSettings, AccelerometerLimitsAreCollectedResetAndDefaulted) {
  TSimHost host;
  ASSERT_EQ(host.ApplySettings([](TOvCmdSettings& s) {
    s.StatusMode = STATUS_MODE_MANUAL;
    // Limits unlike the factory ones make the reset and the defaults visible.
    s.AhrsCal.Acc = {-1, -2, -3, 4, 5, 6};
  }),
            S::OK);
  EXPECT_EQ(CalAction(host, CAL_ACC_RESET), S::OK);
  const THostMsg first = StatusNow(host, {STATUS_FIELD_ACC_CAL});
  // After the reset the limits are collected afresh, so the Z minimum starts at 0.
  EXPECT_GT(first.AccLimMax.Z, 200);  // about one g on the vertical axis
  EXPECT_EQ(first.AccLimMin.Z, 0);
  EXPECT_EQ(CalAction(host, CAL_ACC_CALC), S::OK);
  // The calculation stores the collected Z maximum when it exceeds 200; otherwise the earlier 6
  // remains.
  EXPECT_EQ(ReadSettings(host).AhrsCal.Acc.MaxZ, first.AccLimMax.Z > 200 ? first.AccLimMax.Z : 6);
  EXPECT_EQ(CalAction(host, CAL_ACC_DEFAULTS), S::OK);
  EXPECT_EQ(ReadSettings(host).AhrsCal.Acc, OvSimFactorySettings(1).AhrsCal.Acc);
  TOvCmdMsgTxCalAction unknown;
  // An action code the beacon does not accept must be refused as an invalid parameter.
  unknown.SetAction(static_cast<EOvCmdCalAction>(9));
  EXPECT_EQ(Request(host, unknown), S::CMD_PARAM_INVALID);
}
