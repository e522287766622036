// The tool settings: defaults, loading with its corrections, saving, the beacon index
// property.

#include <gtest/gtest.h>

#include <QString>
#include <fstream>
#include <memory>
#include <string>

#include "core/OvSettings.h"
#include "support/TestTempDir.h"
#include "util/KvIniFile.h"

namespace {

// A fixture whose ini path lies in its own TTestTempDir, with helpers to write that file and to
// load settings from it.
class OvSettingsTest : public ::testing::Test {
 protected:
  QString IniPath() const { return QString::fromStdString(fDir.Path("tool.ini")); }
  void WriteIni(const std::string& text) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any later Load reads the file.
    std::ofstream(IniPath().toStdString(), std::ios::binary) << text;
  }
  std::unique_ptr<TOvSettings> Loaded() const {
    auto settings = std::make_unique<TOvSettings>("Orvane Tools", IniPath());
    // Defaults comes first so that keys missing from the file keep their default values, as the
    // 100 and 600 results in LoadCorrectsOutOfRangeValues show.
    settings->Defaults();
    settings->Load();
    return settings;
  }

  TTestTempDir fDir;
};

TEST_F(OvSettingsTest, DefaultsWithoutAFile) {
  TOvSettings settings("Orvane Tools", IniPath());
  settings.Defaults();
  // Load still reports success when no file exists, and every value stays at its default.
  EXPECT_TRUE(settings.Load());
  EXPECT_EQ(settings.SerialPort().PortName(), "");
  EXPECT_EQ(settings.SerialPort().BaudRate(), br9600);
  EXPECT_EQ(settings.SerialPort().DataBits(), db8);
  EXPECT_EQ(settings.SerialPort().StopBits(), sbOne);
  EXPECT_EQ(settings.SerialPort().Parity(), prNone);
  EXPECT_EQ(settings.SerialPort().FlowControl(), fcNone);
  EXPECT_EQ(settings.TerminalHistory(), 100);
  EXPECT_EQ(settings.AttitudeHistory(), 600);
  for (int i = 1; i <= 15; ++i) EXPECT_TRUE(settings.BeaconEnabled(i)) << i;
  EXPECT_FALSE(settings.BeaconPingEnhanced());
  EXPECT_TRUE(settings.BeaconEchoEnhanced());
  EXPECT_EQ(settings.BeaconEchoPayload(), "");
  EXPECT_DOUBLE_EQ(settings.BeaconBatchInterval(), 1.0);
  EXPECT_TRUE(settings.BeaconBatchRepeat());
  EXPECT_TRUE(settings.AutoReconnect());
  EXPECT_FALSE(settings.Engineering());
}

TEST_F(OvSettingsTest, LoadCorrectsOutOfRangeValues) {
  // The expected values show AttitudeHistory clamped to 50..10000 and TerminalHistory raised to at
  // least 1, for example 20 gives 50 and -5 gives 1. A key the file lacks keeps its default of 600
  // or 100.
  struct {
    const char* text;
    int attitude;
    int terminal;
  } cases[] = {
      {"[Acoustic]\nAttitudeHistory=20\n", 50, 100},
      {"[Acoustic]\nAttitudeHistory=20000\n", 10000, 100},
      {"[Acoustic]\nAttitudeHistory=50\n[Communications]\nTerminalHistory=0\n", 50, 1},
      {"[Communications]\nTerminalHistory=-5\n", 600, 1},
      {"[Communications]\nTerminalHistory=250\n[Acoustic]\nAttitudeHistory=10000\n", 10000, 250},
  };
  // Each case overwrites the same file, and Loaded builds a new settings object, so no value
  // carries over from one case to the next.
  for (const auto& c : cases) {
    WriteIni(c.text);
    const auto loaded = Loaded();
    const TOvSettings& settings = *loaded;
    EXPECT_EQ(settings.AttitudeHistory(), c.attitude) << c.text;
    EXPECT_EQ(settings.TerminalHistory(), c.terminal) << c.text;
  }
}

TEST_F(OvSettingsTest, LoadReadsEveryKey) {
  WriteIni(
      "[Communications]\nPort=ttyUSB1\nBaudRate=115200\nDataBits=7\nStopBits=2\nParity=even\n"
      "FlowControl=Hardware\nTerminalHistory=42\nAutoReconnect=0\n"
      "[Acoustic]\nBeaconEnabled(3)=0\nBeaconEnabled(15)=0\nPingEnhanced=1\nEchoEnhanced=0\n"
      "EchoPayload=Hello there\nInterval=2.5\nRepeat=0\nAttitudeHistory=1234\n");
  const auto loaded = Loaded();
  const TOvSettings& settings = *loaded;
  EXPECT_EQ(settings.SerialPort().PortName(), "ttyUSB1");  // device names keep their case
  EXPECT_EQ(settings.SerialPort().BaudRate(), br115200);
  EXPECT_EQ(settings.SerialPort().DataBits(), db7);
  EXPECT_EQ(settings.SerialPort().StopBits(), sbTwo);
  EXPECT_EQ(settings.SerialPort().Parity(), prEven);
  EXPECT_EQ(settings.SerialPort().FlowControl(), fcHardware);
  EXPECT_EQ(settings.TerminalHistory(), 42);
  EXPECT_FALSE(settings.AutoReconnect());
  // Only keys 3 and 15 were set to 0, so every other beacon keeps its default of enabled.
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(settings.BeaconEnabled(i), i != 3 && i != 15) << i;
  EXPECT_TRUE(settings.BeaconPingEnhanced());
  EXPECT_FALSE(settings.BeaconEchoEnhanced());
  EXPECT_EQ(settings.BeaconEchoPayload(), "Hello there");
  EXPECT_DOUBLE_EQ(settings.BeaconBatchInterval(), 2.5);
  EXPECT_FALSE(settings.BeaconBatchRepeat());
  EXPECT_EQ(settings.AttitudeHistory(), 1234);
}

TEST_F(OvSettingsTest, UnreadableIntervalIsOne) {
  // A value that does not read as a finite number gives 1.0, not 0 or NaN; this includes a value
  // such as 1.5.2 that begins with a number.
  for (const char* text : {"x", "", "nan", "1.5.2"}) {
    WriteIni(std::string("[Acoustic]\nInterval=") + text + "\n");
    EXPECT_DOUBLE_EQ(Loaded()->BeaconBatchInterval(), 1.0) << text;
  }
}

TEST_F(OvSettingsTest, BeaconEnabledOutsideOneToFifteen) {
  TOvSettings settings("Orvane Tools", IniPath());
  settings.Defaults();
  // The setter ignores indexes outside 1..15, and the getter reads them back as false whatever was
  // set.
  for (int index : {0, 16, -1, 100}) {
    settings.SetBeaconEnabled(index, true);
    EXPECT_FALSE(settings.BeaconEnabled(index)) << index;
  }
  // Clearing indexes just outside the range must not change a real beacon, so all fifteen stay
  // enabled.
  settings.SetBeaconEnabled(0, false);
  settings.SetBeaconEnabled(16, false);
  for (int i = 1; i <= 15; ++i) EXPECT_TRUE(settings.BeaconEnabled(i)) << i;
  settings.SetBeaconEnabled(15, false);
  // GetBeaconEnabled gives the same answer as BeaconEnabled, and disabling 15 leaves 14 as it was.
  EXPECT_FALSE(settings.GetBeaconEnabled(15));
  EXPECT_TRUE(settings.BeaconEnabled(14));
}

TEST_F(OvSettingsTest, SaveWritesEveryKeyAndLoadsBack) {
  {
    TOvSettings settings("Orvane Tools", IniPath());
    settings.Defaults();
    settings.SerialPort().SetPortName("TTYS0");
    settings.SerialPort().SetBaudRate(br57600);
    settings.SetTerminalHistory(7);
    settings.SetAutoReconnect(false);
    settings.SetBeaconEnabled(2, false);
    settings.SetBeaconPingEnhanced(true);
    settings.SetBeaconEchoPayload("abc");
    settings.SetBeaconBatchInterval(0.25);
    settings.SetBeaconBatchRepeat(false);
    settings.SetAttitudeHistory(777);
    settings.SetEngineering(true);
    ASSERT_TRUE(settings.Save());
  }
  TKvIniFile ini(IniPath().toStdString());
  const auto keys = ini.ReadSection("Acoustic");
  int enabledKeys = 0;
  // A BeaconEnabled key must exist for each of the fifteen beacons, including those still enabled,
  // not only the one that changed.
  for (int i = 1; i <= 15; ++i) {
    const std::string key = "BeaconEnabled(" + std::to_string(i) + ")";
    EXPECT_TRUE(ini.ValueExists("Acoustic", key)) << key;
    ++enabledKeys;
  }
  EXPECT_EQ(enabledKeys, 15);
  // Key order is checked as well: BeaconEnabled(1) is the first key in the Acoustic section.
  EXPECT_EQ(keys.front(), "BeaconEnabled(1)");
  EXPECT_EQ(ini.ReadString("Acoustic", "BeaconEnabled(2)", ""), "0");
  // The port name keeps its upper case when written to the file.
  EXPECT_EQ(ini.ReadString("Communications", "Port", ""), "TTYS0");
  EXPECT_EQ(ini.ReadString("Communications", "BaudRate", ""), "57600");
  EXPECT_EQ(ini.ReadString("Communications", "AutoReconnect", ""), "0");
  EXPECT_EQ(ini.ReadString("Acoustic", "Interval", ""), "0.25");
  // Engineering was set to true before saving, yet it is written to neither section, and the
  // reload below reports it false.
  EXPECT_FALSE(ini.ValueExists("Communications", "Engineering"));
  EXPECT_FALSE(ini.ValueExists("Acoustic", "Engineering"));

  const auto loaded = Loaded();
  const TOvSettings& settings = *loaded;
  EXPECT_EQ(settings.SerialPort().PortName(), "TTYS0");
  EXPECT_EQ(settings.SerialPort().BaudRate(), br57600);
  EXPECT_EQ(settings.TerminalHistory(), 7);
  EXPECT_FALSE(settings.AutoReconnect());
  EXPECT_FALSE(settings.BeaconEnabled(2));
  EXPECT_TRUE(settings.BeaconEnabled(3));
  EXPECT_TRUE(settings.BeaconPingEnhanced());
  EXPECT_EQ(settings.BeaconEchoPayload(), "abc");
  EXPECT_DOUBLE_EQ(settings.BeaconBatchInterval(), 0.25);
  EXPECT_FALSE(settings.BeaconBatchRepeat());
  EXPECT_EQ(settings.AttitudeHistory(), 777);
  EXPECT_FALSE(settings.Engineering());
}

TEST_F(OvSettingsTest, FailedLoadFallsBackToEveryDefault) {
  // A load that fails applies the defaults again, including the attitude history.
  WriteIni("[Acoustic]\nAttitudeHistory=900\n");
  TOvSettings settings("Orvane Tools", IniPath());
  settings.Defaults();
  // The OnLoad callback forces a failure, so Load returns false and applies the defaults again,
  // and the 900 in the file gives way to 600.
  settings.SetOnLoad([](QObject*, TKvIniFile&, bool& success) { success = false; });
  EXPECT_FALSE(settings.Load());
  EXPECT_EQ(settings.AttitudeHistory(), 600);
}

}  // namespace

namespace {

TEST_F(OvSettingsTest, NavigationLoadsWithBoundedLeverArmAndOverridesAreNeverStored) {
  WriteIni(
      "[navigation]\n"
      "input=gpsd:boat\n"
      "Output=udp:10.0.0.5:10110\n"
      "LeverForward=12.5\n"
      "LeverStarboard=1e9\n"
      "LeverDown=nan\n"
      "HeadingAhrs=1\n");
  // The input key is spelled in lower case and Output with a capital, and both are read. A lever
  // arm of 1e9 is bounded to 1000, and NaN becomes 0.
  std::unique_ptr<TOvSettings> settings = Loaded();
  const TOvNavSettings& nav = settings->Navigation();
  EXPECT_EQ(nav.Input, "gpsd:boat");
  EXPECT_EQ(nav.Output, "udp:10.0.0.5:10110");
  EXPECT_DOUBLE_EQ(nav.LeverArm.Forward, 12.5);
  EXPECT_DOUBLE_EQ(nav.LeverArm.Starboard, 1000);
  EXPECT_DOUBLE_EQ(nav.LeverArm.Down, 0);
  EXPECT_TRUE(nav.HeadingAhrs);

  // The command line's input and output hold for this run only.
  settings->SetNavInputOverride("udp:10110");
  // An empty override still counts as an override: NavOutputNow reports empty, not the file's UDP
  // output.
  settings->SetNavOutputOverride("");
  EXPECT_EQ(settings->NavInputNow(), "udp:10110");
  EXPECT_EQ(settings->NavOutputNow(), "");
  // Saving while the overrides are set keeps the loaded values, as the reload shows with gpsd:boat
  // and the file's output.
  ASSERT_TRUE(settings->Save());
  std::unique_ptr<TOvSettings> again = Loaded();
  EXPECT_EQ(again->Navigation().Input, "gpsd:boat");
  EXPECT_EQ(again->NavOutputNow(), "udp:10.0.0.5:10110");
  EXPECT_DOUBLE_EQ(again->Navigation().LeverArm.Starboard, 1000);
  // Once the overrides are cleared, NavInputNow again reports the stored Input.
  settings->ClearNavOverrides();
  EXPECT_EQ(settings->NavInputNow(), "gpsd:boat");

  // Defaults: everything off.
  settings->Defaults();
  // Defaults also resets the navigation values loaded earlier in this same object.
  EXPECT_EQ(settings->Navigation().Input, "");
  EXPECT_FALSE(settings->Navigation().HeadingAhrs);
  EXPECT_TRUE(settings->Navigation().LeverArm.IsZero());
}

}  // namespace
